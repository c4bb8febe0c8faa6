#pragma once
#include "output/ExcelFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The export table as an Office Open XML workbook (.xlsx): one worksheet
// with the same columns, header labels, widths, order and texts as the
// .xls export file, the header row bold and frozen, and every cell written
// as text, so that a postcode "00100" or a VAT number "00743110157" keeps its
// leading zeros in every spreadsheet program.
namespace XlsxFile {

// The whole workbook, byte for byte. False with an Italian reason when the
// workbook could not be put together (no room for its temporary files, say).
bool Build(const QString &worksheet, const QList<ExcelFile::Column> &columns, const QList<QStringList> &rows,
           QByteArray &workbook, QString &error);

// A further worksheet of the same kind (the registry's "Variazioni").
struct Sheet {
    QString name;
    QList<ExcelFile::Column> columns;
    QList<QStringList> rows;
};

// The export table's worksheet first, then the further ones in their order.
bool Build(const QString &worksheet, const QList<ExcelFile::Column> &columns, const QList<QStringList> &rows,
           const QList<Sheet> &more, QByteArray &workbook, QString &error);

// The file name of the library that writes workbooks ("libxlsxwriter.so.4"
// on Linux). It is loaded on the first workbook: from the program folder's
// lib/ when that holds a file of this name, else from the system's places.
QString LibraryName();

} // namespace XlsxFile
