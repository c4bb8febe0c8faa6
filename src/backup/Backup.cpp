/*
 * Makes, verifies and restores zip copies of the program folder. MakeCopy collects the sources,
 * writes them through ZipWriter into a partial file, adds a manifest of SHA-256 sums as the last
 * entry, renames the file and reads it back with Verify. Restore begins with Verify too, extracts
 * the selection into a temporary folder while hashing again, and then swaps files by renames that
 * can be undone. ManifestText and ParseManifest must stay in step, and IsSafeEntryName rules the
 * names on both the writing and the reading side. A progress callback that returns false cancels
 * the work.
 */
#include "backup/Backup.h"

#include "access/PasswordStore.h"
#include "archives/ArchiveNames.h"
#include "backup/ZipIo.h"
#include "BuildSettings.h"
#include "base/FileNames.h"
#include "editor/Attachments.h"
#include "output/ExportTables.h"
#include "storage/BatchJournal.h"
#include "storage/TArchivio.h"
#include "storage/TScheda.h"
#include "storage/TextRules.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <memory>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace Backup {

namespace {

constexpr qint64 kChunk = 256 * 1024;
// The manifest is held in memory whole, so Verify applies this limit to the declared size and
// again to the bytes that really arrive.
constexpr qint64 kMaxManifest = 64 * 1024 * 1024;
// ParseManifest compares the first line with this text exactly; a changed title would make
// existing copies unreadable.
const char kTitle[] = "Vellora - copia di sicurezza";

// Absolute and ending in a slash, which lets the other functions join paths with a plain +. The
// root folder already ends in one and gets no second.
QString Folder(const QString &programFolder)
{
    QString folder = QDir(programFolder).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString StoreName() { return QFileInfo(PasswordStore::Path()).fileName(); }
QString AttachmentsName() { return QDir(Attachments::Folder()).dirName(); }

// For "Rossi.vlr" this gives "Rossi.vlr.storico". Like LottoOf, it is used with bare names, and
// the caller puts the folder in front.
QString StoricoOf(const QString &archive) { return archive + QStringLiteral(".storico"); }
QString LottoOf(const QString &archive) { return QFileInfo(BatchJournal::PathFor(archive)).fileName(); }

// The export files the program writes into its folder: both tables, as the
// export windows write them and as workbooks.
QStringList ExportNames()
{
    QStringList names;
    for (const ExportTables::Table *table : {&ExportTables::Registro(), &ExportTables::Anagrafica()}) {
        names << table->fileName;
        QString xlsx = table->fileName;
        // Adding one letter turns ".xls" into ".xlsx"; a table name with another ending gets no
        // second name.
        if (xlsx.endsWith(QLatin1String(".xls")))
            names << xlsx + QLatin1Char('x');
    }
    return names;
}

// A Windows shortcut (.lnk) is a plain file here; a symbolic link is not.
bool IsPlainFile(const QFileInfo &info) { return info.isFile() && !info.isSymbolicLink(); }

// Pushes what the system holds for this file out to the disk. Data still buffered in the QFile are
// not covered, so Restore calls flush() first.
bool Sync(QFile &file)
{
#ifdef _WIN32
    return _commit(file.handle()) == 0; // FlushFileBuffers on the file's handle
#else
    return ::fsync(file.handle()) == 0;
#endif
}

QString ZipError(const ZipIo &io, const QString &what)
{
    return io.errorString().isEmpty() ? what : what + QStringLiteral(": ") + io.errorString();
}

// A file of the copy: its path inside the zip and where it is read from.
struct Source {
    QString path;
    QString file;
    bool archive = false;
    QStringList journals; // of an archive: its journals' names, copied under its lock
};

// Writes the entries of one zip, hashing what goes in.
class ZipWriter
{
public:
    // minizip hands the address of m_path to the functions of m_io, so both must live as long as
    // m_zip. The destructor closes the zip before the members go. A failed open is kept as an
    // error, to be asked for with failed().
    ZipWriter(const QString &path, const Progress &progress, qint64 total)
        : m_path(path), m_progress(progress), m_total(total)
    {
        m_zip = zipOpen2_64(&m_path, APPEND_STATUS_CREATE, nullptr, m_io.functions());
        if (!m_zip)
            fail(QStringLiteral("Impossibile creare il file %1").arg(QDir::toNativeSeparators(path)));
    }
    // Unless keep() was called the file is removed, so each early return of MakeCopy leaves no
    // partial file behind.
    ~ZipWriter() { abandon(); }

    bool failed() const { return !m_error.isEmpty(); }
    bool cancelled() const { return m_cancelled; }
    QString error() const { return m_error; }
    const QList<ManifestEntry> &entries() const { return m_entries; }

    // Opens a new entry and resets the running size and hash. A zip takes one open entry at a
    // time, so end() has to come before the next begin().
    bool begin(const QString &name, const QDateTime &modified)
    {
        if (failed() || m_cancelled)
            return false;
        zip_fileinfo info = {};
        // Dates in a zip start at 1980; an earlier or invalid time is stored as 1 January 1980,
        // midnight.
        const QDateTime t = modified.isValid() && modified.date().year() >= 1980 ? modified
                                                                                  : QDateTime(QDate(1980, 1, 1), QTime(0, 0));
        info.tmz_date.tm_sec = uInt(t.time().second());
        info.tmz_date.tm_min = uInt(t.time().minute());
        info.tmz_date.tm_hour = uInt(t.time().hour());
        info.tmz_date.tm_mday = uInt(t.date().day());
        // minizip counts months from 0, so December goes in as 11; EntryTime adds the 1 back.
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
        m_name = name;
        m_size = 0;
        m_hash.reset();
        return true;
    }

    // Compresses and hashes the same bytes, so the sum in the manifest describes the uncompressed
    // content. False means either an error or a cancellation; failed() and cancelled() tell which.
    bool write(const char *data, qint64 size)
    {
        if (failed())
            return false;
        while (size > 0) {
            // minizip takes an unsigned length, so larger blocks are cut: 600 KiB go in as 256,
            // 256 and 88 KiB.
            const unsigned n = unsigned(qMin<qint64>(size, kChunk));
            if (zipWriteInFileInZip(m_zip, data, n) != ZIP_OK)
                return fail(ZipError(m_io, QStringLiteral("Impossibile scrivere nella copia")));
            m_hash.addData(QByteArrayView(data, n));
            m_size += n;
            m_done += n;
            data += n;
            size -= n;
        }
        // A file may have grown since the sizes were added up; the total reported is therefore
        // raised to at least what is done.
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
        // Noted after the entry has closed without error, so the manifest lists just entries that
        // were written to their end.
        m_entries.append({m_hash.result().toHex(), m_size, m_name});
        return !m_cancelled;
    }

    // Copies a file whole into a new entry.
    bool addFile(const QString &name, const QString &file)
    {
        QFile in(file);
        // Opened before begin(), so that a file that cannot be read does not start an entry.
        if (!in.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("Impossibile leggere %1: %2").arg(QDir::toNativeSeparators(file), in.errorString()));
        if (!begin(name, QFileInfo(file).lastModified()))
            return false;
        QByteArray buffer(kChunk, Qt::Uninitialized);
        for (;;) {
            const qint64 n = in.read(buffer.data(), buffer.size());
            if (n < 0)
                return fail(QStringLiteral("Impossibile leggere %1: %2").arg(QDir::toNativeSeparators(file), in.errorString()));
            // An empty file ends here at once and becomes an entry of size 0 with the hash of no
            // data.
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
        // Cleared before the result is looked at, so that abandon() does not close the same handle
        // again after a failure.
        m_zip = nullptr;
        if (rc != ZIP_OK)
            return fail(ZipError(m_io, QStringLiteral("Impossibile completare la copia")));
        return true;
    }

    // Closes what is open and removes the file.
    void abandon()
    {
        if (m_zip) {
            // zipClose also ends an entry that a cancellation or an error left open.
            zipClose(m_zip, nullptr);
            m_zip = nullptr;
        }
        if (!m_closedWell)
            QFile::remove(m_path);
    }
    // To be called after the partial file has been renamed; from then on the destructor leaves the
    // disk alone.
    void keep() { m_closedWell = true; }

    bool fail(const QString &error)
    {
        // The first error is kept, since later ones are mostly its consequences. The result is
        // false so that callers can return it directly.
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
    bool m_closedWell = false;
    QString m_error;
    QString m_name;
    qint64 m_size = 0;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    QList<ManifestEntry> m_entries;
};

// Reads the archive record by record and gathers the file names of the three attachment fields,
// each name once. An ArchiveError passes through to Collect, which turns it into its error text.
QStringList AttachmentsOf(const QString &archivePath)
{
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
    const QString folder = Folder(options.programFolder);
    if (!QFileInfo(folder).isDir()) {
        error = QStringLiteral("La cartella %1 non esiste.").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // Journals are noted with their archive and not added as sources of their own, because
    // MakeCopy has to copy them while the archive is locked.
    auto addArchive = [&](const QString &name) {
        Source s{name, folder + name, true, {}};
        for (const QString &journal : {StoricoOf(name), LottoOf(name)})
            if (QFileInfo::exists(folder + journal))
                s.journals << journal;
        sources.append(s);
    };
    // Links, folders and other things that are no plain file are reported in 'skipped'; a path
    // where nothing lies is passed over without a word.
    auto addIfPlain = [&](const QString &path) {
        const QFileInfo info(folder + path);
        if (IsPlainFile(info))
            sources.append({path, info.filePath(), false, {}});
        else if (info.exists() || info.isSymbolicLink())
            skipped << path;
    };

    const QString attachments = AttachmentsName();
    if (!options.condominio.isEmpty()) {
        // "Rossi" becomes "Rossi.vlr", while a name that already has the extension, in whatever
        // case, stays as it is. The result must then match a listed archive exactly.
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
            // A copy of one condominium takes the attachments its records name, and neither the
            // password store nor the export files. A named attachment that no longer exists does
            // not stop the copy.
            for (const QString &file : AttachmentsOf(folder + name)) {
                if (QFileInfo::exists(folder + attachments + QLatin1Char('/') + file))
                    addIfPlain(attachments + QLatin1Char('/') + file);
            }
        } catch (const ArchiveError &e) {
            error = e.message();
            return false;
        }
        return true;
    }

    for (const QString &name : ArchiveNames::List(folder))
        addArchive(name);
    if (QFileInfo::exists(folder + StoreName()))
        addIfPlain(StoreName());
    QDir attachmentsDir(folder + attachments);
    if (attachmentsDir.exists()) {
        QStringList files;
        // Hidden and System bring in hidden files and links whose target is gone, so that those
        // links can be named as skipped instead of vanishing silently.
        QDirIterator it(attachmentsDir.path(), QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            // Plain folders are left out, so an empty one does not enter the copy. A link to a
            // folder goes on to addIfPlain, which reports it.
            if (info.isDir() && !info.isSymbolicLink())
                continue;
            files << attachments + QLatin1Char('/') + attachmentsDir.relativeFilePath(info.filePath());
        }
        // Gives the entries an order that does not depend on the file system.
        files.sort();
        for (const QString &file : files)
            addIfPlain(file);
    }
    for (const QString &name : ExportNames())
        if (QFileInfo::exists(folder + name) || QFileInfo(folder + name).isSymbolicLink())
            addIfPlain(name);
    return true;
}

// Tries the base name, then "-2", "-3" and so on. A name also counts as taken while its
// ".parziale" exists, since another copy may be in progress under it. The answer holds just for
// this moment, so MakeCopy still has to reserve the name.
QString FreeName(const QString &folder, const QString &base, const QString &extension)
{
    QString name = base + extension;
    for (int n = 2; QFileInfo::exists(folder + name) || QFileInfo::exists(folder + name + QStringLiteral(".parziale"))
                    || QFileInfo(folder + name).isSymbolicLink();
         ++n)
        name = base + QStringLiteral("-%1").arg(n) + extension;
    return name;
}

} // namespace

QString ManifestName() { return QStringLiteral("MANIFEST.txt"); }

// ---------------------------------------------------------------------------

QByteArray ManifestText(const Manifest &manifest)
{
    // Builds a title, "key: value" lines, one empty line that ends the header, and then a line per
    // file with sum, size and path, two spaces apart. The Condominio line appears just in a copy
    // of a single condominium.
    QByteArray text;
    text += kTitle;
    text += '\n';
    text += "Versione: " + manifest.version.toUtf8() + '\n';
    text += "Data: " + manifest.date.toUtf8() + '\n';
    text += "Postazione: " + manifest.workstation.toUtf8() + '\n';
    if (!manifest.condominio.isEmpty())
        text += "Condominio: " + manifest.condominio.toUtf8() + '\n';
    text += '\n';
    // The path comes last because it may contain spaces; the parser takes the rest of the line for
    // it.
    for (const ManifestEntry &e : manifest.entries)
        text += e.sha256 + "  " + QByteArray::number(e.size) + "  " + e.path.toUtf8() + '\n';
    return text;
}

// Reads what ManifestText writes. On failure 'manifest' may be partly filled, so the result has to
// be checked before it is used.
bool ParseManifest(const QByteArray &text, Manifest &manifest, QString &error)
{
    manifest = Manifest();
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.first() != kTitle) {
        error = QStringLiteral("il file MANIFEST.txt non è l'elenco di una copia di Vellora");
        return false;
    }
    // At most 18 digits keep the size within qint64, so toLongLong cannot overflow. The hash must
    // be in lower case, as toHex() writes it.
    static const QRegularExpression entry(QStringLiteral("^([0-9a-f]{64})  ([0-9]{1,18})  (.+)$"));
    bool header = true;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]);
        if (header) {
            if (line.isEmpty()) {
                header = false;
                continue;
            }
            // The first colon followed by a space separates key and value, so the colons in a time
            // like 10:15:00 do no harm. Unknown keys are ignored, which leaves room for further
            // header lines.
            const qsizetype colon = line.indexOf(QStringLiteral(": "));
            const QString key = line.left(colon), value = colon < 0 ? QString() : line.mid(colon + 2);
            if (key == QLatin1String("Versione"))
                manifest.version = value;
            else if (key == QLatin1String("Data"))
                manifest.date = value;
            else if (key == QLatin1String("Postazione"))
                manifest.workstation = value;
            else if (key == QLatin1String("Condominio"))
                manifest.condominio = value;
            continue;
        }
        // The final line break leaves an empty last piece after the split. An empty line elsewhere
        // in the list is an error.
        if (line.isEmpty() && i == lines.size() - 1)
            break;
        const QRegularExpressionMatch m = entry.match(line);
        if (!m.hasMatch()) {
            error = QStringLiteral("la riga %1 del file MANIFEST.txt non si legge").arg(i + 1);
            return false;
        }
        manifest.entries.append({m.captured(1).toLatin1(), m.captured(2).toLongLong(), m.captured(3)});
    }
    // The empty line never came, so the text ended inside the header.
    if (header) {
        error = QStringLiteral("il file MANIFEST.txt è incompleto");
        return false;
    }
    return true;
}

