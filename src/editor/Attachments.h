#pragma once
#include <QString>

// The attachments folder, shared by all archives, and the paths built from
// the file names that records store. A record may come from a shared folder
// or another workstation, so a stored name is never trusted as a path: only
// its last component is used, and every path stays inside the folder.
namespace Attachments {

// The program folder followed by "Documenti_Allegati/".
QString Folder();

// The last component of a stored or chosen name (after the last '/' or
// '\'), trimmed; empty when nothing usable is left ("", ".", "..").
QString SafeName(const QString &name);

// Folder() + SafeName(name), or empty when the name has no usable part.
QString PathOf(const QString &name);

enum class CopyResult { Copied, SameFile, Failed };

// Copies source over destination (inside the folder, created when missing).
// The destination is replaced only once the copy is complete; a source that
// is the destination itself is left alone.
CopyResult Copy(const QString &source, const QString &destination);

} // namespace Attachments
