#pragma once
#include "storage/TScheda.h"

#include <QFile>
#include <QString>
#include <stdexcept>

// A failure of an archive operation; what() and message() hold the system's
// description of what went wrong. The calling window words its own message.
class ArchiveError : public std::runtime_error
{
public:
    explicit ArchiveError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// An open archive file: fixed 4877-byte records, no header, record n at
// offset (n - 1) * 4877. Opened for one operation and closed before it
// returns (the destructor closes it on every path, exceptions included).
// Every failure throws ArchiveError.
class TArchivio
{
public:
    TArchivio() = default;
    ~TArchivio();
    TArchivio(const TArchivio &) = delete;
    TArchivio &operator=(const TArchivio &) = delete;

    // Opens the file for reading and writing, shared; creates it empty when
    // no file is there. An existing file is never truncated or recreated.
    void Apri(const QString &path);

    // Reads the record at the current position and moves on; numero gets its
    // 1-based number. False, reading nothing, when no whole record is left
    // (a trailing fragment is not a record).
    bool Leggi(TScheda &scheda, int &numero);

    // Moves the position to just before record numero (1-based).
    void Posiziona(int numero);

    // Replaces record n (1..count). A number beyond the count is refused:
    // writing there would leave a gap that reads as phantom records.
    void Scrivi(int numero, const TScheda &scheda);

    // Writes the record after the last whole one (over any trailing fragment)
    // and returns its number. The count is taken under an exclusive lock.
    int Aggiungi(const TScheda &scheda);

    // Number of whole records in the file now.
    int Conteggio() const;

    void Chiudi();

    bool IsOpen() const { return m_file.isOpen(); }

private:
    void writeAt(qint64 offset, const TScheda &scheda);
    [[noreturn]] void fail(const QString &what) const;

    QFile m_file;
    int m_position = 0; // records before the current position

    // Read-ahead for sequential reading: whole records starting at m_bufFirst.
    QByteArray m_buffer;
    int m_bufFirst = 0;
    int m_bufCount = 0;
};