// Accepts relative paths with forward slashes whose parts can all be file names on Windows, on
// whatever system this runs. 'why' may be null when the reason is of no interest.
bool IsSafeEntryName(const QString &name, QString *why)
{
    auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (name.isEmpty())
        return refuse(QStringLiteral("nome vuoto"));
    // The second character catches drive names such as "C:file", which contain no slash at the
    // start.
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))
        || (name.size() >= 2 && name[1] == QLatin1Char(':')))
        return refuse(QStringLiteral("percorso assoluto"));
    if (name.contains(QLatin1Char('\\')))
        return refuse(QStringLiteral("barra rovesciata nel nome"));
    // A double slash or one at the end yields an empty part and is refused below; Verify therefore
    // cuts the final slash from folder entries first.
    for (const QString &part : name.split(QLatin1Char('/'))) {
        if (part == QLatin1String(".."))
            return refuse(QStringLiteral("porta fuori dalla cartella (..)"));
        if (part.isEmpty() || part == QLatin1String("."))
            return refuse(QStringLiteral("parte vuota nel percorso"));
        for (const QChar c : part)
            if (FileNames::IsForbiddenCharacter(c))
                return refuse(QStringLiteral("carattere non ammesso nel nome"));
        if (FileNames::IsDeviceName(part))
            return refuse(QStringLiteral("nome di dispositivo di Windows"));
        // Windows drops blanks and dots at the end of a name, so the file would land under a
        // different name from the one checked.
        if (part.endsWith(QLatin1Char(' ')) || part.endsWith(QLatin1Char('.')))
            return refuse(QStringLiteral("nome che termina con uno spazio o un punto"));
    }
    return true;
}

