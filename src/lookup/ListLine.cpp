#include "lookup/ListLine.h"

#include "lookup/SummaryLine.h"
#include "storage/SplitScan.h"
#include "storage/TScheda.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The first eight characters of a line, a..z folded to A..Z, packed with the
// first character in the highest bits; a short line is padded with zeros.
constexpr int KeyLength = 8;
struct SortKey {
    quint64 high = 0;
    quint64 low = 0;
};

SortKey KeyOf(const QString &text)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    quint64 part[2] = {0, 0};
    for (qsizetype i = 0; i < KeyLength; ++i) {
        char16_t c = i < n ? p[i] : 0;
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - 32);
        part[i / 4] = (part[i / 4] << 16) | c;
    }
    return {part[0], part[1]};
}

// TextRules::CompareListOrder for two lines whose first 'from' characters
// are known to fold alike: equal characters are passed over as they are,
// and only a pair that differs is folded.
int CompareFrom(const QString &a, const QString &b, qsizetype from)
{
    const qsizetype n = qMin(a.size(), b.size());
    const char16_t *pa = reinterpret_cast<const char16_t *>(a.constData());
    const char16_t *pb = reinterpret_cast<const char16_t *>(b.constData());
    for (qsizetype i = from; i < n; ++i) {
        char16_t ca = pa[i];
        char16_t cb = pb[i];
        if (ca == cb)
            continue;
        if (ca >= u'a' && ca <= u'z')
            ca = char16_t(ca - 32);
        if (cb >= u'a' && cb <= u'z')
            cb = char16_t(cb - 32);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace

void SortLines(QList<ListLine> &lines)
{
    // Sorting once after reading: inserting each line into a sorted widget
    // costs a search and a move per line, which a large archive feels.
    //
    // Each line gets a key of its first characters, folded as the list order
    // folds them. Two different keys order their lines as
    // TextRules::CompareListOrder does: they differ first either at a
    // character both lines have, or where the shorter line ends and the
    // other goes on with a character above the zero padding (the shorter is
    // a prefix, so first). Lines with equal keys are compared whole.
    //
    // The keys are put in order by a stable radix sort, a byte at a time
    // from the lowest: no comparisons, so none of the mispredicted branches
    // that made a merge sort the costliest part of filling a large list.
    // Bytes that every key has alike (the high bytes of plain letters) are
    // passed over. Runs of equal keys then go through a stable sort of the
    // whole lines, after the characters the keys hold.
    struct Keyed {
        SortKey key;
        qsizetype index;
    };
    const std::size_t n = std::size_t(lines.size());
    std::vector<Keyed> keyed;
    keyed.reserve(n);
    for (qsizetype i = 0; i < lines.size(); ++i)
        keyed.push_back({KeyOf(lines.at(i).text), i});

    constexpr int KeyBytes = 16;
    auto byteOf = [](const SortKey &key, int digit) -> unsigned {
        return digit < 8 ? unsigned(key.low >> (8 * digit)) & 0xFF : unsigned(key.high >> (8 * (digit - 8))) & 0xFF;
    };
    std::vector<std::array<std::size_t, 256>> counts(KeyBytes);
    for (auto &c : counts)
        c.fill(0);
    for (const Keyed &k : keyed)
        for (int digit = 0; digit < KeyBytes; ++digit)
            ++counts[std::size_t(digit)][byteOf(k.key, digit)];
    std::vector<Keyed> spare(n);
    Keyed *from = keyed.data();
    Keyed *to = spare.data();
    for (int digit = 0; digit < KeyBytes && n > 1; ++digit) {
        std::array<std::size_t, 256> &count = counts[std::size_t(digit)];
        if (count[byteOf(from[0].key, digit)] == n)
            continue; // every key has this byte alike
        std::size_t place = 0;
        for (std::size_t &c : count) {
            const std::size_t here = c;
            c = place;
            place += here;
        }
        for (std::size_t i = 0; i < n; ++i)
            to[count[byteOf(from[i].key, digit)]++] = from[i];
        std::swap(from, to);
    }

    auto sameKey = [](const Keyed &a, const Keyed &b) { return a.key.high == b.key.high && a.key.low == b.key.low; };
    for (std::size_t first = 0; first < n;) {
        std::size_t end = first + 1;
        while (end < n && sameKey(from[end], from[first]))
            ++end;
        if (end - first > 1)
            std::stable_sort(from + first, from + end, [&lines](const Keyed &a, const Keyed &b) {
                const QString &ta = lines.at(a.index).text;
                const QString &tb = lines.at(b.index).text;
                return CompareFrom(ta, tb, qMin(qMin(ta.size(), tb.size()), qsizetype(KeyLength))) < 0;
            });
        first = end;
    }
    if (from != keyed.data())
        keyed.swap(spare);

    // The lines move into their places along the cycles of the order, in
    // the list they are in: no second list of them.
    ListLine *line = lines.data();
    for (qsizetype start = 0; start < lines.size(); ++start) {
        if (keyed[std::size_t(start)].index == start)
            continue;
        ListLine held = std::move(line[start]);
        qsizetype to = start;
        for (;;) {
            const qsizetype from = keyed[std::size_t(to)].index;
            keyed[std::size_t(to)].index = to; // in place
            if (from == start) {
                line[to] = std::move(held);
                break;
            }
            line[to] = std::move(line[from]);
            to = from;
        }
    }
}

bool ReadListLines(const QString &path, QList<ListLine> &lines, QString *error)
{
    lines.clear();
    // Each part of the scan makes its own lines; the second part's follow
    // the first's.
    QList<ListLine> second;
    const SplitScan::Outcome outcome = SplitScan::Scan(path, [&](int part, const char *record, int numero) {
        if (!TScheda::IsHidden(record))
            (part == 0 ? lines : second).append({SummaryLine(record), numero});
    });
    if (outcome.keepSecond)
        lines.append(std::move(second));
    if (!outcome.complete && error)
        *error = outcome.error;
    SortLines(lines);
    return outcome.complete;
}
