#pragma once
#include <QString>
#include <QtGlobal>

// A real, small file system that can be filled to the last byte, for the
// tests of writes on a full disk: a tmpfs mounted over a folder (the test
// runs as root). The mount lives in a mount namespace of the test process
// where the system allows one, so it vanishes with the process even after a
// crash; child processes (vellora-cli) see it too. Built for Windows and
// run under Wine, the tmpfs is mounted by the Linux side over the folder's
// Linux path, and unmounted when the object goes.
//
// Mount over a fresh folder before putting files in it: the mount hides what
// the folder held.
class FullDisk
{
public:
    explicit FullDisk(const QString &folder, int kibibytes = 256);
    ~FullDisk(); // unmounts

    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // False, with the reason in error(), when the mount failed.
    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }

    // Takes every free byte with a filler file; afterwards no file on the
    // disk can grow. True when the disk is full. With 'room', the filler
    // then gives back about that many bytes (whole pages of the file
    // system), so that a write fails part-way.
    bool fill(qint64 room = 0);

    // The system's own words for a full disk, as a failed write reports them
    // (strerror(ENOSPC) on Linux; Windows' text for ERROR_DISK_FULL).
    static QString SystemText();

private:
    bool GiveBack(qint64 room);

    QString m_folder;
    QString m_error;
    bool m_mounted = false;
};
