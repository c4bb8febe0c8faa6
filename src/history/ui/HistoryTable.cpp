/*
 * Turns journal entries into table rows and, in the same loop, into lines for printing, so both
 * have the same order and count. Field names pass through a caption function shared by the whole
 * program; without one they show as the journal has them.
 */
#include "history/ui/HistoryTable.h"

#include "history/JournalReader.h"

#include <QHeaderView>
#include <QTableWidget>

namespace HistoryTable {

namespace {
// Returned by reference, so that SetFieldCaptions can replace the function that Caption calls.
FieldCaptions &captions_()
{
    static FieldCaptions captions;
    return captions;
}
QString Caption(const QString &field) { return captions_() ? captions_()(field) : field; }
} // namespace

void SetFieldCaptions(FieldCaptions captions) { captions_() = std::move(captions); }

QStringList Fill(QTableWidget *table, const QList<History::Entry> &entries, bool withNumber)
{
    QStringList headers{QStringLiteral("Data e ora"), QStringLiteral("Postazione"), QStringLiteral("Utente"),
                        QStringLiteral("Operazione")};
    if (withNumber)
        headers << QStringLiteral("N.");
    headers << QStringLiteral("Campo") << QStringLiteral("Prima") << QStringLiteral("Dopo");

    QList<QStringList> rows;
    QStringList lines;
    // Entries are walked backwards, but the fields of each keep their order: A with two fields,
    // then B with one, give B1, A1, A2.
    for (auto e = entries.crbegin(); e != entries.crend(); ++e) {
        for (const History::FieldChange &c : e->changes) {
            QStringList row{History::WhenText(*e), e->workstation, e->user, History::ActionWord(e->action)};
            if (withNumber)
                row << QString::number(e->numero);
            // The entry is const, so the caption goes into a copy, which the printed line uses
            // too.
            History::FieldChange shown = c;
            shown.field = Caption(c.field);
            row << shown.field << c.before << c.after;
            rows.append(row);
            lines.append(History::DescribeChange(*e, shown, withNumber));
        }
    }
    // Clearing drops items and headers but keeps the table's size, so both counts are set again.
    table->clear();
    table->setColumnCount(int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            table->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    table->resizeColumnsToContents();
    return lines;
}

QString SkippedText(const QStringList &notices)
{
    if (notices.isEmpty())
        return QString();
    const QString head = notices.size() == 1
                             ? QStringLiteral("Attenzione: una riga dello storico non si può leggere e non è mostrata.")
                             : QStringLiteral("Attenzione: %1 righe dello storico non si possono leggere e non sono "
                                              "mostrate.").arg(notices.size());
    // Five notices at most are listed: with seven, the first five are followed by "...".
    return head + QLatin1Char('\n')
           + (notices.mid(0, 5).join(QLatin1Char('\n')) + (notices.size() > 5 ? QStringLiteral("\n...") : QString()));
}

} // namespace HistoryTable
