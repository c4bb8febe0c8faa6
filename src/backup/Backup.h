#pragma once
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

// Backup copies of the program folder's data: one zip file holding every
// archive (*.vlr, with its journals NAME.vlr.storico and NAME.vlr.lotto),
// the password store, the attachments folder and the export files, and a
// manifest MANIFEST.txt naming each file's SHA-256, size and path (relative
// to the program folder, with "/").
//
// A copy is written beside its final name and renamed when complete, then
// read back and checked against its manifest. A restore checks the copy
// first, extracts into a temporary folder inside the program folder, moves
// the files it replaces into Ripristino-precedente-AAAA-MM-GG-hhmm/ and then
// moves the new ones into place; any failure puts everything back. No entry
// name can lead outside the program folder: absolute paths, "..", links and
// names Windows would read as something else are refused.
namespace Backup {

// Called as the work goes on with the bytes done and the bytes to do; false
// cancels the work, which then leaves nothing behind.
using Progress = std::function<bool(qint64 done, qint64 total)>;

QString ManifestName(); // "MANIFEST.txt"

// --- The manifest ---------------------------------------------------------

struct ManifestEntry {
    QByteArray sha256; // 64 lower-case hexadecimal digits
    qint64 size = 0;
    QString path;
};

struct Manifest {
    QString version;
    QString date;        // AAAA-MM-GG hh:mm:ss, local time of the workstation
    QString workstation;
    QString condominio;  // the hand-over copy of one condominium; else empty
    QList<ManifestEntry> entries;
};

QByteArray ManifestText(const Manifest &manifest);
// False, with the reason, when the text is no manifest of a copy.
bool ParseManifest(const QByteArray &text, Manifest &manifest, QString &error);

// Whether an entry name may be written into the program folder: relative,
// "/" as separator, no empty, "." or ".." part, no drive, no backslash, no
// character or device name Windows refuses. False with the reason otherwise.
bool IsSafeEntryName(const QString &name, QString *why = nullptr);

// --- Making a copy --------------------------------------------------------

struct CopyOptions {
    QString programFolder;
    QString destination;   // the folder that receives the zip
    // Only this condominium (its archive NAME.vlr, its journals and the
    // attachments its records name): the hand-over to a new administrator.
    QString condominio;
    // Further files for the copy: path inside the zip, file on disk (the
    // hand-over's workbook and list).
    QList<QPair<QString, QString>> extraFiles;
    QDateTime when;        // the copy's time; now when not valid
};

struct CopyResult {
    bool ok = false;
    bool cancelled = false;
    QString error;         // why not, in Italian
    QString zipPath;
    int archives = 0;
    qint64 records = 0;
    int files = 0;         // entries besides the manifest
    // What lies in the folder but was left out: no plain file (links, pipes),
    // or a name no restore would accept.
    QStringList skipped;
};

// The zip's name for a copy made at 'when': Vellora-copia-AAAA-MM-GG-hhmm.zip.
QString CopyFileName(const QDateTime &when);

CopyResult MakeCopy(const CopyOptions &options, const Progress &progress = {});

// --- Checking a copy ------------------------------------------------------

enum class ProblemKind { Missing, Changed, Extra, Unsafe };

struct Problem {
    ProblemKind kind;
    QString path;
    QString detail;
};
// One line for a person: "mancante: Rossi.vlr".
QString ProblemText(const Problem &problem);

struct Entry {
    QString path;
    qint64 size = 0;
    QDateTime modified;
};

struct Verification {
    bool readable = false; // false: no zip, no manifest or a manifest that cannot be read
    QString error;
    Manifest manifest;
    QList<Entry> entries;  // the files of the copy (not the manifest), in zip order
    QList<Problem> problems;
    bool ok() const { return readable && problems.isEmpty(); }
};

Verification Verify(const QString &zipPath, const Progress &progress = {});

// --- What a copy holds and what it would replace ---------------------------

struct ArchiveInCopy {
    QString name;           // NAME.vlr
    qint64 records = 0;
    QDateTime modified;
    bool present = false;   // the program folder holds an archive of that name
    qint64 presentRecords = 0;
    QDateTime presentModified;
};
QList<ArchiveInCopy> Archives(const Verification &copy, const QString &programFolder);

// The entries a restore takes: everything, or the archives named in 'only'
// with their journals. Empty, with the reason, when an archive named is not
// in the copy.
QStringList Selection(const Verification &copy, const QStringList &only, QString *error = nullptr);

// Those of 'paths' that already lie in the program folder.
QStringList WouldReplace(const QStringList &paths, const QString &programFolder);

// --- Restoring --------------------------------------------------------------

struct RestoreResult {
    bool ok = false;
    bool cancelled = false;
    QString error;
    QStringList restored;
    QStringList replaced;
    QString previousFolder; // where the replaced files went (empty if none)
};

RestoreResult Restore(const QString &zipPath, const QString &programFolder, const QStringList &only = {},
                      const Progress &progress = {});

} // namespace Backup
