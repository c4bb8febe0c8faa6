// Checking a copy against its manifest, and what it holds.
#include "backup/Backup.h"

#include "backup/BackupFiles.h"
#include "storage/TScheda.h"
#include "storage/TextRules.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace Backup {

using namespace Files;

namespace {

constexpr qint64 kMaxManifest = 64 * 1024 * 1024;

bool IsLinkOrSpecial(const unz_file_info64 &info)
{
    // Made on Unix: the high half of the external attributes is the mode.
    if ((info.version >> 8) == 3) {
        // A mode of 0120777, a symbolic link, gives 0120000 and is refused; 0100644 is a regular
        // file and passes, as does a folder. A type of 0 means that no file type was stored, and
        // passes too.
        const uLong type = (info.external_fa >> 16) & 0170000;
        return type != 0 && type != 0100000 && type != 0040000;
    }
    // Made on Windows: a reparse point (a link or a junction).
    return (info.external_fa & 0x400) != 0;
}

} // namespace

QString ProblemText(const Problem &problem)
{
    // A kind without a case here would leave the word empty. A finished line reads "modificato:
    // a.vlr (contenuto diverso)".
    QString word;
    switch (problem.kind) {
    case ProblemKind::Missing: word = QStringLiteral("mancante"); break;
    case ProblemKind::Changed: word = QStringLiteral("modificato"); break;
    case ProblemKind::Extra: word = QStringLiteral("in più"); break;
    case ProblemKind::Unsafe: word = QStringLiteral("non ammesso"); break;
    }
    QString line = word + QStringLiteral(": ") + problem.path;
    if (!problem.detail.isEmpty())
        line += QStringLiteral(" (") + problem.detail + QLatin1Char(')');
    return line;
}

// Two outcomes are kept apart: an error text means the copy could not be judged, while differences
// from the manifest are collected in problems and the check goes on to the end.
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
    if (raw[manifestAt].info.uncompressed_size > quint64(kMaxManifest)) {
        v.error = QStringLiteral("%1 non si legge come copia di sicurezza: il file MANIFEST.txt è troppo grande.")
                      .arg(QDir::toNativeSeparators(zipPath));
        return v;
    }
    QByteArray manifestText;
    QString why;
    unzGoToFilePos64(r.zip, &raw[manifestAt].pos);
    // The index may declare less than the entry holds, so the limit is checked again after each
    // piece. A stop by the limit leaves the reason empty, and the message below falls back to a
    // general one.
    if (!ReadEntry(r, [&](const char *d, qint64 n) {
            manifestText.append(d, n);
            return manifestText.size() <= kMaxManifest;
        }, why)
        || !ParseManifest(manifestText, v.manifest, why)) {
        v.error = QStringLiteral("%1 non si legge come copia di sicurezza: %2")
                      .arg(QDir::toNativeSeparators(zipPath), why.isEmpty() ? QStringLiteral("MANIFEST.txt danneggiato") : why);
        return v;
    }
    v.readable = true;
    if (manifests > 1)
        v.problems.append({ProblemKind::Unsafe, ManifestName(), QStringLiteral("presente più volte")});

    // The pointers lead into v.manifest.entries, so that list must not change while they are in
    // use.
    QHash<QString, const ManifestEntry *> listed;
    // Names that differ only in case would be one file on Windows: "A.vlr" after "a.vlr" counts as
    // listed twice.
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
        // The closing slash marks a folder. It is cut off for the name check, which refuses an
        // empty last part, yet the checks on name, type and encryption still apply to folders.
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
        // Noted before the manifest lookup, so a second entry of this name is reported as a repeat
        // even if the first was not listed, and its data are not read.
        seen.insert(Folded(name));
        // The lookup is by exact spelling: "a.vlr" in the zip against "A.vlr" in the manifest is
        // reported as extra.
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
            // The index sizes are only a claim; qMax keeps done from passing the total when more
            // comes out.
            if (progress && !progress(done, qMax(total, done))) {
                cancelled = true;
                return false;
            }
            return true;
        }, reason);
        if (cancelled) {
            v.readable = false;
            // Restore compares this exact text to tell a cancelled check from an unreadable copy,
            // so both places must change together.
            v.error = QStringLiteral("Verifica annullata.");
            return v;
        }
        if (!read)
            add({ProblemKind::Changed, name, reason});
        else if (size != m->size)
            add({ProblemKind::Changed, name, QStringLiteral("dimensione %1 invece di %2").arg(size).arg(m->size)});
        else if (hash.result().toHex() != m->sha256)
            add({ProblemKind::Changed, name, QStringLiteral("contenuto diverso")});
        // Files found changed are added as well, with the size really read, so the entries alone
        // do not prove a good copy.
        v.entries.append({name, size, EntryTime(e.info)});
    }
    // A listed file is missing only if no entry had its name in either case, its name is allowed
    // and no problem names it yet; this keeps one difference from being reported twice.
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
        if (e.path.contains(QLatin1Char('/')) || !e.path.endsWith(QLatin1String(".vlr"), Qt::CaseInsensitive))
            continue;
        ArchiveInCopy a;
        a.name = e.path;
        // Whole records only: a remainder is dropped, so with records of 100 bytes a file of 250
        // would count 2.
        a.records = e.size / TScheda::Size;
        a.modified = e.modified;
        // Without a file of that name in the program folder the present fields keep their
        // defaults.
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

// An empty choice means every file in the copy's entries. One name that is not found voids the
// whole choice: the list comes back empty with an error, and Restore tells this from a copy
// without files by that error.
QStringList Selection(const Verification &copy, const QStringList &only, QString *error)
{
    QStringList paths;
    if (only.isEmpty()) {
        for (const Entry &e : copy.entries)
            paths << e.path;
        return paths;
    }
    for (const QString &given : only) {
        // "Via Roma" names the archive "Via Roma.vlr" as well.
        const QString wanted = given.endsWith(QLatin1String(".vlr"), Qt::CaseInsensitive) ? given : given + QStringLiteral(".vlr");
        // Takes the copy's own spelling, so "via roma" finds "Via Roma.vlr" and the exact
        // comparisons below work.
        QString archive;
        for (const Entry &e : copy.entries)
            if (!e.path.contains(QLatin1Char('/')) && Folded(e.path) == Folded(wanted)
                && e.path.endsWith(QLatin1String(".vlr"), Qt::CaseInsensitive))
                archive = e.path;
        if (archive.isEmpty()) {
            if (error)
                *error = QStringLiteral("La copia non contiene l'archivio %1.").arg(given);
            return {};
        }
        // The journals come along with their archive, as far as the copy holds them; an archive
        // named twice is added once.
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
        // A link that leads nowhere fails exists() but still occupies the name.
        if (info.exists() || info.isSymbolicLink())
            present << p;
    }
    return present;
}

} // namespace Backup
