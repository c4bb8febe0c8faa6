// Restoring from a copy: checked first, extracted beside the files, then
// moved into place with the replaced files kept aside; any failure puts the
// folder back as it was.
#include "backup/Backup.h"

#include "backup/BackupFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>

namespace Backup {

using namespace Files;

namespace {

// Whether every folder on the way from the program folder to 'path' is a
// plain folder of it (no link leading elsewhere), and what lies at 'path'
// itself may be replaced by a file.
bool StaysInside(const QString &folder, const QString &path, QString &why)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    QString at = folder;
    for (int i = 0; i < parts.size() - 1; ++i) {
        at += parts[i];
        const QFileInfo info(at);
        if (info.isSymbolicLink() || (info.exists() && !info.isDir())) {
            why = QStringLiteral("%1 nella cartella del programma non è una cartella").arg(parts.mid(0, i + 1).join(QLatin1Char('/')));
            return false;
        }
        at += QLatin1Char('/');
    }
    const QFileInfo target(folder + path);
    if (target.isDir() && !target.isSymbolicLink()) {
        why = QStringLiteral("%1 nella cartella del programma è una cartella").arg(path);
        return false;
    }
    return true;
}

void RemoveEmptyFolders(const QString &root)
{
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList dirs;
    while (it.hasNext())
        dirs << it.next();
    std::sort(dirs.begin(), dirs.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &d : dirs)
        QDir().rmdir(d);
    QDir().rmdir(root);
}

} // namespace

