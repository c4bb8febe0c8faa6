#include "lookup/SearchFilter.h"

#include "lookup/SummaryLine.h"
#include "storage/Cp1252.h"
#include "storage/SplitScan.h"
#include "storage/TArchivio.h"
#include "storage/TextRules.h"

namespace SearchFilter {

namespace {

constexpr TScheda::Field kFields[Count] = {
    TScheda::Condomino, TScheda::CodFisc,        TScheda::Citta,   TScheda::ViaImmobile,
    TScheda::Titolo,    TScheda::Comproprietari, TScheda::Catasto, TScheda::Destinazione,
    TScheda::Persone,   TScheda::Note,
};

// A filter as the bytes of the archive's code page. Every byte of a field
// decodes to one character and every character back to its byte, and a..z
// are bytes 0x61..0x7A: a filter occurs in a field's text exactly when its
// bytes occur in the field's bytes, a..z folded. A filter holding a
// character the code page lacks occurs in no field.
struct Needle {
    QByteArray bytes;
    bool possible = false;
};
using Needles = std::array<Needle, Count>;

Needles Prepare(const Texts &filters)
{
    Needles needles;
    for (int i = 0; i < Count; ++i) {
        const QString &f = filters[std::size_t(i)];
        if (f.isEmpty())
            continue;
        Needle &n = needles[std::size_t(i)];
        n.bytes = Cp1252::Encode(f);
        n.possible = Cp1252::Decode(n.bytes.constData(), int(n.bytes.size())) == f;
    }
    return needles;
}

inline char FoldByte(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

bool ContainsFoldedBytes(QByteArrayView haystack, QByteArrayView needle)
{
    const qsizetype h = haystack.size();
    const qsizetype n = needle.size();
    const char *ph = haystack.data();
    const char *pn = needle.data();
    const char first = FoldByte(pn[0]);
    for (qsizetype i = 0; i + n <= h; ++i) {
        if (FoldByte(ph[i]) != first)
            continue;
        qsizetype j = 1;
        while (j < n && FoldByte(ph[i + j]) == FoldByte(pn[j]))
            ++j;
        if (j == n)
            return true;
    }
    return false;
}

// Both on a record's TScheda::Size bytes.
int ScoreOf(const char *record, const Needles &needles)
{
    int score = 0;
    for (int i = 0; i < Count; ++i) {
        const Needle &n = needles[std::size_t(i)];
        if (n.possible && ContainsFoldedBytes(TScheda::Bytes(record, kFields[i]), n.bytes))
            ++score;
    }
    return score;
}

bool IsResultOf(const char *record, const Needles &needles, int threshold)
{
    // The marker is two bytes to compare: testing it first spares the
    // filters of hidden records.
    if (TScheda::IsHidden(record))
        return false;
    return threshold <= 0 || ScoreOf(record, needles) >= threshold;
}

} // namespace

TScheda::Field FieldOf(int filter) { return kFields[filter]; }

int Threshold(const Texts &filters)
{
    int n = 0;
    for (const QString &f : filters)
        if (!TextRules::Trim(f).isEmpty())
            ++n;
    return n;
}

int Score(const TScheda &scheda, const Texts &filters) { return ScoreOf(scheda.Data(), Prepare(filters)); }

bool IsResult(const TScheda &scheda, const Texts &filters, int threshold)
{
    return IsResultOf(scheda.Data(), Prepare(filters), threshold);
}

QList<ListLine> Search(const QString &path, const Texts &filters, int threshold)
{
    const Needles needles = Prepare(filters);
    // Each part of the scan keeps its own results; the second part's follow
    // the first's.
    QList<ListLine> parts[2];
    const SplitScan::Outcome outcome = SplitScan::Scan(path, [&](int part, const char *record, int numero) {
        if (IsResultOf(record, needles, threshold))
            parts[part].append({SummaryLine(record), numero});
    });
    if (!outcome.complete)
        throw ArchiveError(outcome.error);
    QList<ListLine> &lines = parts[0];
    lines.append(std::move(parts[1]));
    SortLines(lines);
    return lines;
}

} // namespace SearchFilter