QString CopyFileName(const QDateTime &when)
{
    // For 3 May 2024, 10:15, this gives "Vellora-copia-2024-05-03-1015.zip". AutoCopy recognises
    // and sorts copies by this exact form, so both have to change together.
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
        // Walking backwards keeps the indexes still to come valid after a removal, and prepending
        // restores the original order among the skipped names.
        if (!IsSafeEntryName(sources[i].path)) {
            result.skipped.prepend(sources[i].path);
            sources.remove(i);
        }
    }
    for (const auto &[path, file] : options.extraFiles) {
        QString why;
        // An extra file was asked for by the caller, so a name that cannot be accepted ends the
        // copy instead of being skipped.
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
    // Drops ".zip", so that FreeName can put a number before the extension.
    const QString base = CopyFileName(when).chopped(4);
    // Two workstations may close the program at the same minute and copy into
    // one shared folder: the name is taken by creating its partial file,
    // which only one of them can do; at every moment the partial or the
    // final file exists, so the other one moves on to the next name.
    QString finalPath, partialPath;
    for (int attempt = 0;; ++attempt) {
        finalPath = destination + FreeName(destination, base, QStringLiteral(".zip"));
        partialPath = finalPath + QStringLiteral(".parziale");
        QFile reserve(partialPath);
        if (reserve.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        // Another round makes sense just when the partial file exists, meaning that somebody else
        // took the name. If it does not exist the folder cannot be written to; after the tenth try
        // the loop gives up as well.
        if (attempt == 9 || !QFileInfo::exists(partialPath)) {
            result.error = QStringLiteral("Impossibile scrivere nella cartella %1: %2")
                               .arg(QDir::toNativeSeparators(options.destination), reserve.errorString());
            return result;
        }
    }

    // Measured in advance for the progress display; files may still change before they are copied.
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
            // Keeps the corrected total for the second half. With 100 MB in all, 50 MB written are
            // reported as 50 of 200, a quarter of the work.
            total = all;
            return !progress || progress(done, all * 2);
        }, total);
        for (const Source &s : sources) {
            if (zip.failed() || zip.cancelled())
                break;
            if (!s.archive) {
                zip.addFile(s.path, s.file);
                ++result.files;
                continue;
            }
            try {
                TArchivio archivio;
                // An archive is read through TArchivio and not with addFile, because its content
                // and its journals have to be taken under one lock.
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
                        // The archive's entry has been ended just before, which is necessary
                        // because each journal opens an entry of its own in the same zip.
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
                // Records have a fixed length, so the bytes copied give their number.
                result.records += bytes / TScheda::Size;
            } catch (const ArchiveError &e) {
                zip.fail(QStringLiteral("Impossibile copiare l'archivio %1: %2").arg(s.path, e.message()));
            }
        }
        // Tested before the manifest is written. Returning from here destroys the ZipWriter, which
        // removes the partial file.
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
        // Taken before the manifest becomes an entry itself, so it does not list itself. It comes
        // last because the sums are known once everything else has been written.
        manifest.entries = zip.entries();
        const QByteArray manifestText = ManifestText(manifest);
        if (!zip.failed() && zip.begin(ManifestName(), when) && zip.write(manifestText.constData(), manifestText.size()))
            zip.end();
        if (!zip.close() || zip.failed()) {
            result.error = QStringLiteral("La copia di sicurezza non è stata scritta in %1: %2")
                               .arg(QDir::toNativeSeparators(options.destination), zip.error());
            return result;
        }
        // The final name appears when the zip is complete and closed, so a reader of the folder
        // does not meet a half-written copy under it.
        if (!QDir().rename(partialPath, finalPath)) {
            result.error = QStringLiteral("Impossibile dare alla copia il nome %1.").arg(QDir::toNativeSeparators(finalPath));
            return result;
        }
        // Must follow the rename: before it, the file at the partial path is still to be removed
        // on failure.
        zip.keep();
    }

    bool cancelled = false;
    const Verification check = Verify(finalPath, [&](qint64 done, qint64 all) {
        // Maps the reading onto the second half: with a total of 200, 50 of 100 read gives 300 of
        // 400. The lower limit of 1 avoids a division by zero.
        cancelled = progress && !progress(total + done * total / qMax<qint64>(all, 1), total * 2);
        return !cancelled;
    });
    // Kept apart from a failed check, because Verify reports a cancelled run as unreadable. The
    // file already has its final name here and must be removed explicitly.
    if (cancelled) {
        QFile::remove(finalPath);
        result.cancelled = true;
        result.error = QStringLiteral("Copia di sicurezza annullata: non è stato scritto nulla.");
        return result;
    }
    if (!check.ok()) {
        QFile::remove(finalPath);
        // An unreadable copy brings its own error text; a readable one has at least one problem,
        // of which the first is named.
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

// ---------------------------------------------------------------------------

QString ProblemText(const Problem &problem)
{
    QString word;
    switch (problem.kind) {
    case ProblemKind::Missing: word = QStringLiteral("mancante"); break;
    case ProblemKind::Changed: word = QStringLiteral("modificato"); break;
    case ProblemKind::Extra: word = QStringLiteral("in più"); break;
    case ProblemKind::Unsafe: word = QStringLiteral("non ammesso"); break;
    }
    // Gives lines like "modificato: Rossi.vlr (contenuto diverso)"; the brackets are left out when
    // there is no detail.
    QString line = word + QStringLiteral(": ") + problem.path;
    if (!problem.detail.isEmpty())
        line += QStringLiteral(" (") + problem.detail + QLatin1Char(')');
    return line;
}

namespace {

struct ZipReader {
    ZipIo io;
    QString path;
    unzFile zip = nullptr;
    // minizip receives the address of this object's own 'path', not of the parameter, which may
    // not last. A file that does not open leaves 'zip' null, and ListEntries reports it.
    explicit ZipReader(const QString &p) : path(p) { zip = unzOpen2_64(&path, io.functions()); }
    ~ZipReader()
    {
        if (zip)
            unzClose(zip);
    }
};

struct RawEntry {
    QString name;
    // The remembered position leads straight back to the entry, without a search by name.
    unz64_file_pos pos;
    unz_file_info64 info;
};

QDateTime EntryTime(const unz_file_info64 &info)
{
    // The month is counted from 0 in the zip structure and from 1 in QDate: 11 becomes December.
    const tm_unz &t = info.tmu_date;
    return QDateTime(QDate(int(t.tm_year), int(t.tm_mon) + 1, int(t.tm_mday)),
                     QTime(int(t.tm_hour), int(t.tm_min), int(t.tm_sec)));
}

// Reads the current entry whole, feeding 'sink'; false with the reason when
// it cannot be read or its data do not match its check sum.
bool ReadEntry(ZipReader &r, const std::function<bool(const char *, qint64)> &sink, QString &why)
{
    // Reads the entry on which the zip currently stands, so callers move there with
    // unzGoToFilePos64 first.
    if (unzOpenCurrentFile(r.zip) != UNZ_OK) {
        why = QStringLiteral("non si apre");
        return false;
    }
    QByteArray buffer(kChunk, Qt::Uninitialized);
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
            // An empty reason means that the sink stopped the reading; the caller knows why, for
            // instance because of a cancellation.
            why = QString();
            return false;
        }
    }
    // minizip compares the check sum when an entry read to its end is closed, so data can arrive
    // without error and still be refused here.
    if (unzCloseCurrentFile(r.zip) != UNZ_OK) {
        why = QStringLiteral("dati danneggiati");
        return false;
    }
    return true;
}

