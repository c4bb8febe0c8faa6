#include "lookup/ListLine.h"

#include "lookup/SummaryLine.h"
#include "storage/TArchivio.h"
#include "storage/TextRules.h"

#include <algorithm>

void SortLines(QList<ListLine> &lines)
{
    // Sorting once after reading: inserting each line into a sorted widget
    // costs a search and a move per line, which a large archive feels.
    std::stable_sort(lines.begin(), lines.end(), [](const ListLine &a, const ListLine &b) {
        return TextRules::CompareListOrder(a.text, b.text) < 0;
    });
}

bool ReadListLines(const QString &path, QList<ListLine> &lines, QString *error)
{
    lines.clear();
    bool complete = true;
    try {
        TArchivio archivio;
        archivio.Apri(path);
        TScheda scheda;
        int numero = 0;
        while (archivio.Leggi(scheda, numero)) {
            if (scheda.IsHidden())
                continue;
            lines.append({SummaryLine(scheda), numero});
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
