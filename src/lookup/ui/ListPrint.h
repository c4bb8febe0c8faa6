#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// Prints the lines of a record list or of the search results, in list order,
// under the given title (the condominium name, or "Riepilogo schede
// condomini" for the search results). Called by the "Stampa" buttons.
//
// Not built yet: the list report (landscape A4 page, title bar, monospaced
// block of lines, footer with the date, through the print dialog) belongs to
// the list printing work, which fills in this function. Until then "Stampa"
// prints nothing.
void PrintRecordList(QWidget *parent, const QStringList &lines, const QString &title);
