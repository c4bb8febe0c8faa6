/*
 * Turns folder and archive names into the forms the backup code compares, and reads zip files
 * through minizip on one shared handle. ListEntries walks the index and notes the position of each
 * entry; a caller then jumps to a noted position and calls ReadEntry, which reads whatever entry
 * is current. Because the handle has a single current entry, the jump must come right before the
 * read. Failures come back as false, with a text for the user where there is one.
 */
#include "backup/BackupFiles.h"

#include "storage/BatchJournal.h"
#include "storage/TextRules.h"

#include <QDir>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace Backup::Files {

QString Folder(const QString &programFolder)
{
    QString folder = QDir(programFolder).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString StoricoOf(const QString &archive) { return archive + QStringLiteral(".storico"); }
QString LottoOf(const QString &archive) { return QFileInfo(BatchJournal::PathFor(archive)).fileName(); }

bool IsPlainFile(const QFileInfo &info) { return info.isFile() && !info.isSymbolicLink(); }

// Covers only what the system already has, so a buffered QFile must be flushed first.
bool Sync(QFile &file)
{
#ifdef _WIN32
    return _commit(file.handle()) == 0; // FlushFileBuffers on the file's handle
#else
    return ::fsync(file.handle()) == 0;
#endif
}

QString FreeName(const QString &folder, const QString &base, const QString &extension)
{
    QString name = base + extension;
    // exists() follows links and is false for one that leads nowhere, hence the separate link
    // test. With "A.zip" taken, the next try is "A-2.zip".
    for (int n = 2; QFileInfo::exists(folder + name) || QFileInfo::exists(folder + name + QStringLiteral(".parziale"))
                    || QFileInfo(folder + name).isSymbolicLink();
         ++n)
        name = base + QStringLiteral("-%1").arg(n) + extension;
    return name;
}

QString Folded(const QString &path) { return TextRules::UpperAZ(path); }

ZipReader::ZipReader(const QString &p)
    : path(p)
{
    // A failed open leaves zip null, which ListEntries reports and the destructor skips.
    zip = unzOpen2_64(&path, io.functions());
}

ZipReader::~ZipReader()
{
    if (zip)
        unzClose(zip);
}

QDateTime EntryTime(const unz_file_info64 &info)
{
    const tm_unz &t = info.tmu_date;
    // The zip library counts months from 0, so 11 becomes December.
    return QDateTime(QDate(int(t.tm_year), int(t.tm_mon) + 1, int(t.tm_mday)),
                     QTime(int(t.tm_hour), int(t.tm_min), int(t.tm_sec)));
}

bool ReadEntry(ZipReader &r, const std::function<bool(const char *, qint64)> &sink, QString &why)
{
    if (unzOpenCurrentFile(r.zip) != UNZ_OK) {
        why = QStringLiteral("non si apre");
        return false;
    }
    QByteArray buffer(Chunk, Qt::Uninitialized);
    for (;;) {
        const int n = unzReadCurrentFile(r.zip, buffer.data(), unsigned(buffer.size()));
        if (n < 0) {
            unzCloseCurrentFile(r.zip);
            why = QStringLiteral("dati danneggiati");
            return false;
        }
        if (n == 0)
            break;
        if (!sink(buffer.constData(), n)) {
            unzCloseCurrentFile(r.zip);
            why = QString();
            return false;
        }
    }
    // A check sum mismatch shows only on closing, after the last byte was read.
    if (unzCloseCurrentFile(r.zip) != UNZ_OK) {
        why = QStringLiteral("dati danneggiati");
        return false;
    }
    return true;
}

bool ListEntries(ZipReader &r, QList<RawEntry> &entries, QString &error)
{
    if (!r.zip) {
        error = r.io.errorString().isEmpty() ? QStringLiteral("non è un file zip")
                                             : r.io.errorString();
        return false;
    }
    int rc = unzGoToFirstFile(r.zip);
    while (rc == UNZ_OK) {
        RawEntry e;
        // The first call only learns the name's length; the second fills a buffer of that size
        // plus the closing zero.
        if (unzGetCurrentFileInfo64(r.zip, &e.info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            error = QStringLiteral("l'indice del file zip è danneggiato");
            return false;
        }
        QByteArray name(qsizetype(e.info.size_filename) + 1, '\0');
        unzGetCurrentFileInfo64(r.zip, &e.info, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0);
        name.truncate(qsizetype(e.info.size_filename));
        e.name = QString::fromUtf8(name);
        if (name.contains('\0'))
            e.name = QStringLiteral("\\0") + e.name; // never a safe name
        unzGetFilePos64(r.zip, &e.pos);
        entries.append(e);
        rc = unzGoToNextFile(r.zip);
    }
    if (rc != UNZ_END_OF_LIST_OF_FILE) {
        error = QStringLiteral("l'indice del file zip è danneggiato");
        return false;
    }
    return true;
}

} // namespace Backup::Files
