#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The cells of worksheet 'sheet' (1-based) of an .xlsx workbook, row by
// row, each cell at its column; read with minizip. Empty
// when the workbook or the sheet is not there.
QList<QStringList> WorkbookSheetCells(const QString &xlsx, int sheet);

// One file of the workbook ("xl/worksheets/sheet1.xml"), read with minizip;
// empty when it is not there.
QByteArray WorkbookPart(const QString &xlsx, const QString &name);

// The names of the workbook's worksheets, in their order.
QStringList WorkbookSheetNames(const QString &xlsx);
