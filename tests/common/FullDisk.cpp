#include "FullDisk.h"

#include <QFile>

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

bool FullDisk::fill()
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
    return full;
}
