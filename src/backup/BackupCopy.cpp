// Making a copy: what the program folder holds, written into a zip beside its
// final name, each archive under its lock, then read back and checked.
#include "backup/Backup.h"

#include "access/PasswordStore.h"
#include "archives/ArchiveNames.h"
#include "backup/BackupFiles.h"
#include "backup/ZipIo.h"
#include "BuildSettings.h"
#include "editor/Attachments.h"
#include "output/ExportTables.h"
#include "storage/TArchivio.h"
#include "storage/TScheda.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <minizip/zip.h>

namespace Backup {

using namespace Files;

namespace {

// Only the last part of the store's path is used: Collect looks for that name in the folder being
// copied, which options.programFolder chooses. AttachmentsName works the same way for the
// attachments folder.
QString StoreName() { return QFileInfo(PasswordStore::Path()).fileName(); }
QString AttachmentsName() { return QDir(Attachments::Folder()).dirName(); }

// The export files the program writes into its folder: both tables, as the
// export windows write them and as workbooks.
QStringList ExportNames()
{
    QStringList names;
    // Each table gives one or two names: an "X.xls" is followed by "X.xlsx", made by appending one
    // letter, while a name with another ending stands alone. The names are candidates only;
    // Collect checks which of them exist.
    for (const ExportTables::Table *table : {&ExportTables::Registro(), &ExportTables::Anagrafica()}) {
        names << table->fileName;
        QString xlsx = table->fileName;
        if (xlsx.endsWith(QLatin1String(".xls")))
            names << xlsx + QLatin1Char('x');
    }
    return names;
}

QString ZipError(const ZipIo &io, const QString &what)
{
    return io.errorString().isEmpty() ? what : what + QStringLiteral(": ") + io.errorString();
}

// A file of the copy: its path inside the zip and where it is read from.
struct Source {
    // The zip's path and the disk path are kept apart because an extra file may come from
    // anywhere, while the other sources lie under the program folder.
    QString path;
    QString file;
    bool archive = false;
    QStringList journals; // of an archive: its journals' names, copied under its lock
};

// Writes the entries of one zip, hashing what goes in.
class ZipWriter
{
public:
    // minizip hands the first argument unchanged to the open function in m_io, so what travels is
    // a pointer to the QString and not a char path. A failed opening is recorded as an error,
    // which makes begin, write, end and close return false; the caller need not test the
    // constructor separately.
    ZipWriter(const QString &path, const Progress &progress, qint64 total)
        : m_path(path), m_progress(progress), m_total(total)
    {
        m_zip = zipOpen2_64(&m_path, APPEND_STATUS_CREATE, nullptr, m_io.functions());
        if (!m_zip)
            fail(QStringLiteral("Impossibile creare il file %1").arg(QDir::toNativeSeparators(path)));
    }
    // Every early return in MakeCopy relies on this: leaving the scope without keep() closes the
    // zip and deletes the partial file.
    ~ZipWriter() { abandon(); }

    bool failed() const { return !m_error.isEmpty(); }
    bool cancelled() const { return m_cancelled; }
    QString error() const { return m_error; }
    const QList<ManifestEntry> &entries() const { return m_entries; }

    bool begin(const QString &name, const QDateTime &modified)
    {
        if (failed() || m_cancelled)
            return false;
        zip_fileinfo info = {};
        // Zip timestamps cannot go below the year 1980, so an older or invalid time becomes
        // midnight of 1 January 1980.
        const QDateTime t = modified.isValid() && modified.date().year() >= 1980 ? modified
                                                                                  : QDateTime(QDate(1980, 1, 1), QTime(0, 0));
        info.tmz_date.tm_sec = uInt(t.time().second());
        info.tmz_date.tm_min = uInt(t.time().minute());
        info.tmz_date.tm_hour = uInt(t.time().hour());
        info.tmz_date.tm_mday = uInt(t.date().day());
        // minizip counts months from 0 and Qt from 1: December goes in as 11. The year is passed
        // in full.
        info.tmz_date.tm_mon = uInt(t.date().month() - 1);
        info.tmz_date.tm_year = uInt(t.date().year());
        const QByteArray utf8 = name.toUtf8();
        // General purpose flag 11: the name is UTF-8. zip64 always, so that an
        // entry may grow past 4 GiB without knowing it beforehand.
        const int rc = zipOpenNewFileInZip4_64(m_zip, utf8.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                               Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                               Z_DEFAULT_STRATEGY, nullptr, 0, 0, 1 << 11, 1);
        if (rc != ZIP_OK)
            return fail(ZipError(m_io, QStringLiteral("Impossibile scrivere nella copia")));
        // Name, size and hash belong to the entry now open and start afresh here, while m_done
        // runs on through the whole zip.
        m_name = name;
        m_size = 0;
        m_hash.reset();
        return true;
    }

