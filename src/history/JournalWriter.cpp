/*
 * Turns each record write into a journal line and appends it to the file beside the archive.
 * InstallJournal gives TArchivio a single Keeper. Its Entry compares the record before and after
 * through MakeEntry and formats the outcome; its Append passes finished lines on to AppendLines. A
 * failed append comes back as text for the user.
 */
#include "history/JournalWriter.h"

#include "storage/TArchivio.h"

#include <QDateTime>
#include <QFile>
#include <QSysInfo>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace History {

QString JournalPathFor(const QString &archivePath) { return archivePath + QStringLiteral(".storico"); }

QString Workstation()
{
#ifdef Q_OS_WIN
    // The name Windows shows for the computer on the network.
    const QString name = qEnvironmentVariable("COMPUTERNAME");
    // An empty variable falls through to the host name Qt reports.
    if (!name.isEmpty())
        return name;
#endif
    const QString host = QSysInfo::machineHostName();
    return host.isEmpty() ? QStringLiteral("?") : host;
}

QString UserName()
{
#ifdef Q_OS_WIN
    const QString name = qEnvironmentVariable("USERNAME");
    return name.isEmpty() ? QStringLiteral("?") : name;
#else
    // The account the program runs as; the environment only when the system
    // has no name for it.
    if (const passwd *pw = ::getpwuid(::geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    for (const char *variable : {"USER", "LOGNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    // The question mark keeps the column from being blank.
    return QStringLiteral("?");
#endif
}

Entry MakeEntry(RecordJournal::Origin origin, int numero, const TScheda *before, const TScheda &after)
{
    Entry entry;
    entry.numero = numero;
    const TScheda empty;
    const TScheda &old = before ? *before : empty;
    // A new record starts from null texts. QString compares null and empty as equal, so its blank
    // fields give no change.
    for (int i = 0; i < TScheda::FieldCount; ++i) {
        const QString was = before ? old.Get(i) : QString();
        const QString now = after.Get(i);
        if (was != now)
            entry.changes.append({QString::fromLatin1(TScheda::Info(i).name), was, now});
    }
    // Hiding or showing a record outranks its other changes: one hidden and given a new address in
    // the same write is Eliminata, with both fields listed. A record hidden before and after is
    // Modifica.
    if (!before)
        entry.action = origin == RecordJournal::Origin::Imported ? Action::Importata : Action::NuovaScheda;
    else if (!old.IsHidden() && after.IsHidden())
        entry.action = Action::Eliminata;
    else if (old.IsHidden() && !after.IsHidden())
        entry.action = Action::Ripristinata;
    else
        entry.action = Action::Modifica;
    // A new record goes on even when all its fields are blank, so that its creation is still
    // recorded.
    if (entry.changes.isEmpty() && before)
        return entry; // nothing to record
    // One reading of the clock gives both parts; two readings around midnight could pair the old
    // day with the new time.
    const QDateTime now = QDateTime::currentDateTime();
    entry.date = now.date();
    entry.time = now.time();
    // Asked of the system once: an import makes an entry for every row.
    static const QString workstation = Workstation();
    static const QString user = UserName();
    entry.workstation = workstation;
    entry.user = user;
    return entry;
}

namespace {

bool ForceToMedium(QFile &file)
{
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

// Both texts go in with one arg call, so a "%2" inside the path is not taken for a placeholder.
QString Notice(const QString &journal, const QString &reason)
{
    return QStringLiteral("Attenzione: le modifiche sono state salvate in archivio, ma non è stato possibile "
                          "aggiornarne lo storico (%1): %2.\n\nLo storico non riporterà questa modifica.")
        .arg(journal, reason);
}

class Keeper : public RecordJournal
{
public:
    QByteArray Entry(Origin origin, int numero, const TScheda *before, const TScheda &after) override
    {
        // Inside this class the plain name Entry means the method, so the type needs its
        // namespace.
        const History::Entry entry = MakeEntry(origin, numero, before, after);
        if (before && entry.changes.isEmpty())
            return QByteArray();
        return FormatLine(entry);
    }

    QString Append(const QString &archivePath, const QByteArray &entries) noexcept override
    {
        return AppendLines(archivePath, entries);
    }
};

} // namespace

QString AppendLines(const QString &archivePath, const QByteArray &lines) noexcept
{
    const QString path = JournalPathFor(archivePath);
    try {
        // Tested before the open, because opening for ReadWrite would create a missing journal.
        if (lines.isEmpty())
            return QString();
        QFile file(path);
        // ReadWrite keeps what the file holds and lets its last byte be read. Unbuffered leaves
        // nothing in Qt's own buffer when the file is forced to the medium.
        if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
            return Notice(path, file.errorString());
        // This size is both where the new lines start and the length to cut back to after a
        // failure.
        const qint64 size = file.size();
        QByteArray block;
        // A journal whose last line was left without its end (cut by hand,
        // copied in part) gets one first, so that the new lines stay whole.
        if (size > 0) {
            char last = '\n';
            if (!file.seek(size - 1) || file.read(&last, 1) != 1)
                return Notice(path, file.errorString());
            if (last != '\n')
                block += '\n';
        }
        block += lines;
        if (!file.seek(size))
            return Notice(path, file.errorString());
        qint64 done = 0;
        QString failure;
        // A write may take less than it is given: if 200 of 300 bytes go, the next turn starts at
        // 200 and asks for 100.
        while (done < block.size()) {
            const qint64 n = file.write(block.constData() + done, block.size() - done);
            if (n <= 0) {
                failure = file.errorString();
                break;
            }
            done += n;
        }
        if (failure.isEmpty() && !ForceToMedium(file))
            failure = QString::fromLocal8Bit(std::strerror(errno));
        if (!failure.isEmpty()) {
            // What was written goes again: the journal keeps whole lines only.
            if (file.resize(size))
                ForceToMedium(file);
            return Notice(path, failure);
        }
        return QString();
    } catch (...) {
        return Notice(path, QStringLiteral("memoria insufficiente"));
    }
}

void InstallJournal()
{
    // Static, because TArchivio is given its address and it must outlive this call.
    static Keeper keeper;
    TArchivio::SetJournal(&keeper);
}

} // namespace History
