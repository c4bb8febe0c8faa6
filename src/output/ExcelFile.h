#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace ExportTables {
class Rows;
}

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

// The same file from rows kept as archive bytes: unedited cells go from the
// record bytes to the file without any conversion.
QByteArray BuildGrid(const QString &worksheet, const QList<Column> &columns, const ExportTables::Rows &rows);

// The same bytes as Build, handed to the sink in pieces of about a megabyte
// as they are made, so that a large export never sits whole in memory. Stops
// at the first piece the sink refuses and returns false.
using Sink = std::function<bool(const char *data, qint64 size)>;
bool Write(const QString &worksheet, const QList<Column> &columns, const ExportTables::Rows &rows, const Sink &sink);

} // namespace ExcelFile