    // Returns false both on an error and on a cancellation; only the error sets m_error, so
    // callers tell the two apart with failed() and cancelled().
    bool write(const char *data, qint64 size)
    {
        if (failed())
            return false;
        while (size > 0) {
            // minizip takes the length as an unsigned int, so a 64-bit size is passed on in pieces
            // of at most Chunk bytes. Each piece is hashed only after minizip has accepted it.
            const unsigned n = unsigned(qMin<qint64>(size, Chunk));
            if (zipWriteInFileInZip(m_zip, data, n) != ZIP_OK)
                return fail(ZipError(m_io, QStringLiteral("Impossibile scrivere nella copia")));
            m_hash.addData(QByteArrayView(data, n));
            m_size += n;
            m_done += n;
            data += n;
            size -= n;
        }
        // Asked once per call, not once per piece. The total was measured beforehand and leaves
        // out the manifest, so the bytes done can pass it; the larger value is then reported. With
        // a total of 1000 and 1200 bytes done, the callback receives 1200 of 1200.
        if (m_progress && !m_progress(m_done, qMax(m_total, m_done))) {
            m_cancelled = true;
            return false;
        }
        return true;
    }

    bool end()
    {
        if (failed())
            return false;
        if (zipCloseFileInZip(m_zip) != ZIP_OK)
            return fail(ZipError(m_io, QStringLiteral("Impossibile scrivere nella copia")));
        // The size recorded is the count of bytes written, not the size the file system gave
        // earlier, so the manifest describes the entry itself even if the source grew meanwhile.
        // toHex yields the lower-case digits the manifest uses.
        m_entries.append({m_hash.result().toHex(), m_size, m_name});
        return !m_cancelled;
    }

    // Copies a file whole into a new entry.
    bool addFile(const QString &name, const QString &file)
    {
        // The source is opened before the entry begins, so an unreadable file fails without
        // leaving an empty entry in the zip.
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("Impossibile leggere %1: %2").arg(QDir::toNativeSeparators(file), in.errorString()));
        if (!begin(name, QFileInfo(file).lastModified()))
            return false;
        QByteArray buffer(Chunk, Qt::Uninitialized);
        for (;;) {
            const qint64 n = in.read(buffer.data(), buffer.size());
            // A negative count is a read error and zero is the end of the file. Taking the first
            // for the second would store a shortened file with a matching hash, which the later
            // check could not notice.
            if (n < 0)
                return fail(QStringLiteral("Impossibile leggere %1: %2").arg(QDir::toNativeSeparators(file), in.errorString()));
            if (n == 0)
                break;
            if (!write(buffer.constData(), n))
                return false;
        }
        return end();
    }

    // Closes the zip; it is then complete on the medium.
    bool close()
    {
        if (failed() || !m_zip)
            return false;
        const int rc = zipClose(m_zip, nullptr);
        // zipClose releases the handle even when it reports an error, so it is cleared before the
        // result is examined; otherwise abandon() would close it a second time.
        m_zip = nullptr;
        if (rc != ZIP_OK)
            return fail(ZipError(m_io, QStringLiteral("Impossibile completare la copia")));
        return true;
    }

    // Closes what is open and removes the file.
    void abandon()
    {
        // The file is closed before it is removed, since Windows may refuse to delete an open one.
        // zipClose also finishes an entry left open by a cancelled write.
        if (m_zip) {
            zipClose(m_zip, nullptr);
            m_zip = nullptr;
        }
        if (!m_closedWell)
            QFile::remove(m_path);
    }
    void keep() { m_closedWell = true; }