RestoreResult Restore(const QString &zipPath, const QString &programFolder, const QStringList &only,
                      const Progress &progress)
{
    RestoreResult result;
    const QString folder = Folder(programFolder);
    // A program folder that is gone (a new disk) is made again, and removed
    // once more when nothing could be restored into it.
    struct MadeFolder {
        QString path;
        bool made = false;
        bool keep = false;
        ~MadeFolder()
        {
            if (made && !keep)
                QDir(path).removeRecursively();
        }
    } made{folder};
    if (!QFileInfo::exists(folder) && !QFileInfo(folder).isSymbolicLink() && QFileInfo(QFileInfo(folder.chopped(1)).path()).isDir())
        made.made = QDir().mkdir(folder);
    if (!QFileInfo(folder).isDir()) {
        result.error = QStringLiteral("La cartella %1 non esiste.").arg(QDir::toNativeSeparators(folder));
        return result;
    }

    // Verified first, and every entry checked once more while it is
    // extracted: the copy may change between the two.
    const Verification copy = Verify(zipPath, [&](qint64 done, qint64 total) {
        return !progress || progress(done, total * 2);
    });
    if (!copy.readable) {
        result.cancelled = copy.error == QLatin1String("Verifica annullata.");
        result.error = copy.error;
        return result;
    }
    if (!copy.ok()) {
        QStringList lines;
        for (const Problem &p : copy.problems)
            lines << ProblemText(p);
        result.error = QStringLiteral("La copia non ha superato la verifica e non è stata ripristinata:\n%1").arg(lines.join(QLatin1Char('\n')));
        return result;
    }
    const QStringList paths = Selection(copy, only, &result.error);
    if (paths.isEmpty()) {
        if (result.error.isEmpty())
            result.error = QStringLiteral("La copia non contiene file da ripristinare.");
        return result;
    }
    for (const QString &p : paths) {
        QString why;
        if (!StaysInside(folder, p, why)) {
            result.error = QStringLiteral("Ripristino rifiutato: %1.").arg(why);
            return result;
        }
    }

    QHash<QString, ManifestEntry> expected;
    for (const ManifestEntry &m : copy.manifest.entries)
        expected.insert(m.path, m);
    qint64 total = 0;
    for (const QString &p : paths)
        total += expected.value(p).size;

    // 1. Everything chosen is extracted into a folder inside the program
    //    folder (same disk, so the moves below are renames), checked again.
    QTemporaryDir temp(folder + QStringLiteral("Ripristino-in-corso-XXXXXX"));
    if (!temp.isValid()) {
        result.error = QStringLiteral("Impossibile creare una cartella temporanea in %1: %2")
                           .arg(QDir::toNativeSeparators(folder), temp.errorString());
        return result;
    }
    const QString staging = temp.path() + QLatin1Char('/');
    {
        ZipReader r(zipPath);
        QList<RawEntry> raw;
        QString error;
        if (!ListEntries(r, raw, error)) {
            result.error = QStringLiteral("%1 non si legge più: %2").arg(QDir::toNativeSeparators(zipPath), error);
            return result;
        }
        QHash<QString, RawEntry> byName;
        for (const RawEntry &e : raw)
            byName.insert(e.name, e);
        qint64 done = 0;
        for (const QString &p : paths) {
            const ManifestEntry m = expected.value(p);
            const QString target = staging + p;
            if (!QDir().mkpath(QFileInfo(target).path())) {
                result.error = QStringLiteral("Impossibile creare la cartella temporanea per %1.").arg(p);
                return result;
            }
            QFile out(target);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
                result.error = QStringLiteral("Impossibile estrarre %1: %2").arg(p, out.errorString());
                return result;
            }
            RawEntry e = byName.value(p);
            unzGoToFilePos64(r.zip, &e.pos);
            QCryptographicHash hash(QCryptographicHash::Sha256);
            QString why, writeError;
            bool cancelled = false;
            qint64 size = 0;
            const bool read = ReadEntry(r, [&](const char *d, qint64 n) {
                for (qint64 at = 0; at < n;) {
                    // A short write is followed by one more, which fails
                    // with the system's reason.
                    const qint64 w = out.write(d + at, n - at);
                    if (w <= 0) {
                        writeError = out.errorString();
                        return false;
                    }
                    at += w;
                }
                hash.addData(QByteArrayView(d, n));
                size += n;
                done += n;
                if (progress && !progress(total + done, total * 2)) {
                    cancelled = true;
                    return false;
                }
                return true;
            }, why);
            if (read && (!out.flush() || !Sync(out)))
                writeError = out.errorString();
            if (read && writeError.isEmpty())
                out.setFileTime(EntryTime(e.info), QFileDevice::FileModificationTime);
            out.close();
            if (cancelled) {
                result.cancelled = true;
                result.error = QStringLiteral("Ripristino annullato: la cartella del programma non è stata toccata.");
                return result;
            }
            if (!writeError.isEmpty()) {
                result.error = QStringLiteral("Impossibile estrarre %1 nella cartella del programma: %2. "
                                              "Non è stato cambiato nulla.").arg(p, writeError);
                return result;
            }
            if (!read || size != m.size || hash.result().toHex() != m.sha256) {
                result.error = QStringLiteral("La copia è cambiata durante il ripristino (%1): non è stato cambiato nulla.").arg(p);
                return result;
            }
        }
    }

    // 2. The files replaced go into Ripristino-precedente-..., then the new
    //    ones take their places. A failed move puts everything back.
    const QString previousName = FreeName(folder, QStringLiteral("Ripristino-precedente-%1")
                                                      .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmm"))),
                                          QString());
    const QString previous = folder + previousName + QLatin1Char('/');
    QList<QPair<QString, QString>> movedAway; // from, to
    QStringList placed;
    QStringList createdFolders;
    auto undo = [&] {
        for (const QString &p : placed)
            QDir().rename(folder + p, staging + p);
        for (auto it = movedAway.crbegin(); it != movedAway.crend(); ++it)
            QDir().rename(it->second, it->first);
        RemoveEmptyFolders(previous.chopped(1));
        for (auto it = createdFolders.crbegin(); it != createdFolders.crend(); ++it)
            QDir().rmdir(*it);
    };
    // An archive restored without a journal of its own in the copy must not
    // keep the one lying beside it now: its history would describe other
    // records, and a batch journal would make the next writer cut the
    // restored archive. Such journals are moved aside too.
    QStringList work = paths;
    QSet<QString> asideOnly;
    for (const QString &p : paths) {
        if (p.contains(QLatin1Char('/')) || !p.endsWith(QLatin1String(".vlr"), Qt::CaseInsensitive))
            continue;
        for (const QString &journal : {StoricoOf(p), LottoOf(p)}) {
            const QFileInfo info(folder + journal);
            if (!paths.contains(journal) && (info.exists() || info.isSymbolicLink()) && !info.isDir()) {
                work << journal;
                asideOnly.insert(journal);
            }
        }
    }
    for (const QString &p : work) {
        const QString target = folder + p;
        const QFileInfo info(target);
        if (info.exists() || info.isSymbolicLink()) {
            const QString aside = previous + p;
            if (!QDir().mkpath(QFileInfo(aside).path()) || !QDir().rename(target, aside)) {
                undo();
                result.error = QStringLiteral("Impossibile spostare %1 in %2 (forse è aperto in un altro programma o "
                                              "su un'altra postazione): il ripristino è stato annullato e la cartella è com'era.")
                                   .arg(p, previousName);
                return result;
            }
            movedAway.append({target, aside});
            result.replaced << p;
        }
        if (asideOnly.contains(p))
            continue;
        const QString parent = QFileInfo(target).path();
        if (!QFileInfo::exists(parent)) {
            // Noted from the outermost missing folder in, to be removed on undo.
            QStringList missing;
            for (QString d = parent; !QFileInfo::exists(d) && d.size() > folder.size(); d = QFileInfo(d).path())
                missing.prepend(d);
            if (!QDir().mkpath(parent)) {
                undo();
                result.error = QStringLiteral("Impossibile creare la cartella di %1: il ripristino è stato annullato e la cartella è com'era.").arg(p);
                return result;
            }
            createdFolders << missing;
        }
        if (!QDir().rename(staging + p, target)) {
            undo();
            result.error = QStringLiteral("Impossibile mettere al suo posto %1: il ripristino è stato annullato e la cartella è com'era.").arg(p);
            return result;
        }
        placed << p;
        result.restored << p;
    }
    if (!result.replaced.isEmpty())
        result.previousFolder = previous;
    result.ok = true;
    made.keep = true;
    return result;
}

} // namespace Backup
