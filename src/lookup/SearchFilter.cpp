#include "lookup/SearchFilter.h"

#include "lookup/SummaryLine.h"
#include "storage/TArchivio.h"
#include "storage/TextRules.h"

namespace SearchFilter {

namespace {

constexpr TScheda::Field kFields[Count] = {
    TScheda::Condomino, TScheda::CodFisc,        TScheda::Citta,   TScheda::ViaImmobile,
    TScheda::Titolo,    TScheda::Comproprietari, TScheda::Catasto, TScheda::Destinazione,
    TScheda::Persone,   TScheda::Note,
};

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

int Score(const TScheda &scheda, const Texts &filters)
{
    int score = 0;
    for (int i = 0; i < Count; ++i) {
        const QString &f = filters[std::size_t(i)];
        if (f.isEmpty())
            continue;
        if (TextRules::ContainsFolded(scheda.Get(kFields[i]), f))
            ++score;
    }
    return score;
}

bool IsResult(const TScheda &scheda, const Texts &filters, int threshold)
{
    // The marker is two bytes to decode: testing it first spares the filters
    // of hidden records.
    if (scheda.IsHidden())
        return false;
    return threshold <= 0 || Score(scheda, filters) >= threshold;
}

QList<ListLine> Search(const QString &path, const Texts &filters, int threshold)
{
    QList<ListLine> lines;
    TArchivio archivio;
    archivio.Apri(path, TArchivio::Modo::Lettura);
    TScheda scheda;
    int numero = 0;
    while (archivio.Leggi(scheda, numero))
        if (IsResult(scheda, filters, threshold))
            lines.append({SummaryLine(scheda), numero});
    archivio.Chiudi();
    SortLines(lines);
    return lines;
}

} // namespace SearchFilter
