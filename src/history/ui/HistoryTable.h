#pragma once
#include "history/JournalEntry.h"

#include <QList>
#include <QStringList>

class QTableWidget;

// The table both history windows show: one row for each field changed, the
// newest change first.
namespace HistoryTable {

// Fills the table with the entries (given in file order), one row a field:
// Data e ora, Postazione, Utente, Operazione, [N.,] Campo, Prima, Dopo.
// Returns the same rows as lines for the list report.
QStringList Fill(QTableWidget *table, const QList<History::Entry> &entries, bool withNumber);

// "Righe dello storico saltate: ..." for the notices of unreadable lines;
// empty when there are none.
QString SkippedText(const QStringList &notices);

} // namespace HistoryTable
