#include "storage/FileLock.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

FileLock::FileLock(int fileDescriptor)
    : m_fd(fileDescriptor)
{
#ifdef _WIN32
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(m_fd));
    OVERLAPPED ov = {};
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &ov))
        m_locked = true;
    else
        m_ok = GetLastError() == ERROR_NOT_SUPPORTED || GetLastError() == ERROR_INVALID_FUNCTION;
#else
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0; // the whole file, however long it grows
    int rc;
    do {
        rc = ::fcntl(m_fd, F_SETLKW, &fl);
    } while (rc == -1 && errno == EINTR);
    if (rc == 0)
        m_locked = true;
    else
        m_ok = (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL);
#endif
}

FileLock::~FileLock()
{
    if (!m_locked)
        return;
#ifdef _WIN32
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(m_fd));
    OVERLAPPED ov = {};
    UnlockFileEx(h, 0, MAXDWORD, MAXDWORD, &ov);
#else
    struct flock fl = {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    ::fcntl(m_fd, F_SETLK, &fl);
#endif
}
