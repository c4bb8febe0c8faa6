#include "storage/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace SafeFile {

namespace {

// The system's words for errno, for the message shown to the user.
QString SystemReason(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

bool SyncToMedium(int handle)
{
#ifdef _WIN32
    return _commit(handle) == 0;
#else
    int rc;
    do {
        rc = ::fsync(handle);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
#endif
}

// After the rename, the folder's entry must reach the medium too, or a crash
// could bring the old name back. Best effort: not every file system allows it.
void SyncFolder(const QString &path)
{
#ifndef _WIN32
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(path);
#endif
}

// QSaveFile::cancelWriting() only marks the file; the commit that follows
// sees the mark, removes the temporary file and leaves the target alone.
void Discard(QSaveFile &file)
{
    if (!file.isOpen())
        return;
    file.cancelWriting();
    file.commit();
}

} // namespace

Writer::Writer(const QString &path)
    : m_path(path), m_file(path)
{
    // Writing in place would leave a cut file behind after a failure: when
    // no temporary file can be made beside the target, the write fails.
    m_file.setDirectWriteFallback(false);
}

Writer::~Writer() { Discard(m_file); }

bool Writer::failed(const QString &what)
{
    const QString reason = m_file.errorString();
    m_error = reason.isEmpty() ? what : what + QStringLiteral(": ") + reason;
    m_failed = true;
    Discard(m_file);
    return false;
}

bool Writer::open()
{
    m_failed = false;
    m_error.clear();
    m_written = m_startedUpTo = 0;
    if (KindOf(m_path) == Kind::Directory || KindOf(m_path) == Kind::Other) {
        m_error = QStringLiteral("%1 esiste e non è un file normale: non viene sostituito.")
                      .arg(QDir::toNativeSeparators(m_path));
        m_failed = true;
        return false;
    }
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(QStringLiteral("Impossibile creare il file %1").arg(QDir::toNativeSeparators(m_path)));
    return true;
}

bool Writer::write(const char *data, qint64 size)
{
    if (m_failed || !m_file.isOpen())
        return false;
    qint64 done = 0;
    while (done < size) {
        const qint64 n = m_file.write(data + done, size - done);
        if (n <= 0)
            return failed(QStringLiteral("Impossibile scrivere il file %1").arg(QDir::toNativeSeparators(m_path)));
        done += n;
    }
    StartWriteBack(size);
    return true;
}

// A large file written in pieces: each full piece is handed to the medium
// while the next one is being made, so the sync of the commit waits only
// for the last piece instead of the whole file. Only a head start: the
// commit's sync still decides whether the file is safe.
void Writer::StartWriteBack(qint64 size)
{
    m_written += size;
#if defined(__linux__)
    constexpr qint64 kStep = 1 << 20;
    if (m_written - m_startedUpTo < kStep)
        return;
    ::sync_file_range(m_file.handle(), m_startedUpTo, m_written - m_startedUpTo, SYNC_FILE_RANGE_WRITE);
    m_startedUpTo = m_written;
#endif
}

bool Writer::commit()
{
    if (m_failed || !m_file.isOpen())
        return false;
    const QString where = QDir::toNativeSeparators(m_path);
    // Nothing is buffered (the file is unbuffered), but a flush that fails
    // still marks the file as failed, and then QSaveFile refuses the rename.
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
        return failed(QStringLiteral("Impossibile scrivere il file %1").arg(where));
    if (!SyncToMedium(m_file.handle())) {
        const int code = errno;
        Discard(m_file);
        m_error = QStringLiteral("Impossibile salvare su disco il file %1: %2").arg(where, SystemReason(code));
        m_failed = true;
        return false;
    }
    if (!m_file.commit()) {
        const QString reason = m_file.errorString();
        m_error = QStringLiteral("Impossibile sostituire il file %1").arg(where);
        if (!reason.isEmpty())
            m_error += QStringLiteral(": ") + reason;
        m_failed = true;
        return false;
    }
    SyncFolder(m_path);
    return true;
}

void Writer::cancel() { Discard(m_file); }

bool Write(const QString &path, const QByteArray &bytes, QString *error)
{
    Writer writer(path);
    const bool ok = writer.open() && writer.write(bytes) && writer.commit();
    if (!ok && error)
        *error = writer.errorString();
    return ok;
}

bool SameFile(const QString &a, const QString &b)
{
#ifdef _WIN32
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca.compare(cb, Qt::CaseInsensitive) == 0;
#else
    struct stat sa, sb;
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0)
        return false;
    if (::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#endif
}

Kind KindOf(const QString &path)
{
#ifdef _WIN32
    struct _stat64 st;
    if (_wstat64(reinterpret_cast<const wchar_t *>(path.utf16()), &st) != 0)
        return Kind::Missing;
    if ((st.st_mode & _S_IFMT) == _S_IFREG)
        return Kind::Regular;
    if ((st.st_mode & _S_IFMT) == _S_IFDIR)
        return Kind::Directory;
    return Kind::Other;
#else
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Kind::Missing : Kind::Other;
    if (S_ISREG(st.st_mode))
        return Kind::Regular;
    if (S_ISDIR(st.st_mode))
        return Kind::Directory;
    return Kind::Other;
#endif
}

} // namespace SafeFile