    bool fail(const QString &error)
    {
        // The first error is the one kept, because those that follow are usually its consequences.
        // The result is false throughout, so callers can write "return fail(...)".
        if (m_error.isEmpty())
            m_error = error;
        return false;
    }

private:
    QString m_path;
    ZipIo m_io;
    zipFile m_zip = nullptr;
    Progress m_progress;
    qint64 m_total = 0;
    qint64 m_done = 0;
    bool m_cancelled = false;
    // Set by keep(): the file at m_path is no longer this object's to delete.
    bool m_closedWell = false;
    QString m_error;
    QString m_name;
    qint64 m_size = 0;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    QList<ManifestEntry> m_entries;
};

QStringList AttachmentsOf(const QString &archivePath)
{
    // Reads the archive from start to end and gathers the names in its three file fields, in order
    // of first appearance. A name shared by several records is taken once, which keeps the zip
    // from receiving two entries with the same path. The caller handles ArchiveError.
    QStringList names;
    TArchivio archivio;
    archivio.Apri(archivePath, TArchivio::Modo::Lettura);
    TScheda scheda;
    int numero = 0;
    while (archivio.Leggi(scheda, numero)) {
        for (TScheda::Field f : {TScheda::Field::File01, TScheda::Field::File02, TScheda::Field::File03}) {
            const QString name = Attachments::SafeName(scheda.Get(f));
            if (!name.isEmpty() && !names.contains(name))
                names.append(name);
        }
    }
    return names;
}

// What a copy of the folder takes, in the order it goes into the zip.
bool Collect(const CopyOptions &options, QList<Source> &sources, QStringList &skipped, QString &error)
{
    // Names are appended to this directly, so it has to end with a separator.
    const QString folder = Folder(options.programFolder);
    if (!QFileInfo(folder).isDir()) {
        error = QStringLiteral("La cartella %1 non esiste.").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // Journals are attached to their archive instead of becoming sources of their own, because
    // MakeCopy must copy them while it holds that archive's lock.
    auto addArchive = [&](const QString &name) {
        Source s{name, folder + name, true, {}};
        for (const QString &journal : {StoricoOf(name), LottoOf(name)})
            if (QFileInfo::exists(folder + journal))
                s.journals << journal;
        sources.append(s);
    };
    // A path with nothing behind it is passed over silently. The link test is separate because
    // exists() follows links and is false for one whose target is gone; such a link is still
    // reported as skipped.
    auto addIfPlain = [&](const QString &path) {
        const QFileInfo info(folder + path);
        if (IsPlainFile(info))
            sources.append({path, info.filePath(), false, {}});
        else if (info.exists() || info.isSymbolicLink())
            skipped << path;
    };

    const QString attachments = AttachmentsName();
    if (!options.condominio.isEmpty()) {
        // The name may come with or without its extension: "Rossi" and "Rossi.vlr" both lead to
        // "Rossi.vlr".
        const QString name = options.condominio.endsWith(QLatin1String(".vlr"), Qt::CaseInsensitive)
                                 ? options.condominio
                                 : options.condominio + QStringLiteral(".vlr");
        if (!ArchiveNames::List(folder).contains(name)) {
            error = QStringLiteral("Il condominio %1 non ha un archivio nella cartella %2.")
                        .arg(options.condominio, QDir::toNativeSeparators(folder));
            return false;
        }
        addArchive(name);
        try {
            for (const QString &file : AttachmentsOf(folder + name)) {
                if (QFileInfo::exists(folder + attachments + QLatin1Char('/') + file))
                    addIfPlain(attachments + QLatin1Char('/') + file);
            }
        } catch (const ArchiveError &e) {
            error = e.message();
            return false;
        }
        // The hand-over ends here, so the password store, the export files and the attachments of
        // other condominiums do not enter it.
        return true;
    }

    for (const QString &name : ArchiveNames::List(folder))
        addArchive(name);
    if (QFileInfo::exists(folder + StoreName()))
        addIfPlain(StoreName());
    QDir attachmentsDir(folder + attachments);
    if (attachmentsDir.exists()) {
        QStringList files;
        // System and Hidden make the iterator return pipes, broken links and hidden files too, so
        // that addIfPlain can copy them or name them as skipped.
        QDirIterator it(attachmentsDir.path(), QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            // The iterator descends into real folders by itself, so only their contents are listed
            // and an empty folder leaves no trace in the copy. A link to a folder is not followed;
            // it goes on to addIfPlain, which reports it.
            if (info.isDir() && !info.isSymbolicLink())
                continue;
            files << attachments + QLatin1Char('/') + attachmentsDir.relativeFilePath(info.filePath());
        }
        // The iterator promises no order; sorting gives the same sequence of entries for the same
        // files.
        files.sort();
        for (const QString &file : files)
            addIfPlain(file);
    }
    for (const QString &name : ExportNames())
        if (QFileInfo::exists(folder + name) || QFileInfo(folder + name).isSymbolicLink())
            addIfPlain(name);
    return true;
}

} // namespace

QString CopyFileName(const QDateTime &when)
{
    // "MM" is the month and "mm" the minutes: 5 March 2024 at 09:07 gives
    // Vellora-copia-2024-03-05-0907.zip. Copies made in the same minute share this name, which
    // MakeCopy resolves.
    return QStringLiteral("Vellora-copia-%1.zip").arg(when.toString(QStringLiteral("yyyy-MM-dd-HHmm")));
}

// ---------------------------------------------------------------------------

CopyResult MakeCopy(const CopyOptions &options, const Progress &progress)
{
    CopyResult result;
    QList<Source> sources;
    if (!Collect(options, sources, result.skipped, result.error))
        return result;
    // A file whose name no restore would accept (a character or a device
    // name Windows refuses, possible on Linux) is left out and named, so
    // that the copy of everything else is still made and can be restored.
    for (qsizetype i = sources.size() - 1; i >= 0; --i) {
        // Going backwards, a removal does not shift the sources still to be tested, and prepending
        // keeps the skipped names in their original order.
        if (!IsSafeEntryName(sources[i].path)) {
            result.skipped.prepend(sources[i].path);
            sources.remove(i);
        }
    }
    for (const auto &[path, file] : options.extraFiles) {
        QString why;
        // Unlike a file found in the folder, an extra file was asked for by the caller, so an
        // unacceptable name stops the copy instead of being skipped.
        if (!IsSafeEntryName(path, &why)) {
            result.error = QStringLiteral("Il file %1 non può entrare in una copia (%2).").arg(path, why);
            return result;
        }
        sources.append({path, file, false, {}});
    }

    QString destination = QDir(options.destination).absolutePath();
    if (!QFileInfo(destination).isDir()) {
        result.error = QStringLiteral("La cartella %1 non esiste.").arg(QDir::toNativeSeparators(destination));
        return result;
    }
    if (!destination.endsWith(QLatin1Char('/')))
        destination += QLatin1Char('/');
    const QDateTime when = options.when.isValid() ? options.when : QDateTime::currentDateTime();
    // Drops the four characters of ".zip", since FreeName receives the extension separately.
    const QString base = CopyFileName(when).chopped(4);
    // Two workstations may close the program at the same minute and copy into
    // one shared folder: the name is taken by creating its partial file,
    // which only one of them can do; at every moment the partial or the
    // final file exists, so the other one moves on to the next name.
    // The partial file is free again once its copy has taken the final
    // name: a name whose partial file could be made is checked once more,
    // and given up when its final file is there. While the partial file is
    // held no other copy can reach the final name.
    QString finalPath, partialPath;
    for (int attempt = 0;; ++attempt) {
        finalPath = destination + FreeName(destination, base, QStringLiteral(".zip"));
        partialPath = finalPath + QStringLiteral(".parziale");
        QFile reserve(partialPath);
        // NewOnly makes the opening fail if the file already exists, which is what turns creation
        // into a reservation.
        if (reserve.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (!QFileInfo::exists(finalPath) && !QFileInfo(finalPath).isSymbolicLink())
                break;
            reserve.close();
            reserve.remove();
            if (attempt < 9)
                continue;
        }
        // A failed creation with no partial file in sight is taken as the folder refusing the
        // write and ends the search at once; otherwise there are at most ten attempts, 0 to 9.
        if (attempt == 9 || !QFileInfo::exists(partialPath)) {
            result.error = QStringLiteral("Impossibile scrivere nella cartella %1: %2")
                               .arg(QDir::toNativeSeparators(options.destination), reserve.errorString());
            return result;
        }
    }

    qint64 total = 0;
    for (const Source &s : sources) {
        total += QFileInfo(s.file).size();
        for (const QString &j : s.journals)
            total += QFileInfo(Folder(options.programFolder) + j).size();
    }

    const QString folder = Folder(options.programFolder);
    {
        // Writing is the first half of the work, reading the copy back the second.
        ZipWriter zip(partialPath, [&progress, &total](qint64 done, qint64 all) {
            // The total is replaced by the one the writer reports, so the check below starts from
            // where writing stopped. The caller's progress may be empty and is tested here, as the
            // writer sees only this wrapper.
            total = all;
            return !progress || progress(done, all * 2);
        }, total);
        for (const Source &s : sources) {
            // The results of addFile are not examined below: failure and cancellation stay
            // recorded in the writer and stop the loop here.
            if (zip.failed() || zip.cancelled())
                break;
            if (!s.archive) {
                zip.addFile(s.path, s.file);
                ++result.files;
                continue;
            }
            try {
                TArchivio archivio;
                archivio.Apri(s.file, TArchivio::Modo::Lettura);
                if (!zip.begin(s.path, QFileInfo(s.file).lastModified()))
                    break;
                qint64 bytes = 0;
                const bool whole = archivio.CopiaSottoBlocco(
                    [&](const char *data, qint64 size) {
                        bytes += size;
                        return zip.write(data, size);
                    },
                    [&] {
                        // The journals are written under the archive's lock:
                        // copied under it too, they match the archive.
                        if (!zip.end())
                            return;
                        for (const QString &journal : s.journals) {
                            if (IsPlainFile(QFileInfo(folder + journal))) {
                                zip.addFile(journal, folder + journal);
                                ++result.files;
                            }
                        }
                    });
                if (!whole)
                    break;
                ++result.archives;
                ++result.files;
                // Counted from the bytes copied under the lock, not from a size read earlier; the
                // division drops a remainder shorter than a record.
                result.records += bytes / TScheda::Size;
            } catch (const ArchiveError &e) {
                zip.fail(QStringLiteral("Impossibile copiare l'archivio %1: %2").arg(s.path, e.message()));
            }
        }
        if (zip.cancelled()) {
            result.cancelled = true;
            result.error = QStringLiteral("Copia di sicurezza annullata: non è stato scritto nulla.");
            return result;
        }
        Manifest manifest;
        manifest.version = QStringLiteral(VELLORA_VERSION_VALUE);
        manifest.date = when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        manifest.workstation = QSysInfo::machineHostName();
        manifest.condominio = options.condominio;
        // Taken before the manifest's own entry begins, so the manifest does not list itself.
        manifest.entries = zip.entries();
        const QByteArray manifestText = ManifestText(manifest);
        if (!zip.failed() && zip.begin(ManifestName(), when) && zip.write(manifestText.constData(), manifestText.size()))
            zip.end();
        // The zip's directory is written on closing, so the final name is given only after close()
        // succeeds.
        if (!zip.close() || zip.failed()) {
            result.error = QStringLiteral("La copia di sicurezza non è stata scritta in %1: %2")
                               .arg(QDir::toNativeSeparators(options.destination), zip.error());
            return result;
        }
        if (!QDir().rename(partialPath, finalPath)) {
            result.error = QStringLiteral("Impossibile dare alla copia il nome %1.").arg(QDir::toNativeSeparators(finalPath));
            return result;
        }
        // Once renamed, the partial name is free and another workstation may create it; without
        // this call the destructor could delete that file.
        zip.keep();
    }

    bool cancelled = false;
    const Verification check = Verify(finalPath, [&](qint64 done, qint64 all) {
        // Scales the check onto the second half. With a total of 1000 and 600 of 1200 bytes
        // checked, it reports 1000 + 500 of 2000. qMax avoids a division by zero.
        cancelled = progress && !progress(total + done * total / qMax<qint64>(all, 1), total * 2);
        return !cancelled;
    });
    // Tested before the verdict, because an interrupted check says nothing about the copy. The
    // writer has already let go of the file, so it is removed here by its final name.
    if (cancelled) {
        QFile::remove(finalPath);
        result.cancelled = true;
        result.error = QStringLiteral("Copia di sicurezza annullata: non è stato scritto nulla.");
        return result;
    }
    if (!check.ok()) {
        QFile::remove(finalPath);
        result.error = QStringLiteral("La copia scritta in %1 non si rilegge uguale all'originale (%2): è stata tolta. "
                                      "Controllate il supporto e riprovate.")
                           .arg(QDir::toNativeSeparators(options.destination),
                                check.readable ? ProblemText(check.problems.first()) : check.error);
        return result;
    }
    result.ok = true;
    result.zipPath = finalPath;
    return result;
}

} // namespace Backup
