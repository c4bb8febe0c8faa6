#pragma once
#include "storage/TScheda.h"

#include <QByteArray>
#include <QString>

// Whoever keeps the past of an archive's records beside it (history/: the
// journal NAME.vlr.storico). TArchivio tells it of every record it writes,
// so that no writer can forget to: the text of each write is asked for
// before the write, and appended once the records are on the medium, while
// the archive's append lock is still held, so that two workstations' lines
// follow the order of their writes. The archive knows nothing of the
// journal's format; a program installs its keeper once at start
// (TArchivio::SetJournal), and without one nothing is recorded.
class RecordJournal
{
public:
    // How a new record came: typed (the editor, vellora-cli add) or read
    // from a file (import).
    enum class Origin { Typed, Imported };

    virtual ~RecordJournal() = default;

    // The journal text of one record write: 'before' is the record as it was
    // stored, null for a new record. Empty when the write changes nothing
    // worth recording. Called before the write, which may still fail: then
    // the text is dropped.
    virtual QByteArray Entry(Origin origin, int numero, const TScheda *before, const TScheda &after) = 0;

    // Appends the texts of writes that are on the medium, under the archive's
    // append lock. Never throws and never undoes the write: a journal that
    // cannot be written gives an Italian notice for the user, else an empty
    // string.
    virtual QString Append(const QString &archivePath, const QByteArray &entries) noexcept = 0;
};
