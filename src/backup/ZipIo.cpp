/*
 * Supplies minizip with a table of C callbacks that do their work on a QFile. Open creates the
 * QFile and hands it out as the stream, the other callbacks cast it back, and Close deletes it.
 * The ZipIo travels along as the opaque pointer, and the failures recorded there outlive the
 * streams, so the caller can still ask for the reason after minizip has reported only a code.
 */
#include "backup/ZipIo.h"

#include <QFile>

#ifdef _WIN32
#include <io.h>
#else
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace {

ZipIo *Owner(voidpf opaque) { return static_cast<ZipIo *>(opaque); }
QFile *File(voidpf stream) { return static_cast<QFile *>(stream); }

// Plain reading is tested first, then EXISTING, which keeps the content and allows both
// directions; what remains creates the file or empties it.
voidpf Open(voidpf opaque, const void *filename, int mode)
{
    const QString &path = *static_cast<const QString *>(filename);
    auto *file = new QFile(path);
    QIODevice::OpenMode qtMode;
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ)
        qtMode = QIODevice::ReadOnly;
    else if (mode & ZLIB_FILEFUNC_MODE_EXISTING)
        qtMode = QIODevice::ReadWrite;
    else
        qtMode = QIODevice::WriteOnly | QIODevice::Truncate;
    // Unbuffered, so that a failed write fails where it happens, with the
    // system's reason (minizip keeps its own buffer).
    if (qtMode != QIODevice::ReadOnly)
        qtMode |= QIODevice::Unbuffered;
    if (!file->open(qtMode)) {
        Owner(opaque)->setError(QStringLiteral("Impossibile aprire %1: %2").arg(path, file->errorString()));
        delete file;
        return nullptr;
    }
    return file;
}

// Returns 0 both at the end of the file and on a failure; TestError tells the two apart.
uLong Read(voidpf opaque, voidpf stream, void *buf, uLong size)
{
    const qint64 n = File(stream)->read(static_cast<char *>(buf), qint64(size));
    if (n < 0) {
        Owner(opaque)->setError(File(stream)->errorString());
        return 0;
    }
    return uLong(n);
}

uLong Write(voidpf opaque, voidpf stream, const void *buf, uLong size)
{
    QFile *file = File(stream);
    const char *data = static_cast<const char *>(buf);
    qint64 done = 0;
    // A short write (the last blocks of a disk) is followed by one more, which
    // fails with the system's reason.
    while (done < qint64(size)) {
        const qint64 n = file->write(data + done, qint64(size) - done);
        // Stopping here returns the count so far: if 40000 of 65536 bytes went in before the
        // failure, minizip gets 40000 and sees a short write.
        if (n <= 0) {
            Owner(opaque)->setError(file->errorString());
            break;
        }
        done += n;
    }
    return uLong(done);
}

ZPOS64_T Tell(voidpf, voidpf stream) { return ZPOS64_T(File(stream)->pos()); }

// Turns the three origins into an absolute position, as QFile::seek takes no other: from the end
// of a 1000-byte file, offset 0 gives 1000. Returns 0 on success and -1 otherwise.
long Seek(voidpf opaque, voidpf stream, ZPOS64_T offset, int origin)
{
    QFile *file = File(stream);
    qint64 target;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_CUR: target = file->pos() + qint64(offset); break;
    case ZLIB_FILEFUNC_SEEK_END: target = file->size() + qint64(offset); break;
    case ZLIB_FILEFUNC_SEEK_SET: target = qint64(offset); break;
    default: return -1;
    }
    if (!file->seek(target)) {
        Owner(opaque)->setError(file->errorString());
        return -1;
    }
    return 0;
}

// Forces what was written to the medium before the file counts as written.
bool Sync(QFile *file)
{
#ifdef _WIN32
    return _commit(file->handle()) == 0; // FlushFileBuffers on the file's handle
#else
    return ::fsync(file->handle()) == 0;
#endif
}

// Deletes the QFile on failure too, so the stream must not be used afterwards. Files opened only
// for reading skip the flush and the sync.
int Close(voidpf opaque, voidpf stream)
{
    QFile *file = File(stream);
    int result = 0;
    if (file->openMode() & QIODevice::WriteOnly) {
        // Flush comes before Sync, which can only force out what the system has already been
        // given.
        if (!file->flush()) {
            Owner(opaque)->setError(file->errorString());
            result = -1;
        } else if (!Sync(file)) {
#ifdef _WIN32
            Owner(opaque)->setError(QStringLiteral("Impossibile scrivere sul disco il file %1").arg(file->fileName()));
#else
            Owner(opaque)->setError(QString::fromLocal8Bit(std::strerror(errno)));
#endif
            result = -1;
        }
    }
    file->close();
    delete file;
    return result;
}

int TestError(voidpf, voidpf stream) { return File(stream)->error() == QFileDevice::NoError ? 0 : 1; }

} // namespace

ZipIo::ZipIo()
{
    m_functions.zopen64_file = Open;
    m_functions.zread_file = Read;
    m_functions.zwrite_file = Write;
    m_functions.ztell64_file = Tell;
    m_functions.zseek64_file = Seek;
    m_functions.zclose_file = Close;
    m_functions.zerror_file = TestError;
    // The table points back at this object, so it must stay in place and alive while minizip has a
    // file open through it; a copied table would still report to the first object.
    m_functions.opaque = this;
}
