#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The cells of worksheet 'sheet' (1-based) of an .xlsx workbook, row by
// row, each cell at its column; unzipped with the system's unzip. Empty
// when the workbook or the sheet is not there.
QList<QStringList> WorkbookSheetCells(const QString &xlsx, int sheet);

// The names of the workbook's worksheets, in their order.
QStringList WorkbookSheetNames(const QString &xlsx);
