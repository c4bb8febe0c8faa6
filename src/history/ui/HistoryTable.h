#pragma once
#include "history/JournalEntry.h"

#include <QList>
#include <QStringList>

#include <functional>

class QTableWidget;

// The table both history windows show: one row for each field changed, the
// newest change first.
namespace HistoryTable {

// Fills the table with the entries (given in file order), one row a field:
// Data e ora, Postazione, Utente, Operazione, [N.,] Campo, Prima, Dopo.
// Returns the same rows as lines for the list report.
QStringList Fill(QTableWidget *table, const QList<History::Entry> &entries, bool withNumber);

// How a field is named in the tables and their printouts: the journal's own
// name ("Citta") unless the program gives the editor's captions ("Città"),
// which this subsystem cannot reach itself (the editor opens its windows).
using FieldCaptions = std::function<QString(const QString &field)>;
void SetFieldCaptions(FieldCaptions captions);

// "Righe dello storico saltate: ..." for the notices of unreadable lines;
// empty when there are none.
QString SkippedText(const QStringList &notices);

} // namespace HistoryTable