// Collects names, positions and attributes from the index of the zip without unpacking anything.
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
        // The first call fetches the length of the name, the second one the name itself into a
        // buffer of that length plus the final zero.
        if (unzGetCurrentFileInfo64(r.zip, &e.info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            error = QStringLiteral("l'indice del file zip è danneggiato");
            return false;
        }
        QByteArray name(qsizetype(e.info.size_filename) + 1, '\0');
        unzGetCurrentFileInfo64(r.zip, &e.info, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0);
        name.truncate(qsizetype(e.info.size_filename));
        e.name = QString::fromUtf8(name);
        // A zero byte inside a name would end it early for C functions. The backslash put in front
        // makes IsSafeEntryName refuse it.
        if (name.contains('\0'))
            e.name = QStringLiteral("\\0") + e.name; // never a safe name
        unzGetFilePos64(r.zip, &e.pos);
        entries.append(e);
        rc = unzGoToNextFile(r.zip);
    }
    // The normal end of the list has its own code; another one means that the index broke off.
    if (rc != UNZ_END_OF_LIST_OF_FILE) {
        error = QStringLiteral("l'indice del file zip è danneggiato");
        return false;
    }
    return true;
}

bool IsLinkOrSpecial(const unz_file_info64 &info)
{
    // Made on Unix: the high half of the external attributes is the mode.
    if ((info.version >> 8) == 3) {
        // The mask keeps the file type. Regular files (0100000), folders (0040000) and entries
        // without a type pass; a symbolic link (0120000) or a device does not.
        const uLong type = (info.external_fa >> 16) & 0170000;
        return type != 0 && type != 0100000 && type != 0040000;
    }
    // Made on Windows: a reparse point (a link or a junction).
    return (info.external_fa & 0x400) != 0;
}

