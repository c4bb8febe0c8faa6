#pragma once
#include <QByteArray>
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
    QSaveFile m_file;
    QString m_error;
    bool m_failed = false;
    qint64 m_written = 0;     // bytes written since open()
    qint64 m_startedUpTo = 0; // bytes already handed to the medium ahead of the sync
};

// Replaces path with bytes as told above. False, with the reason in *error
// when given, if anything went wrong; the old file is then unchanged.
bool Write(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// True when both names lead to one and the same file (same device and inode,
// whatever the spelling of the path, hard links and symbolic links included).
// False when either does not exist.
bool SameFile(const QString &a, const QString &b);

// What lies at a path, following symbolic links.
enum class Kind { Missing, Regular, Directory, Other };
Kind KindOf(const QString &path);

} // namespace SafeFile
