#pragma once
// What the parts of the backup copies share: the program folder's names, the
// journals of an archive, forcing a file to the medium, and reading a zip
// entry by entry. Used by the backup files only.
#include "backup/ZipIo.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <functional>

#include <minizip/unzip.h>

namespace Backup::Files {

// Pieces in which files and entries are read and written.
constexpr qint64 Chunk = 256 * 1024;
// The first line of every manifest.
inline constexpr char ManifestTitle[] = "Vellora - copia di sicurezza";

// The program folder as an absolute path with a trailing "/".
QString Folder(const QString &programFolder);

// The journals that travel with an archive (names beside it).
QString StoricoOf(const QString &archive);
QString LottoOf(const QString &archive);

// A Windows shortcut (.lnk) is a plain file here; a symbolic link is not.
bool IsPlainFile(const QFileInfo &info);

// Forces what was written to the medium.
bool Sync(QFile &file);

// base + extension, or base-2 + extension, ...: the first name of which
// neither the file nor its ".parziale" lies in the folder.
QString FreeName(const QString &folder, const QString &base, const QString &extension);

// Paths compared as Windows compares them (a to z in either case).
QString Folded(const QString &path);

// A zip open for reading through ZipIo.
struct ZipReader {
    ZipIo io;
    QString path;
    unzFile zip = nullptr;
    explicit ZipReader(const QString &p);
    ~ZipReader();
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;
};

// An entry as the zip's index gives it.
struct RawEntry {
    QString name;
    unz64_file_pos pos;
    unz_file_info64 info;
};

// The entries of the zip in index order; false, with the reason, when the
// file is no zip or its index is damaged.
bool ListEntries(ZipReader &r, QList<RawEntry> &entries, QString &error);

// Reads the current entry whole, feeding 'sink'; false with the reason when
// it cannot be read or its data do not match its check sum (empty reason
// when 'sink' stopped it).
bool ReadEntry(ZipReader &r, const std::function<bool(const char *, qint64)> &sink, QString &why);

// The entry's modification time (local time, as a zip holds it).
QDateTime EntryTime(const unz_file_info64 &info);

} // namespace Backup::Files
