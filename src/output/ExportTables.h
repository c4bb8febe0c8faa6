#pragma once
#include "output/ExcelFile.h"
#include "storage/TScheda.h"

#include <QByteArrayView>
#include <QHash>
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

// The rows of a table as the archive holds them: every cell is kept as its
// Windows-1252 bytes (the taking rule's trimming and the joining with one
// space already applied), all cells of all rows back to back in one buffer.
// A grid of 100,000 rows then costs a few bytes per character instead of a
// string object per cell, and the export file needs no conversion at all for
// the cells nobody edited. Rows are addressed in list order (sorted by
// owner); column 0 is the sequence number in file order.
class Rows
{
public:
    explicit Rows(const Table &table);

    const Table &table() const { return *m_table; }
    int rowCount() const { return int(m_order.size()); }
    int columnCount() const { return int(m_table->columns.size()); }

    // The cell as the grid shows it: what Row() gives for the record, or the
    // text an edit put there.
    QString cell(int row, int column) const;
    // Whether the cell holds an edit; then only cell() has its text.
    bool edited(int row, int column) const;
    // The cell's stored bytes (columns 1 and up, unedited cells).
    QByteArrayView bytes(int row, int column) const
    {
        const int stored = m_order[row];
        const quint16 *ends = m_cellEnd.constData() + qsizetype(stored) * (m_table->columns.size() - 1);
        const qsizetype start = column == 1 ? 0 : ends[column - 2];
        return QByteArrayView(m_text.constData() + m_rowStart[stored] + start, ends[column - 1] - start);
    }
    // The stored bytes of all the row's cells back to back, columns 1 and up.
    QByteArrayView rowBytes(int row) const
    {
        const int stored = m_order[row];
        const qsizetype cells = m_table->columns.size() - 1;
        return QByteArrayView(m_text.constData() + m_rowStart[stored],
                              cells == 0 ? 0 : m_cellEnd[qsizetype(stored) * cells + cells - 1]);
    }
    // Where the row's cells end in rowBytes(), columns 1 and up in order.
    const quint16 *cellEnds(int row) const
    {
        return m_cellEnd.constData() + qsizetype(m_order[row]) * (m_table->columns.size() - 1);
    }
    // Whether every stored cell is trimmed already: each cell is one field,
    // trimmed when read (a cell joining fields may start or end with the
    // space between them).
    bool cellsTrimmed() const;
    // Whether any cell holds an edit.
    bool hasEdits() const { return !m_edits.isEmpty(); }
    // The row's sequence number (column 0).
    int sequence(int row) const { return m_order[row] + 1; }

    // Replaces the cell's text (for the grid's edits; the archive is never
    // touched).
    void setCell(int row, int column, const QString &text);

    // Every row as Row() gives it, in list order (for callers that want
    // strings; costs a string per cell).
    QList<QStringList> toStringLists() const;

    // Reads the archive in file order, skipping hidden records, then sorts
    // as SortByOwner does. The same contract as Fill: on a failure the rows
    // read so far stay, in file order, and the result is false; error, when
    // given, receives the reason.
    bool read(const QString &archivePath, QString *error = nullptr);

private:
    // Empties the rows and makes room for about expectedRows of them.
    void prepare(qint64 expectedRows);
    void appendRecord(const char *record); // a record's TScheda::Size bytes
    // Puts the rows of 'later' (read after this one's, same table) after
    // these, in file order.
    void appendRows(const Rows &later);
    void sortByOwner();

    // Where a cell's fields lie in a record, in column order: one entry a
    // field, the first field of each cell marked.
    struct FieldSpan {
        int offset;   // of the length byte
        int capacity;
        bool opensCell;
    };
    static quint64 editKey(int stored, int column) { return (quint64(stored) << 8) | quint64(column); }

    const Table *m_table;
    QByteArray m_text;           // every stored cell, back to back
    QList<qsizetype> m_rowStart; // by stored row: where its first cell starts in m_text
    QList<quint16> m_cellEnd;    // by stored row and column 1..: end of the cell, from the row's start
    QList<int> m_order;          // list order: row -> stored row (file order)
    QHash<quint64, QString> m_edits;
    qsizetype m_longestRow = 0;  // bytes of the longest row the table can make
    QList<FieldSpan> m_spans;    // the table's fields, as appendRecord walks them
};

// Sorts rows by column 1: the user's locale collation, case-insensitive; rows
// move whole. The second form names the locale.
void SortByOwner(QList<QStringList> &rows);
void SortByOwner(QList<QStringList> &rows, const QLocale &locale);

} // namespace ExportTables
