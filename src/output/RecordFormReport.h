#pragma once
#include "output/ReportLayout.h"

#include <QDateTime>
#include <QStringList>

// The record form "Scheda Condomino": one A4 portrait page, a title bar,
// 43 rows of label and value, a line between the two columns and a footer
// with the date and time of printing.
namespace RecordFormReport {

constexpr int RowCount = 43;

struct Row {
    QString label;     // "Cognome e nome:", …
    QString valueName; // the value memo, named after the editor box it shows ("txtCondomino")
    int field;         // record field (TScheda::Field) whose box fills the value
    int extraField;    // a second box joined to the first, or -1
    QString joiner;    // what stands between the two ("Città" one blank, birthplace two)
};

// The rows in page order.
const QList<Row> &Rows();

// The value of each row, from the texts of the editor's 45 boxes in field
// order (a shorter list counts as empty boxes). Each box is trimmed; the
// city and birthplace rows join their province even when both are empty.
QStringList RowValues(const QStringList &boxes);

// "Stampa eseguita in data dd/mm/yyyy alle ore <time>", the time in the
// workstation's long time format.
QString Footer(const QDateTime &when);

// The page with the given box texts and footer.
ReportDocument Build(const QStringList &boxes, const QString &footer);

} // namespace RecordFormReport
