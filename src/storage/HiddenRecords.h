#pragma once
#include <QList>
#include <QString>

// Records hidden by the editor's delete: they stay in the archive under their
// number, marked "NO", and can be brought back.
namespace HiddenRecords {

struct Hidden {
    int numero = 0;
    QString condomino;
    QString codFisc;
};

// The hidden records in file order. Opens the archive for reading only;
// throws ArchiveError when it cannot be opened or read.
QList<Hidden> List(const QString &path);

// Makes record n visible again: its marker becomes "OK" and nothing else of
// the record as stored changes, read and written under the append lock.
// Throws ArchiveError, writing nothing, when record n does not exist or is
// not hidden. Returns the notice of a history journal that could not be
// written (TArchivio::AvvisoStorico), empty when it was.
QString Restore(const QString &path, int n);

} // namespace HiddenRecords