// The key under which paths are compared as one file. Both sides of a comparison must go through
// it, as in the duplicate and missing checks of Verify.
QString Folded(const QString &path) { return TextRules::UpperAZ(path); }

} // namespace

// Compares the zip with its own manifest in both directions and collects the problems instead of
// stopping at the first. If there is no usable manifest, or the run is cancelled, 'readable' is
// false and 'error' says why; otherwise the findings are in 'problems'.
Verification Verify(const QString &zipPath, const Progress &progress)
{
    Verification v;
    ZipReader r(zipPath);
    QList<RawEntry> raw;
    QString error;
    if (!ListEntries(r, raw, error)) {
        v.error = QStringLiteral("%1 non si legge come copia di sicurezza: %2").arg(QDir::toNativeSeparators(zipPath), error);
        return v;
    }

    // The manifest first: everything else is checked against it.
    int manifestAt = -1, manifests = 0;
    // Goes through all entries to count the manifests: with two of them the last is read, and the
    // duplicate is reported below.
    for (int i = 0; i < raw.size(); ++i)
        if (raw[i].name == ManifestName()) {
            manifestAt = i;
            ++manifests;
        }
    if (manifestAt < 0) {
        v.error = QStringLiteral("%1 non è una copia di sicurezza di Vellora: manca il file MANIFEST.txt.")
                      .arg(QDir::toNativeSeparators(zipPath));
        return v;
    }
    // The size declared in the index is tested before unpacking. It need not be true, so the sink
    // below counts the real bytes as well.
    if (raw[manifestAt].info.uncompressed_size > quint64(kMaxManifest)) {
        v.error = QStringLiteral("%1 non si legge come copia di sicurezza: il file MANIFEST.txt è troppo grande.")
                      .arg(QDir::toNativeSeparators(zipPath));
        return v;
    }
    QByteArray manifestText;
    QString why;
    unzGoToFilePos64(r.zip, &raw[manifestAt].pos);
    if (!ReadEntry(r, [&](const char *d, qint64 n) {
            manifestText.append(d, n);
            return manifestText.size() <= kMaxManifest;
        }, why)
        || !ParseManifest(manifestText, v.manifest, why)) {
        v.error = QStringLiteral("%1 non si legge come copia di sicurezza: %2")
                      .arg(QDir::toNativeSeparators(zipPath), why.isEmpty() ? QStringLiteral("MANIFEST.txt danneggiato") : why);
        return v;
    }
    // From here on a finding is a problem of a readable copy and no longer a reason to give up.
    v.readable = true;
    if (manifests > 1)
        v.problems.append({ProblemKind::Unsafe, ManifestName(), QStringLiteral("presente più volte")});

    // Holds pointers into v.manifest.entries, which must therefore not be changed while this table
    // is in use.
    QHash<QString, const ManifestEntry *> listed;
    // Finds paths that differ as written but fold to the same name, which could not both be
    // restored on a system that treats them as one.
    QSet<QString> listedFolded;
    for (const ManifestEntry &m : v.manifest.entries) {
        QString reason;
        if (!IsSafeEntryName(m.path, &reason))
            v.problems.append({ProblemKind::Unsafe, m.path, reason});
        else if (listedFolded.contains(Folded(m.path)))
            v.problems.append({ProblemKind::Unsafe, m.path, QStringLiteral("elencato più volte")});
        listed.insert(m.path, &m);
        listedFolded.insert(Folded(m.path));
    }

    // A name refused in the manifest is not named once more for its entry.
    auto add = [&v](const Problem &p) {
        for (const Problem &q : v.problems)
            if (q.kind == p.kind && q.path == p.path)
                return;
        v.problems.append(p);
    };
    qint64 total = 0, done = 0;
    for (const RawEntry &e : raw)
        total += qint64(e.info.uncompressed_size);
    QSet<QString> seen;
    for (int i = 0; i < raw.size(); ++i) {
        const RawEntry &e = raw[i];
        if (i == manifestAt)
            continue;
        QString reason;
        // Folder entries end in a slash, which would count as an empty part in the name check, so
        // it is cut off first.
        const bool folder = e.name.endsWith(QLatin1Char('/'));
        const QString name = folder ? e.name.chopped(1) : e.name;
        if (e.name == ManifestName())
            continue; // already named above
        if (!IsSafeEntryName(name, &reason)) {
            add({ProblemKind::Unsafe, e.name, reason});
            continue;
        }
        if (IsLinkOrSpecial(e.info)) {
            add({ProblemKind::Unsafe, e.name, QStringLiteral("collegamento o file speciale")});
            continue;
        }
        // Bit 0 of the flags marks an encrypted entry.
        if (e.info.flag & 1) {
            add({ProblemKind::Unsafe, e.name, QStringLiteral("cifrato")});
            continue;
        }
        if (folder)
            continue; // a folder entry brings nothing but the folder
        if (seen.contains(Folded(name))) {
            add({ProblemKind::Unsafe, e.name, QStringLiteral("presente più volte")});
            continue;
        }
        // Noted before the content is checked, so that a damaged entry is reported as changed and
        // not as missing too.
        seen.insert(Folded(name));
        // Looked up by the exact spelling: an entry written differently from its line in the
        // manifest is reported as extra.
        const ManifestEntry *m = listed.value(name);
        if (!m) {
            add({ProblemKind::Extra, e.name, QString()});
            continue;
        }
        unzGoToFilePos64(r.zip, const_cast<unz64_file_pos *>(&e.pos));
        QCryptographicHash hash(QCryptographicHash::Sha256);
        qint64 size = 0;
        bool cancelled = false;
        const bool read = ReadEntry(r, [&](const char *d, qint64 n) {
            hash.addData(QByteArrayView(d, n));
            size += n;
            done += n;
            if (progress && !progress(done, qMax(total, done))) {
                cancelled = true;
                return false;
            }
            return true;
        }, reason);
        if (cancelled) {
            v.readable = false;
            // Restore compares this text to recognise a cancellation, so both places must keep the
            // same wording.
            v.error = QStringLiteral("Verifica annullata.");
            return v;
        }
        // From the most basic finding to the finest: unreadable, wrong length, other content. Just
        // the first that applies is reported.
        if (!read)
            add({ProblemKind::Changed, name, reason});
        else if (size != m->size)
            add({ProblemKind::Changed, name, QStringLiteral("dimensione %1 invece di %2").arg(size).arg(m->size)});
        else if (hash.result().toHex() != m->sha256)
            add({ProblemKind::Changed, name, QStringLiteral("contenuto diverso")});
        // Damaged entries are listed as well, so the presence of an entry here does not mean that
        // it matched.
        v.entries.append({name, size, EntryTime(e.info)});
    }
    // Names what the manifest lists and the zip does not bring. A path that already has a problem,
    // such as an entry refused as a link, is not reported a second time.
    for (const ManifestEntry &m : v.manifest.entries)
        if (!seen.contains(Folded(m.path)) && IsSafeEntryName(m.path)
            && std::none_of(v.problems.cbegin(), v.problems.cend(), [&m](const Problem &p) { return p.path == m.path; }))
            v.problems.append({ProblemKind::Missing, m.path, QString()});
    return v;
}

