#pragma once
#include <QString>
#include <optional>

// The journal of a batch append: a small file beside the archive
// (NAME.vlr.lotto) that names the archive's length before the batch.
//
// A batch (many records appended at once: an import, vellora-cli add) is
// written record by record. A process that dies part-way (a power cut, a
// kill, the file-size limit) would leave the records written so far, and the
// same input given again would store them twice. So the journal is on the
// medium before the first byte of the batch and is removed once the whole
// batch is; whoever next takes the archive's append lock (the lock dies with
// its holder, so a journal found under it belongs to no live writer) cuts
// the archive back to the length it names and removes it.
//
// Every failure throws ArchiveError.
namespace BatchJournal {

QString PathFor(const QString &archivePath);

// Writes the journal and forces it, and the folder's entry of it, to the
// medium. Nothing is left behind when it fails.
void Begin(const QString &archivePath, qint64 lengthBefore);

// Removes the journal and makes the removal last.
void End(const QString &archivePath);

// The length a journal left behind names; nothing when there is no journal,
// or when its text is not whole: then it was never finished, so no byte of
// its batch was written.
std::optional<qint64> LengthBefore(const QString &archivePath);

// Whether a journal lies beside the archive (whole or not).
bool Exists(const QString &archivePath);

} // namespace BatchJournal
