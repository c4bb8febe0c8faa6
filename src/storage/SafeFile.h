#pragma once
#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

// Replacing a file so that a failure never costs the old one.
//
// The new content goes into a temporary file beside the target, written
// without buffering so that every failed write (a full disk above all) is
// seen where it happens, forced to the medium, and only then renamed over the
// target. Until that rename the target keeps its old bytes; after a failure
// the temporary file is removed and the reason is told to the caller.
//
// QSaveFile alone is not enough: with buffered writes its commit() can report
// success although the last write of the buffer failed, and then an empty or
// cut file replaces a good one.
//
// On Windows the temporary file is the writer's own: it is flushed with
// FlushFileBuffers and moved over the target with MoveFileEx (replace,
// write through). Another program may hold the target open for a moment (an
// antivirus or the indexer), so the move is tried again for a short while;
// when the target stays held (a workbook open in Excel) the message names the
// file and asks to close it, and the target keeps its previous content.
namespace SafeFile {

class Writer
{
public:
    explicit Writer(const QString &path);
    ~Writer(); // an uncommitted file is discarded

    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    bool open();
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // Forces the data to the medium and puts the file in place of the target.
    bool commit();
    // Throws the new content away; the target stays as it was.
    void cancel();

    // Why the last step failed, in Italian.
    QString errorString() const { return m_error; }

private:
    bool failed(const QString &what);
    void StartWriteBack(qint64 size);

    QString m_path;
#ifdef _WIN32
    bool MoveIntoPlace();
    QFile m_file; // the temporary file beside the target
#else
    QSaveFile m_file;
#endif
    QString m_error;
    bool m_failed = false;
    qint64 m_written = 0;     // bytes written since open()
    qint64 m_startedUpTo = 0; // bytes already handed to the medium ahead of the sync
};

// Replaces path with bytes as told above. False, with the reason in *error
// when given, if anything went wrong; the old file is then unchanged.
bool Write(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// True when both names lead to one and the same file (same device and inode;
// on Windows same volume serial number and file index), whatever the spelling
// of the path: hard links, symbolic links, 8.3 short names, a mapped drive
// and its \\server\share name, subst drives. False when either does not exist.
bool SameFile(const QString &a, const QString &b);

// What lies at a path, following symbolic links. A device (on Windows NUL,
// CON, COM1 and the like, whatever folder they are named in) or a pipe is Other.
enum class Kind { Missing, Regular, Directory, Other };
Kind KindOf(const QString &path);

// True when the file system refuses the path because a name in it (or the
// whole path) is longer than it allows; such a path is none of the kinds
// above, and nothing can be written there.
bool NameTooLong(const QString &path);

#ifdef _WIN32
// How long a move over a held target is tried again, in milliseconds. A
// setting for the tests, which hold a file on purpose.
void SetReplaceRetryTime(int milliseconds);
#endif

} // namespace SafeFile
