#include "lookup/ListLine.h"

#include "base/ArchiveScan.h"
#include "lookup/SummaryLine.h"
#include "storage/TArchivio.h"
#include "storage/TextRules.h"

#include <algorithm>

void SortLines(QList<ListLine> &lines)
{
    // Sorting once after reading: inserting each line into a sorted widget
    // costs a search and a move per line, which a large archive feels.
    //
    // Each line is folded once (a..z to A..Z) into a key; comparing two keys
    // code unit by code unit, a prefix first, is exactly
    // TextRules::CompareListOrder on the lines, without folding every
    // character again in every comparison.
    struct Keyed {
        QString key;
        qsizetype index;
    };
    QList<Keyed> keyed;
    keyed.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        keyed.append({TextRules::UpperAZ(lines[i].text), i});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        return QStringView(a.key).compare(QStringView(b.key), Qt::CaseSensitive) < 0;
    });
    QList<ListLine> sorted;
    sorted.reserve(lines.size());
    for (const Keyed &k : keyed)
        sorted.append(std::move(lines[k.index]));
    lines = std::move(sorted);
}

bool ReadListLines(const QString &path, QList<ListLine> &lines, QString *error)
{
    lines.clear();
    bool complete = true;
    try {
        TArchivio archivio;
        archivio.Apri(path, TArchivio::Modo::Lettura);
        TScheda scheda;
        int numero = 0;
        while (archivio.Leggi(scheda, numero)) {
            if (!scheda.IsHidden())
                lines.append({SummaryLine(scheda), numero});
            ArchiveScan::AfterRecord(numero);
        }
        archivio.Chiudi();
    } catch (const ArchiveError &e) {
        complete = false;
        if (error)
            *error = e.message();
    }
    SortLines(lines);
    return complete;
}
