#pragma once
#include "checks/ArchiveCheck.h"
#include "storage/TScheda.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// An owner list kept in a spreadsheet, saved as CSV, read into new records.
//
// The header row names the columns by field name ("Condomino", "CodFisc", ...)
// or by the header labels of the two export windows, in any letter case and
// with blanks around them; the windows' "N." column is ignored. The delimiter
// is ";" or ",", whichever the header uses; quoted fields may hold the
// delimiter, doubled quotes and line breaks. The file is UTF-8, with or
// without byte-order mark, or Windows-1252 when it is not valid UTF-8.
//
// Each value is stored as the record editor stores what is typed
// (RecordFields::AsTyped): codes in capitals, the grouping blanks of a tax
// code, VAT number or IBAN removed. A file without a province column whose
// town column is the owners table's "Città di residenza" ("Napoli NA") fills
// the province from the town's last word when that is a province code.
//
// Every row is read and checked before anything is written: an unknown or
// repeated column, a malformed line, a row without owner or a file without
// data rows is an error naming the line, and nothing is imported.
namespace CsvImport {

struct Row {
    int line = 0;            // line of the file where the row starts
    TScheda scheda;          // as it will be stored: storing rule, marker "OK"
    QStringList cuts;        // one Italian note per text cut to its field
    QStringList replaced;    // one Italian note per text stored with near letters (Replacements.h)
    QList<ArchiveCheck::Problem> problems; // wrong identifiers: imported all the same
};

struct Result {
    QList<TScheda::Field> columns; // the fields filled, in the file's order
    QList<Row> rows;
    char delimiter = ';';
    bool utf8 = true;
};

// The largest file read: a list of owners is far smaller.
constexpr qint64 MaxFileSize = 64LL * 1024 * 1024;

bool Parse(const QByteArray &bytes, Result &result, QString &error);

// Reads a regular file of at most MaxFileSize bytes and parses it.
bool ReadFile(const QString &path, Result &result, QString &error);

// Appends every row to the archive, all or nothing, under the append lock;
// returns the number of the first. Throws ArchiveError. 'avvisoStorico',
// when given, gets the notice of a history journal that could not be
// written (TArchivio::AvvisoStorico), else empty.
int Append(const QString &archivePath, const Result &result, QString *avvisoStorico = nullptr);

// What ImportFile did.
struct Imported {
    int rows = 0;      // records appended
    int first = 0;     // number of the first
    QStringList notes; // texts stored with near letters, then texts cut, row by row
    QString avvisoStorico; // the rows are stored, but their history could not be written
};

// Reads a CSV file as ReadFile does and appends its rows as Append does, all
// or nothing, without ever holding the rows in memory: a first pass over the
// file checks every row, a second appends them one by one as one batch
// (TArchivio::Lotto). Memory stays within a few times the file's size,
// whatever its number of rows. False with error when the file is refused,
// nothing written; throws ArchiveError when the archive fails, nothing
// written either.
bool ImportFile(const QString &csvPath, const QString &archivePath, Imported &imported, QString &error);

} // namespace CsvImport
