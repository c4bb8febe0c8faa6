#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// The "Stampa" button of the record list and of the search results: the
// list's lines, as they stand and in list order, printed as the list report
// through the print dialog (default printer, one copy, all pages; no
// preview). A cancelled dialog prints nothing. An empty list still prints
// its title and footer. The calling window stays open with its list as it
// was; a failure while printing is not caught here but reaches the
// application's error box.
namespace ListPrint {

// Returns whether the dialog was accepted and the report printed.
bool PrintList(QWidget *parent, const QString &title, const QStringList &lines);

// The record list: titled with the condominium name the record editor shows,
// trimmed.
bool PrintRecordList(QWidget *parent, const QString &archiveName, const QStringList &lines);

// The search results: always titled "Riepilogo schede condomini".
bool PrintSearchResults(QWidget *parent, const QStringList &lines);

} // namespace ListPrint
