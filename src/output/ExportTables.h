#pragma once
#include "output/ExcelFile.h"
#include "storage/TScheda.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// The tables of the two export windows: one row per column of the grid,
// giving its header, display width, whether it can be edited in place, the
// record fields that fill it and its label and width in the exported file.
namespace ExportTables {

struct GridColumn {
    QString name;            // colCondomino, colCodFisc, ...
    QString header;          // grid header
    int gridWidth;
    bool readOnly;
    QList<TScheda::Field> fields; // joined with one space when more than one
    QString exportLabel;
    int exportWidth;
};

struct Table {
    QString fileName;   // in the program folder
    QString worksheet;
    QList<GridColumn> columns; // column 0, the sequence number, first
};

const Table &Registro();   // the condominium registry
const Table &Anagrafica(); // owners and properties

// The export columns: grid columns 1..25, in order.
QList<ExcelFile::Column> ExportColumns(const Table &table);

// A grid row for a record: the sequence number, then the fields.
QStringList Row(const Table &table, const TScheda &scheda, int sequence);

// Reads the archive in file order, skipping hidden records, into rows; then
// sorts them by column 1 with the user's locale, ignoring case. On a failure
// while opening or reading, the rows read so far stay, unsorted, and the
// result is false. The archive is opened for reading only; a missing one is
// a failure and is not created.
bool Fill(const Table &table, const QString &archivePath, QList<QStringList> &rows);

// Sorts rows by column 1: the user's locale collation, case-insensitive; rows
// move whole. The second form names the locale.
void SortByOwner(QList<QStringList> &rows);
void SortByOwner(QList<QStringList> &rows, const QLocale &locale);

} // namespace ExportTables
