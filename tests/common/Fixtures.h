#pragma once
// Fixtures several test programs share: things on disk that are no archive,
// an archive whose reading fails part-way, and the two export windows'
// column tables written out by hand, so that a test compares the program's
// tables with an independent copy instead of reading them back.
#include "common/TestSupport.h"

#include <QList>
#include <QString>

// ---------------------------------------------------------------------------
// Something that is not a regular file, where a file is expected.

enum class NotRegular {
    Fifo,         // a named pipe: opening it for reading would wait forever
    Folder,
    LinkToDevice, // a symbolic link to /dev/null
};

// Puts one at 'path' (which must not exist yet). False when it could not be
// made; the caller then fails, as a fixture that is missing proves nothing.
bool MakeNotRegular(const QString &path, NotRegular kind);

// Whether 'path' is still what MakeNotRegular put there (not replaced by a
// regular file, not removed).
bool IsStillNotRegular(const QString &path, NotRegular kind);

// ---------------------------------------------------------------------------
// An archive whose reading fails part-way.

// Writes an archive of Count records whose owners run backwards in file order
// ("Nome 999", "Nome 998", ...), so that a list that was sorted shows it, and
// makes a scan of it fail for real once the first record has been read: the
// reader keeps the records of its read-ahead and then meets a read error.
// Count is more than one read-ahead of the reader, so the error comes before
// the end. Records given in 'hidden' (1-based) have Visibile "NO".
class ArchiveFailingPartWay
{
public:
    static constexpr int Count = 300;

    explicit ArchiveFailingPartWay(const QString &path, const QList<int> &hidden = {});

    // Whether the failure can be made here (Linux), and whether it struck.
    bool active() const { return m_scan.active(); }
    bool fired() const { return m_scan.fired(); }

    // The owner of record 'numero' (1-based, file order).
    static QString Owner(int numero);

private:
    static QString Write(const QString &path, const QList<int> &hidden);
    FailingScan m_scan;
};

// ---------------------------------------------------------------------------
// The export windows' columns as the owners and registry tables give them,
// copied by hand: grid column 1 to 25 of each window (column 0, the sequence
// number "N.", 60 wide and read-only, is never exported).

struct ColumnAsGiven {
    const char *name;        // colCondomino, ...
    const char *header;      // the grid's header
    int gridWidth;
    bool readOnly;
    const char *fields;      // the record fields that fill it, joined by "+"
    const char *exportLabel; // the header cell of the exported file
    int exportWidth;
};

// Owners and properties (Proprietari_e_Immobili.xls).
const QList<ColumnAsGiven> &OwnersColumnsAsGiven();
// Condominium registry (Vellora.xls).
const QList<ColumnAsGiven> &RegistryColumnsAsGiven();
