#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The spreadsheet export file: a one-line HTML document with Excel's
// worksheet options, in Windows-1252, which spreadsheet programs open as a
// workbook with one worksheet and a bold title row.
namespace ExcelFile {

struct Column {
    QString label;  // header cell text
    int width;      // header cell width attribute
    int gridColumn; // which cell of a row fills this column
};

// Cell text as written: trimmed (codes <= 32) with &, < and > escaped.
QString CellText(const QString &cell);

// The whole file, byte for byte. Each row is addressed by grid column.
QByteArray Build(const QString &worksheet, const QList<Column> &columns, const QList<QStringList> &rows);

} // namespace ExcelFile
