#include "lookup/RecordLoader.h"

#include "lookup/SummaryLine.h"
#include "storage/TArchivio.h"
#include "storage/TextRules.h"

int FindChosenRecord(const QString &path, const QString &chosenLine, int lineRecord, TScheda &scheda)
{
    const QString wanted = TextRules::Trim(chosenLine);
    TArchivio archivio;
    archivio.Apri(path);
    TScheda letta;
    int numero = 0;

    if (lineRecord >= 1 && lineRecord <= archivio.Conteggio()) {
        archivio.Posiziona(lineRecord);
        if (archivio.Leggi(letta, numero) && TextRules::Trim(SummaryLine(letta)) == wanted) {
            archivio.Chiudi();
            scheda = letta;
            return numero;
        }
        archivio.Posiziona(1);
    }

    int trovato = 0;
    while (archivio.Leggi(letta, numero)) {
        if (TextRules::Trim(SummaryLine(letta)) == wanted) {
            scheda = letta;
            trovato = numero;
        }
    }
    archivio.Chiudi();
    return trovato;
}
