#pragma once

// An exclusive lock on a whole open file, held for the life of the object.
// Used around each append and overwrite of an archive so that two workstations
// writing at the same moment never take the same offset. Readers do not lock,
// so they are never kept out at all. On Linux these are POSIX record locks
// (honoured by NFS and SMB mounts that support them); on Windows LockFileEx.
class FileLock
{
public:
    explicit FileLock(int fileDescriptor);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // False when the file system refused the lock for a reason other than
    // lacking lock support altogether (then the write goes on unlocked, as
    // the archive format itself has no locking).
    bool ok() const { return m_ok; }

private:
    int m_fd;
    bool m_locked = false;
    bool m_ok = true;
};
