#include "storage/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <io.h>
#include <windows.h>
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

#ifdef _WIN32
int g_retryMilliseconds = 3000;

const wchar_t *Wide(const QString &path) { return reinterpret_cast<const wchar_t *>(path.utf16()); }

QString WindowsReason(DWORD code)
{
    wchar_t *text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                       | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString reason = n ? QString::fromWCharArray(text, int(n)).trimmed() : QStringLiteral("errore %1").arg(code);
    if (text)
        LocalFree(text);
    return reason;
}

// The temporary file is removed whatever happened to it.
void Discard(QFile &file)
{
    if (file.fileName().isEmpty())
        return;
    file.close();
    file.remove();
    file.setFileName(QString());
}

// Opens a path for its attributes only, sharing everything, so that even a
// file another program holds can be looked at. Folders need the backup flag.
HANDLE OpenForAttributes(const QString &path)
{
    return CreateFileW(Wide(QDir::toNativeSeparators(path)), 0,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}
#else
// QSaveFile::cancelWriting() only marks the file; the commit that follows
// sees the mark, removes the temporary file and leaves the target alone.
void Discard(QSaveFile &file)
{
    if (!file.isOpen())
        return;
    file.cancelWriting();
    file.commit();
}
#endif

} // namespace

#ifdef _WIN32
Writer::Writer(const QString &path)
    : m_path(path)
{
}

void SetReplaceRetryTime(int milliseconds) { g_retryMilliseconds = milliseconds; }

// Moves the flushed temporary file over the target. Sharing and access
// violations come from another program holding the target (or, right after
// it, the temporary file): they are tried again until the retry time is up.
bool Writer::MoveIntoPlace()
{
    const QString from = QDir::toNativeSeparators(m_file.fileName());
    const QString to = QDir::toNativeSeparators(m_path);
    QElapsedTimer clock;
    clock.start();
    DWORD code = 0;
    for (int wait = 20;; wait = qMin(wait * 2, 250)) {
        if (MoveFileExW(Wide(from), Wide(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        code = GetLastError();
        const bool held = code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION
                          || code == ERROR_ACCESS_DENIED || code == ERROR_USER_MAPPED_FILE;
        if (!held || clock.elapsed() >= g_retryMilliseconds)
            break;
        QThread::msleep(wait);
    }
    Discard(m_file);
    const bool held = code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION
                      || code == ERROR_USER_MAPPED_FILE
                      || (code == ERROR_ACCESS_DENIED && KindOf(m_path) == Kind::Regular
                          && !(GetFileAttributesW(Wide(to)) & FILE_ATTRIBUTE_READONLY));
    if (held)
        m_error = QStringLiteral("Il file %1 è aperto in un altro programma (per esempio Excel): chiudetelo e "
                                 "riprovate. Il file precedente è rimasto com'era.")
                      .arg(to);
    else
        m_error = QStringLiteral("Impossibile sostituire il file %1: %2").arg(to, WindowsReason(code));
    m_failed = true;
    return false;
}
#else
Writer::Writer(const QString &path)
    : m_path(path), m_file(path)
{
    // Writing in place would leave a cut file behind after a failure: when
    // no temporary file can be made beside the target, the write fails.
    m_file.setDirectWriteFallback(false);
}
#endif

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
    if (NameTooLong(m_path)) {
        m_error = QStringLiteral("Il nome %1 è troppo lungo per il file system: il file non viene scritto.")
                      .arg(QDir::toNativeSeparators(m_path));
        m_failed = true;
        return false;
    }
    if (KindOf(m_path) == Kind::Directory || KindOf(m_path) == Kind::Other) {
        m_error = QStringLiteral("%1 esiste e non è un file normale: non viene sostituito.")
                      .arg(QDir::toNativeSeparators(m_path));
        m_failed = true;
        return false;
    }
#ifdef _WIN32
    // A new name beside the target, never an existing file.
    Discard(m_file);
    const QFileInfo target(m_path);
    for (int attempt = 0; attempt < 16; ++attempt) {
        m_file.setFileName(target.absoluteDir().filePath(
            QStringLiteral("%1.%2.tmp").arg(target.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                    QLatin1Char('0'))));
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return true;
        if (m_file.error() != QFileDevice::OpenError || !m_file.exists())
            break;
    }
    const QString reason = m_file.errorString();
    m_file.setFileName(QString());
    m_error = QStringLiteral("Impossibile creare il file %1").arg(QDir::toNativeSeparators(m_path));
    if (!reason.isEmpty())
        m_error += QStringLiteral(": ") + reason;
    m_failed = true;
    return false;
#else
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(QStringLiteral("Impossibile creare il file %1").arg(QDir::toNativeSeparators(m_path)));
    return true;
#endif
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
#ifdef _WIN32
    m_file.close();
    if (!MoveIntoPlace())
        return false;
    m_file.setFileName(QString());
    return true;
#else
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
#endif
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
    const auto identity = [](const QString &path, BY_HANDLE_FILE_INFORMATION &info) {
        const HANDLE h = OpenForAttributes(path);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        const bool ok = GetFileInformationByHandle(h, &info);
        CloseHandle(h);
        return ok;
    };
    BY_HANDLE_FILE_INFORMATION ia, ib;
    if (!identity(a, ia) || !identity(b, ib))
        return false;
    return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh
           && ia.nFileIndexLow == ib.nFileIndexLow;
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
    // What the handle leads to decides, not the name: "C:\\dati\\NUL.vlr" is
    // the null device, whatever folder and extension it is given.
    const HANDLE h = OpenForAttributes(path);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND)
            return Kind::Other;
        // A name its folder lists but that cannot be opened as a file (a
        // pipe or a device of a shared Unix folder) is there all the same:
        // never called missing, so that nothing takes its place.
        return GetFileAttributesW(Wide(path)) == INVALID_FILE_ATTRIBUTES ? Kind::Missing : Kind::Other;
    }
    Kind kind = Kind::Other;
    if (GetFileType(h) == FILE_TYPE_DISK) {
        BY_HANDLE_FILE_INFORMATION info;
        if (GetFileInformationByHandle(h, &info))
            kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Directory : Kind::Regular;
    }
    CloseHandle(h);
    return kind;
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

bool NameTooLong(const QString &path)
{
#ifdef _WIN32
    // A name of more than 255 characters, or a path past the old limit
    // that the program does not lift.
    if (path.size() >= MAX_PATH)
        return true;
    for (const QString &part : QDir::fromNativeSeparators(path).split(QLatin1Char('/')))
        if (part.size() > 255)
            return true;
    return false;
#else
    // The system's own judgement: it counts the bytes of each name.
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENAMETOOLONG;
#endif
}

} // namespace SafeFile
