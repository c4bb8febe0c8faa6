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
// '\'), trimmed, without a drive prefix ("C:"); empty when nothing usable is
// left ("", ".", "..") or when Windows would read it as something else than
// a file of the folder (a ':' naming a stream, a device name such as CON,
// a trailing dot).
QString SafeName(const QString &name);

// Folder() + SafeName(name), or empty when the name has no usable part.
QString PathOf(const QString &name);

// The most characters a record's file-name field holds.
constexpr int NameCapacity = 250;

// The most characters a stored name may have here: NameCapacity, and on
// Windows no more than the folder's path leaves of the 259 characters a
// path may have there (a longer one could be neither copied nor opened by
// most Windows programs).
int NameRoom();

// The name under which a chosen file is stored in a record and copied into
// the folder, so that the record's name always reaches the copy: SafeName(),
// then every character Windows-1252 lacks and every one Windows refuses in a
// file name (< > : " | ? * and control characters) as "_", trailing dots and
// blanks dropped, a device name ("CON.pdf") given a leading "_", then, when
// longer than NameRoom(), the part before the extension shortened (the
// extension kept).
QString StorableName(const QString &name);

// Whether opening the named file would run something instead of showing a
// document: programs, scripts, installers and links (.exe, .bat, .cmd, .js,
// .vbs, .lnk, .url, .desktop and the like), in any case. A record may come
// from another workstation, so the program never asks the system to open one.
bool IsProgram(const QString &name);

// name, or, when a file of that name already lies in the folder, the first
// of "base (2).ext", "base (3).ext", ... that is free, within NameRoom().
QString FreeName(const QString &name);

enum class CopyResult { Copied, SameFile, Failed };

// Copies source over destination (inside the folder, created when missing).
// The destination is replaced only once the copy is complete; a source that
// is the destination itself is left alone. On failure (a full disk too) an
// existing destination keeps its old content and *error tells why.
CopyResult Copy(const QString &source, const QString &destination, QString *error = nullptr);

} // namespace Attachments
