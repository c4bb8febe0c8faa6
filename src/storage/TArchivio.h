#pragma once
#include "base/MessageError.h"
#include "storage/RecordJournal.h"
#include "storage/TScheda.h"

#include <QFile>
#include <QList>
#include <QString>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

class FileLock;

// A failure of an archive operation; what() and message() hold the system's
// description of what went wrong. The calling window words its own message.
class ArchiveError : public MessageError
{
public:
    explicit ArchiveError(const QString &message) : MessageError(message) {}
};

// An open archive file: fixed 4877-byte records, no header, record n at
// offset (n - 1) * 4877. Opened for one operation and closed before it
// returns (the destructor closes it on every path, exceptions included).
// Every failure throws ArchiveError.
//
// Writers (Scrivi, Modifica, Aggiungi, AggiungiTutte) hold the append lock
// from the moment they look at the file to the moment the bytes are on the
// medium, so two workstations never take the same offset nor lose each
// other's change of a record. Readers never lock. A writer that takes the
// lock first undoes a batch append whose writer died part-way.
class TArchivio
{
public:
    // Record numbers are ints; an archive with more records than that cannot
    // be numbered and is refused before anything is read or written.
    static constexpr qint64 MaxRecords = std::numeric_limits<int>::max();

    enum class Modo {
        Lettura,  // read only; a missing file is an error, nothing is created
        Scrittura // read and write; a missing file is created empty
    };

    // A write past the process's file-size limit raises a signal that ends
    // the process in the middle of the write. Each program calls this once
    // at start: the signal is ignored, the write fails with an error, and the
    // writer's own undo runs (a batch leaves nothing, a record stays whole).
    static void IgnoreFileSizeSignal();

    // The keeper of the archives' history, told of every record written
    // (RecordJournal.h); null records nothing. Set once at start.
    static void SetJournal(RecordJournal *journal);

    TArchivio() = default;
    ~TArchivio();
    TArchivio(const TArchivio &) = delete;
    TArchivio &operator=(const TArchivio &) = delete;

    // Opens the archive, shared with other processes. Only a regular file is
    // accepted (a folder, pipe or device is refused without being opened for
    // reading, so nothing can hang). An existing file is never truncated or
    // recreated.
    void Apri(const QString &path, Modo modo = Modo::Scrittura);

    // Reads the record at the current position and moves on; numero gets its
    // 1-based number. False, reading nothing, when no whole record is left
    // (a trailing fragment is not a record).
    bool Leggi(TScheda &scheda, int &numero);
    // The same without the copy: the record's TScheda::Size bytes inside the
    // reader's buffer, valid until the next read, Posiziona or Chiudi;
    // nullptr when no whole record is left. For scans that only look at a
    // few fields of every record.
    const char *LeggiBytes(int &numero);

    // Moves the position to just before record numero (1-based).
    void Posiziona(int numero);

    // Replaces record n (1..count). A number beyond the count is refused:
    // writing there would leave a gap that reads as phantom records.
    void Scrivi(int numero, const TScheda &scheda);

    // Reads record n as it is stored, lets 'change' edit it and writes it
    // back, all under the append lock, so no change made meanwhile by
    // another process is lost. Nothing is written when 'change' throws.
    // When the write fails, the record gets back the bytes it had, and the
    // error says whether even that failed.
    void Modifica(int numero, const std::function<void(TScheda &)> &change);

    // Writes the record after the last whole one (over any trailing fragment)
    // and returns its number. The count is taken under the lock.
    int Aggiungi(const TScheda &scheda);

    // Appends all the records, or none: on any failure the file is cut back
    // to its length before the batch, and a batch of more than one record
    // is journaled (BatchJournal.h) so that a process dying part-way leaves
    // nothing of it either. Returns the number of the first one.
    int AggiungiTutte(const QList<TScheda> &schede);

    // A batch append fed one record at a time, for batches too large to
    // hold in memory (the import of a large file): all or nothing, as
    // AggiungiTutte, which is made of one. The append lock is held from the
    // moment it is made to the moment it is concluded or dropped.
    class Lotto
    {
    public:
        // Takes the lock, undoes a broken batch, makes sure 'count' more
        // records can be numbered and, for more than one, writes the journal.
        Lotto(TArchivio &archivio, qint64 count);
        // A batch never concluded (an exception on the way) leaves nothing.
        ~Lotto();
        Lotto(const Lotto &) = delete;
        Lotto &operator=(const Lotto &) = delete;

        void Aggiungi(const TScheda &scheda);
        // Forces the batch to the medium and removes its journal; returns the
        // number of its first record.
        int Concludi();

    private:
        void undo() noexcept;

        TArchivio &m_archivio;
        std::unique_ptr<FileLock> m_lock;
        qint64 m_count = 0;      // records announced
        qint64 m_written = 0;    // records written so far
        qint64 m_first = 0;      // records before the batch
        qint64 m_sizeBefore = 0; // the file's length before the batch
        bool m_journaled = false;
        bool m_concluded = false;
        QByteArray m_history; // the journal's text of the records written so far
    };

    // How the records appended from now on came (the journal tells an
    // import from a record typed in); Typed unless set.
    void SetOrigin(RecordJournal::Origin origin) { m_origin = origin; }

    // What the last write had to say about the history of the archive: empty
    // when its journal line was written (or there was nothing to record),
    // else an Italian notice that the record is saved but its history could
    // not be written. The write itself has succeeded either way.
    QString AvvisoStorico() const { return m_avvisoStorico; }

    // The whole file as it lies between two writes, for a copy of it: takes
    // the append lock (shared, so copies do not keep each other out, but no
    // append or record write can run meanwhile), hands every byte from the
    // start to the end found under the lock to 'sink' in pieces, then runs
    // 'alsoUnderLock' (for the files that are written under the archive's
    // lock, its journals) before letting the lock go. 'sink' returning false
    // stops the copy; the result is then false. The bytes are read through
    // this object's own handle: on POSIX, closing any other handle of the
    // same file in this process would drop the lock.
    bool CopiaSottoBlocco(const std::function<bool(const char *data, qint64 size)> &sink,
                          const std::function<void()> &alsoUnderLock = {});

    // Number of whole records in the file now.
    qint64 Conteggio() const;

    void Chiudi();

    bool IsOpen() const { return m_file.isOpen(); }

private:
    // *written, when given, gets the bytes written so far also when it throws.
    void writeAt(qint64 offset, const char *data, qint64 size, qint64 *written = nullptr);
    // After 'cause', puts back the first 'bytes' bytes of record numero as
    // they were read, then throws 'cause' with a word on the record's state.
    [[noreturn]] void restoreRecord(int numero, qint64 offset, const TScheda &stored, qint64 bytes, const ArchiveError &cause);
    void readAt(qint64 offset, TScheda &scheda);
    void flushToMedium();
    void requireWritable() const;
    qint64 checkedCount() const;
    // Run by every writer once it holds the append lock, before anything
    // else: cuts off what a batch whose writer died left behind.
    void undoBrokenBatch(const FileLock &lock);
    [[noreturn]] void fail(const QString &what) const;

    QFile m_file;
    QString m_path;
    Modo m_modo = Modo::Lettura;
    RecordJournal::Origin m_origin = RecordJournal::Origin::Typed;
    QString m_avvisoStorico;
    int m_position = 0; // records before the current position

    // Read-ahead for sequential reading: whole records starting at m_bufFirst.
    QByteArray m_buffer;
    int m_bufFirst = 0;
    int m_bufCount = 0;
};