// ---------------------------------------------------------------------------

QList<ArchiveInCopy> Archives(const Verification &copy, const QString &programFolder)
{
    QList<ArchiveInCopy> list;
    const QString folder = Folder(programFolder);
    for (const Entry &e : copy.entries) {
        // Archives lie directly in the folder, so a ".vlr" file inside a subfolder, for instance
        // an attachment, is not taken for one.
        if (e.path.contains(QLatin1Char('/')) || !e.path.endsWith(QLatin1String(".vlr"), Qt::CaseInsensitive))
            continue;
        ArchiveInCopy a;
        a.name = e.path;
        // A whole division: bytes beyond the last complete record do not count.
        a.records = e.size / TScheda::Size;
        a.modified = e.modified;
        // The present file is looked up by name so that its records and date can be set against
        // those in the copy.
        const QFileInfo present(folder + e.path);
        if (present.exists()) {
            a.present = true;
            a.presentRecords = present.size() / TScheda::Size;
            a.presentModified = present.lastModified();
        }
        list.append(a);
    }
    std::sort(list.begin(), list.end(), [](const ArchiveInCopy &a, const ArchiveInCopy &b) {
        return TextRules::CompareListOrder(a.name, b.name) < 0;
    });
    return list;
}

// Turns the archives asked for into the paths to restore. An empty 'only' means the whole copy;
// otherwise each archive brings its two journals, where the copy has them, but no attachments.
QStringList Selection(const Verification &copy, const QStringList &only, QString *error)
{
    QStringList paths;
    if (only.isEmpty()) {
        for (const Entry &e : copy.entries)
            paths << e.path;
        return paths;
    }
    for (const QString &wanted : only) {
        QString archive;
        for (const Entry &e : copy.entries)
            if (!e.path.contains(QLatin1Char('/')) && Folded(e.path) == Folded(wanted)
                && e.path.endsWith(QLatin1String(".vlr"), Qt::CaseInsensitive))
                archive = e.path;
        // One unknown name empties the whole result, so a restore does not go ahead with part of
        // what was asked.
        if (archive.isEmpty()) {
            if (error)
                *error = QStringLiteral("La copia non contiene l'archivio %1.").arg(wanted);
            return {};
        }
        // The test for paths already present matters when the same archive is asked for twice.
        for (const Entry &e : copy.entries)
            if (e.path == archive || e.path == StoricoOf(archive) || e.path == LottoOf(archive))
                if (!paths.contains(e.path))
                    paths << e.path;
    }
    return paths;
}

