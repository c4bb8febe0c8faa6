/*
 * Takes a one-byte lock in the constructor, waiting as long as another holder stands in the way,
 * and releases it in the destructor. When locking fails, the error code decides ok(): codes
 * meaning that locks are unsupported or unavailable leave it true with held() false.
 */
#include "storage/FileLock.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
#ifdef _WIN32
OVERLAPPED LockPlace()
{
    OVERLAPPED ov = {};
    // The 64-bit offset goes in as two halves: for 2^62 the low one is 0 and the high one 2^30.
    ov.Offset = DWORD(FileLock::LockOffset & 0xFFFFFFFFLL);
    ov.OffsetHigh = DWORD(FileLock::LockOffset >> 32);
    return ov;
}
#else
struct flock LockRange(short type)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(FileLock::LockOffset);
    fl.l_len = 1;
    return fl;
}
#endif
} // namespace

FileLock::FileLock(int fileDescriptor, Mode mode)
    : m_fd(fileDescriptor)
{
#ifdef _WIN32
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(m_fd));
    OVERLAPPED ov = LockPlace();
    const DWORD flags = mode == Mode::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0;
    if (LockFileEx(h, flags, 0, 1, 0, &ov))
        m_locked = true;
    else
        m_ok = GetLastError() == ERROR_NOT_SUPPORTED || GetLastError() == ERROR_INVALID_FUNCTION;
#else
    struct flock fl = LockRange(mode == Mode::Exclusive ? F_WRLCK : F_RDLCK);
    int rc;
    do {
        // F_SETLKW waits for the lock; a signal can interrupt the wait, which is then started
        // again.
        rc = ::fcntl(m_fd, F_SETLKW, &fl);
    } while (rc == -1 && errno == EINTR);
    if (rc == 0)
        m_locked = true;
    else
        m_ok = (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL);
#endif
}

// The descriptor is borrowed and never closed here, so it must stay open until this runs.
FileLock::~FileLock()
{
    if (!m_locked)
        return;
#ifdef _WIN32
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(m_fd));
    OVERLAPPED ov = LockPlace();
    UnlockFileEx(h, 0, 1, 0, &ov);
#else
    struct flock fl = LockRange(F_UNLCK);
    ::fcntl(m_fd, F_SETLK, &fl);
#endif
}
