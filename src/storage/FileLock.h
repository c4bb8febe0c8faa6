#pragma once

// The append lock of an archive, held for the life of the object: an
// exclusive lock on one byte far past the end of any possible archive (the
// largest archive ends below 2^44 bytes; the byte locked lies at 2^62).
// Every append and every rewrite of a record takes it, so two workstations
// never take the same offset nor lose each other's change. Because no
// record's bytes are covered, readers on any workstation are never kept out,
// also on Windows, where a locked range blocks reads of that range.
// On Linux these are POSIX record locks (honoured by NFS and SMB mounts that
// support them); on Windows LockFileEx.
class FileLock
{
public:
    // Offset of the locked byte.
    static constexpr long long LockOffset = 1LL << 62;

    // Exclusive for the writers; Shared for a reader that must see the file
    // between two writes (a backup copy): any number of shared holders, no
    // writer meanwhile. A shared lock needs the file open for reading only.
    enum class Mode { Exclusive, Shared };

    explicit FileLock(int fileDescriptor, Mode mode = Mode::Exclusive);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // False when the file system refused the lock for a reason other than
    // lacking lock support altogether (then the write goes on unlocked, as
    // the archive format itself has no locking).
    bool ok() const { return m_ok; }
    // Whether the lock is really held (false where the file system has no
    // locks and the write goes on unlocked).
    bool held() const { return m_locked; }

private:
    int m_fd;
    bool m_locked = false;
    bool m_ok = true;
};