QStringList WouldReplace(const QStringList &paths, const QString &programFolder)
{
    const QString folder = Folder(programFolder);
    QStringList present;
    for (const QString &p : paths) {
        const QFileInfo info(folder + p);
        // exists() is false for a link whose target is gone, yet the link occupies the name and
        // would be moved aside.
        if (info.exists() || info.isSymbolicLink())
            present << p;
    }
    return present;
}

namespace {

// Whether every folder on the way from the program folder to 'path' is a
// plain folder of it (no link leading elsewhere), and what lies at 'path'
// itself may be replaced by a file.
bool StaysInside(const QString &folder, const QString &path, QString &why)
{
    // For "a/b/c.txt" it tests "a", then "a/b", and finally the file itself. Folders that do not
    // exist yet pass, as Restore creates them.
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
    // A link in the place of the file is acceptable, because a rename moves the link and not what
    // it points to.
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
    // A folder's path is longer than that of its parent, so the longest first means the innermost
    // first. rmdir refuses a folder that still holds something, so files left there survive.
    std::sort(dirs.begin(), dirs.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &d : dirs)
        QDir().rmdir(d);
    QDir().rmdir(root);
}

} // namespace

// Works in two phases: everything is extracted and checked beside the real files, then the files
// are swapped by renames. Until the second phase begins no existing file has been touched, so the
// earlier returns need no undo.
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
        // Runs on each return. As it is declared before the temporary folder it is destroyed after
        // it, when that one has already been removed.
        ~MadeFolder()
        {
            if (made && !keep)
                QDir(path).removeRecursively();
        }
    } made{folder};
    // Makes just the last folder, and just if its parent exists. The final slash is cut so that
    // path() gives the parent: "/a/b/" becomes "/a/b" and then "/a".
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
        // Recognised by the text that Verify sets, as there is no separate flag for it.
        result.cancelled = copy.error == QLatin1String("Verifica annullata.");
        result.error = copy.error;
        return result;
    }
    // A single problem refuses the whole restore, even if the selected files are not concerned.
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
    // All targets are examined before anything is extracted, so a refusal costs nothing and leaves
    // the folder alone.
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
    // The QTemporaryDir deletes this folder on each return, together with whatever a failure or an
    // undo has left in it.
    const QString staging = temp.path() + QLatin1Char('/');
    {
        ZipReader r(zipPath);
        QList<RawEntry> raw;
        QString error;
        if (!ListEntries(r, raw, error)) {
            result.error = QStringLiteral("%1 non si legge più: %2").arg(QDir::toNativeSeparators(zipPath), error);
            return result;
        }
        // The zip has been opened anew, so positions come from this listing and not from the one
        // Verify made.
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
            // Unbuffered, so that a full disk shows in the write loop and not later when the file
            // is closed.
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
                // write() may take fewer bytes than offered; the loop goes on from where it
                // stopped.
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
                // The check took the first half of the progress, the extraction fills the second.
                if (progress && !progress(total + done, total * 2)) {
                    cancelled = true;
                    return false;
                }
                return true;
            }, why);
            // The data must be on the disk before the file takes the place of an existing one, or
            // a power failure could leave an incomplete file under the real name.
            if (read && (!out.flush() || !Sync(out)))
                writeError = out.errorString();
            // Set after the last write, which would change the time again, and before close(),
            // since the file has to be open for it.
            if (read && writeError.isEmpty())
                out.setFileTime(EntryTime(e.info), QFileDevice::FileModificationTime);
            out.close();
            // A cancellation and a write error both make 'read' false, so they are tested before
            // the message that blames the copy.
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
            // Compared with the manifest read at the beginning, which catches a zip exchanged or
            // altered since the check.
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
    // Together with 'placed' and 'createdFolders' this is the log that undo works from; each step
    // is added right after it succeeds.
    QList<QPair<QString, QString>> movedAway; // from, to
    QStringList placed;
    QStringList createdFolders;
    // New files leave their places first, since the old ones need those names back. Then the old
    // files return in reverse order, and the folders made for the restore are removed from the
    // innermost outwards.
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
            // Skipped when the copy brings the journal itself, because it is then replaced like
            // the other files.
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
            // The folder for the old files comes into being with the first file moved, so a
            // restore that replaces nothing leaves none behind.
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
        // These journals have no successor in the copy; moving them aside was all there was to do.
        if (asideOnly.contains(p))
            continue;
        const QString parent = QFileInfo(target).path();
        if (!QFileInfo::exists(parent)) {
            // Noted from the outermost missing folder in, to be removed on undo.
            QStringList missing;
            // With the folder "/p/" and the parent "/p/a/b" this collects "/p/a" and "/p/a/b"; the
            // length test stops the climb at the program folder.
            for (QString d = parent; !QFileInfo::exists(d) && d.size() > folder.size(); d = QFileInfo(d).path())
                missing.prepend(d);
            if (!QDir().mkpath(parent)) {
                undo();
                result.error = QStringLiteral("Impossibile creare la cartella di %1: il ripristino è stato annullato e la cartella è com'era.").arg(p);
                return result;
            }
            createdFolders << missing;
        }
        // QDir::rename does not overwrite, which is why whatever lay here had to be moved aside
        // first.
        if (!QDir().rename(staging + p, target)) {
            undo();
            result.error = QStringLiteral("Impossibile mettere al suo posto %1: il ripristino è stato annullato e la cartella è com'era.").arg(p);
            return result;
        }
        placed << p;
        result.restored << p;
    }
    // Reported just when it exists, that is, when at least one file was moved into it.
    if (!result.replaced.isEmpty())
        result.previousFolder = previous;
    result.ok = true;
    // Keeps a program folder that was made at the beginning; without this the destructor would
    // delete it with the restored files.
    made.keep = true;
    return result;
}

} // namespace Backup
