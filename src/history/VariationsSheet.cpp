/*
 * Builds the worksheet in one pass over the journal: the columns are set first, then each entry in
 * the period adds its rows as it is read.
 */
#include "history/VariationsSheet.h"

#include "history/JournalReader.h"

namespace History {

bool VariationsSheet(const QString &archivePath, const QDate &from, const QDate &to, XlsxFile::Sheet &sheet,
                     QStringList &notices, QString &error)
{
    sheet = XlsxFile::Sheet();
    sheet.name = QStringLiteral("Variazioni");
    const std::pair<const char *, int> columns[] = {{"Data e ora", 130}, {"Postazione", 110}, {"Utente", 90},
                                                    {"Operazione", 100}, {"N.", 50},         {"Campo", 110},
                                                    {"Prima", 240},      {"Dopo", 240}};
    int grid = 0;
    // The columns are numbered from 0 in the order of the table above, which must stay the order
    // of the cells appended below.
    for (const auto &[label, width] : columns)
        sheet.columns.append({QString::fromUtf8(label), width, grid++});
    Filter filter;
    filter.from = from;
    filter.to = to;
    return ReadJournal(archivePath, [&](const Entry &e) {
        if (!Matches(e, filter))
            return;
        // An entry with three changed fields gives three rows, which repeat its first five cells.
        for (const FieldChange &c : e.changes)
            sheet.rows.append({WhenText(e), e.workstation, e.user, ActionWord(e.action), QString::number(e.numero),
                               c.field, c.before, c.after});
    }, notices, error);
}

} // namespace History
