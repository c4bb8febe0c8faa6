#pragma once
#include <QString>

#include <minizip/ioapi.h>

// The file access minizip uses for the backup copies, through QFile: a path
// is a QString all the way down, so accented names, drive letters and UNC
// shares work on Windows as on Linux, and the system's reason for a failed
// read or write (a full disk above all) reaches the caller.
//
// minizip is handed a pointer to the QString path where it expects a file
// name. A file written through these functions is forced to the medium when
// it is closed; a failure there makes zipClose fail.
class ZipIo
{
public:
    ZipIo();
    ZipIo(const ZipIo &) = delete;
    ZipIo &operator=(const ZipIo &) = delete;

    zlib_filefunc64_def *functions() { return &m_functions; }

    // The first failure met since the object was made, in the system's words;
    // empty when none.
    QString errorString() const { return m_error; }
    void setError(const QString &error)
    {
        if (m_error.isEmpty())
            m_error = error;
    }

private:
    zlib_filefunc64_def m_functions;
    QString m_error;
};
