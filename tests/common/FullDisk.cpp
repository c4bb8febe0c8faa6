#include "FullDisk.h"

#include <QFile>

#ifdef _WIN32
// Under Wine the small file system is a tmpfs mounted on the Linux side over
// the folder's Linux path; the Windows program sees it as a folder whose disk
// holds only that much. The mount is asked of Linux's own mount program.
#include "common/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <windows.h>

namespace {
const wchar_t *Wide(const QString &path) { return reinterpret_cast<const wchar_t *>(path.utf16()); }

quint64 TotalBytes(const QString &folder)
{
    ULARGE_INTEGER available, total, free;
    if (!GetDiskFreeSpaceExW(Wide(QDir::toNativeSeparators(folder) + QLatin1Char('\\')), &available, &total, &free))
        return 0;
    return total.QuadPart;
}
} // namespace

FullDisk::FullDisk(const QString &folder, int kibibytes)
    : m_folder(folder)
{
    const QString unix = WineHost::UnixPath(folder);
    if (unix.isEmpty()) {
        m_error = QStringLiteral("no small file system on %1: only under Wine").arg(folder);
        return;
    }
    const quint64 limit = quint64(kibibytes) * 1024 + 65536;
    const auto small = [&folder, limit] {
        const quint64 total = TotalBytes(folder);
        return total != 0 && total <= limit;
    };
    WineHost::Run(QStringLiteral("/bin/mount"),
                  {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                   QStringLiteral("size=%1k,mode=0777").arg(kibibytes), QStringLiteral("vellora-test"), unix},
                  small);
    const quint64 total = TotalBytes(folder);
    if (total == 0 || total > limit) {
        m_error = QStringLiteral("mount -t tmpfs on %1 failed (the disk holds %2 bytes)").arg(unix).arg(total);
        return;
    }
    m_mounted = true;
}

FullDisk::~FullDisk()
{
    if (!m_mounted)
        return;
    const quint64 small = TotalBytes(m_folder);
    const QString folder = m_folder;
    WineHost::Run(QStringLiteral("/bin/umount"), {QStringLiteral("-l"), WineHost::UnixPath(m_folder)},
                  [folder, small] { return TotalBytes(folder) != small; });
}

bool FullDisk::fill(qint64 room)
{
    if (!m_mounted)
        return false;
    const HANDLE h = CreateFileW(Wide(QDir::toNativeSeparators(m_folder + QStringLiteral("/.riempimento"))),
                                 FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                 nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    // Large blocks first, then single bytes into the last partly used page.
    static const char block[65536] = {};
    DWORD code = 0;
    for (const DWORD size : {DWORD(sizeof block), DWORD(4096), DWORD(1)}) {
        for (;;) {
            DWORD written = 0;
            if (!WriteFile(h, block, size, &written, nullptr) || written == 0) {
                code = GetLastError();
                break;
            }
        }
    }
    CloseHandle(h);
    return (code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL) && GiveBack(room);
}
#else

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {
// Once per process: a private copy of the mount table, so nothing mounted
// here reaches the rest of the machine. Where that is not allowed the mount
// goes into the shared table and the destructor removes it.
void EnterPrivateMountNamespace()
{
    static const bool done = [] {
        if (::unshare(CLONE_NEWNS) != 0)
            return false;
        return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    Q_UNUSED(done);
}
} // namespace

FullDisk::FullDisk(const QString &folder, int kibibytes)
    : m_folder(folder)
{
    EnterPrivateMountNamespace();
    const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0777";
    if (::mount("vellora-test", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0) {
        m_error = QStringLiteral("mount -t tmpfs on %1 failed: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

FullDisk::~FullDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool FullDisk::fill(qint64 room)
{
    if (!m_mounted)
        return false;
    const QByteArray path = QFile::encodeName(m_folder + QStringLiteral("/.riempimento"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // Large blocks first, then single bytes into the last partly used page.
    static const char block[65536] = {};
    for (const size_t size : {sizeof block, size_t(4096), size_t(1)}) {
        for (;;) {
            const ssize_t n = ::write(fd, block, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
        }
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full && GiveBack(room);
}
#endif

bool FullDisk::GiveBack(qint64 room)
{
    if (room <= 0)
        return true;
    QFile filler(m_folder + QStringLiteral("/.riempimento"));
    return filler.size() >= room && filler.resize(filler.size() - room);
}

#ifdef _WIN32
QString FullDisk::SystemText()
{
    // Qt's errorString() on Windows is the system's message for the error,
    // without its line end.
    wchar_t *text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, ERROR_DISK_FULL, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                   reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    const QString result = QString::fromWCharArray(text ? text : L"").trimmed();
    LocalFree(text);
    return result;
}
#else
QString FullDisk::SystemText()
{
    return QString::fromLocal8Bit(strerror(ENOSPC));
}
#endif
