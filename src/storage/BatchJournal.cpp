#include "storage/BatchJournal.h"

#include "storage/TArchivio.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace BatchJournal {

namespace {

// One line; only a line whole to its last word counts, so a journal cut
// short by a crash while it was written is never taken for a length.
constexpr char kHead[] = "lunghezza dell'archivio prima del lotto: ";
constexpr char kTail[] = " byte\n";

QString SystemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

bool SyncFile(QFile &file)
{
#ifdef _WIN32
    return _commit(file.handle()) == 0;
#else
    int rc;
    do {
        rc = ::fsync(file.handle());
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
#endif
}

// The folder's entry of the journal (its creation, its removal) must reach
// the medium too, or a crash could undo it. Windows writes directory entries
// through on its own.
bool SyncFolder(const QString &path)
{
#ifdef _WIN32
    Q_UNUSED(path);
    return true;
#else
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    // Some file systems cannot sync a folder at all; that is no failure of ours.
    const bool ok = rc == 0 || errno == EINVAL || errno == EROFS;
    ::close(fd);
    return ok;
#endif
}

} // namespace

QString PathFor(const QString &archivePath) { return archivePath + QStringLiteral(".lotto"); }

bool Exists(const QString &archivePath) { return QFileInfo::exists(PathFor(archivePath)); }

void Begin(const QString &archivePath, qint64 lengthBefore)
{
    const QString path = PathFor(archivePath);
    const QByteArray text = QByteArray(kHead) + QByteArray::number(lengthBefore) + kTail;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw ArchiveError(QStringLiteral("Impossibile scrivere il file %1, che protegge l'archivio durante "
                                          "l'aggiunta di più schede: %2")
                               .arg(path, file.errorString()));
    QString failure;
    if (file.write(text) != text.size())
        failure = file.errorString();
    else if (!SyncFile(file) || !SyncFolder(path))
        failure = SystemReason();
    file.close();
    if (!failure.isEmpty()) {
        QFile::remove(path);
        throw ArchiveError(QStringLiteral("Impossibile scrivere il file %1, che protegge l'archivio durante "
                                          "l'aggiunta di più schede: %2")
                               .arg(path, failure));
    }
}

void End(const QString &archivePath)
{
    const QString path = PathFor(archivePath);
    QFile file(path);
    if (file.exists() && !file.remove())
        throw ArchiveError(QStringLiteral("Impossibile eliminare il file %1: %2").arg(path, file.errorString()));
    if (!SyncFolder(path))
        throw ArchiveError(QStringLiteral("Impossibile eliminare il file %1: %2").arg(path, SystemReason()));
}

std::optional<qint64> LengthBefore(const QString &archivePath)
{
    QFile file(PathFor(archivePath));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.read(256);
    const QByteArray head(kHead), tail(kTail);
    if (!text.startsWith(head) || !text.endsWith(tail))
        return std::nullopt;
    const QByteArray digits = text.mid(head.size(), text.size() - head.size() - tail.size());
    if (digits.isEmpty() || digits.size() > 18)
        return std::nullopt;
    for (const char c : digits)
        if (c < '0' || c > '9')
            return std::nullopt;
    return digits.toLongLong();
}

} // namespace BatchJournal
