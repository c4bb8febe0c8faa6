#include "lookup/RecordLoader.h"

#include "lookup/SummaryLine.h"
#include "storage/TArchivio.h"
#include "storage/TextRules.h"

namespace {

// Whether the record's summary line, trimmed, can equal the wanted text,
// judged on the owner alone: a non-empty owner (the taking rule leaves it
// without blanks at either end) opens the line with its 30-character column,
// and "  C.F. " follows, so the trimmed line starts with that column too.
// Only an empty owner (a line opening with blanks) says nothing here.
bool OwnerMayMatch(const TScheda &scheda, const QString &wanted)
{
    const QString owner = scheda.Get(TScheda::Condomino);
    if (owner.isEmpty())
        return true;
    constexpr int kWidth = 30;
    const QStringView column = QStringView(owner).left(kWidth);
    if (!QStringView(wanted).startsWith(column))
        return false;
    // The rest of the column is blanks.
    for (qsizetype i = column.size(); i < kWidth; ++i)
        if (i >= wanted.size() || wanted.at(i) != QLatin1Char(' '))
            return false;
    return true;
}

bool GivesLine(const TScheda &scheda, const QString &wanted)
{
    return OwnerMayMatch(scheda, wanted) && TextRules::Trim(SummaryLine(scheda)) == wanted;
}

} // namespace

int FindChosenRecord(const QString &path, const QString &chosenLine, int lineRecord, TScheda &scheda)
{
    const QString wanted = TextRules::Trim(chosenLine);
    TArchivio archivio;
    archivio.Apri(path, TArchivio::Modo::Lettura);
    TScheda letta;
    int numero = 0;

    if (lineRecord >= 1 && lineRecord <= archivio.Conteggio()) {
        archivio.Posiziona(lineRecord);
        if (archivio.Leggi(letta, numero) && GivesLine(letta, wanted)) {
            archivio.Chiudi();
            scheda = letta;
            return numero;
        }
        archivio.Posiziona(1);
    }

    int trovato = 0;
    while (archivio.Leggi(letta, numero)) {
        if (GivesLine(letta, wanted)) {
            scheda = letta;
            trovato = numero;
        }
    }
    archivio.Chiudi();
    return trovato;
}

ChosenRecord ReadChosenRecord(const QString &path, const QString &chosenLine, int lineRecord, TScheda &scheda)
{
    {
        TArchivio archivio;
        archivio.Apri(path, TArchivio::Modo::Lettura);
        if (lineRecord >= 1 && lineRecord <= archivio.Conteggio()) {
            archivio.Posiziona(lineRecord);
            TScheda letta;
            int numero = 0;
            if (archivio.Leggi(letta, numero)) {
                archivio.Chiudi();
                scheda = letta;
                return {numero, !GivesLine(letta, TextRules::Trim(chosenLine)), letta.IsHidden()};
            }
        }
    }
    return {FindChosenRecord(path, chosenLine, lineRecord, scheda), false};
}
