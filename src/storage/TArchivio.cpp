#include "storage/TArchivio.h"

#include "storage/BatchJournal.h"
#include "storage/FileLock.h"
#include "storage/HalfWrittenRecord.h"
#include "storage/SafeFile.h"

#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
constexpr int kReadAhead = 128; // records per read while scanning

// The keeper of the history of every archive this program writes.
RecordJournal *g_journal = nullptr;

QString NotAnArchive(const QString &path, bool isDir)
{
    return isDir ? QStringLiteral("%1 è una cartella, non un archivio.").arg(path)
                 : QStringLiteral("%1 non è un file normale (è una pipe o un dispositivo) e non può essere un archivio.")
                       .arg(path);
}
} // namespace

void TArchivio::SetJournal(RecordJournal *journal) { g_journal = journal; }

void TArchivio::IgnoreFileSizeSignal()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

TArchivio::~TArchivio() { Chiudi(); }

void TArchivio::fail(const QString &what) const
{
    const QString reason = m_file.errorString();
    throw ArchiveError(reason.isEmpty() ? what : what + QStringLiteral(": ") + reason);
}

void TArchivio::Apri(const QString &path, Modo modo)
{
    Chiudi();
    m_path = path;
    m_modo = modo;
    m_position = 0;
    m_bufFirst = m_bufCount = 0;
    const QIODevice::OpenMode qtMode =
        (modo == Modo::Lettura ? QIODevice::ReadOnly : QIODevice::ReadWrite) | QIODevice::Unbuffered;
#ifdef _WIN32
    // What the name leads to decides: "NUL.vlr" or "COM1.vlr" is a device on
    // Windows, whatever the folder, and a device is never an archive.
    const SafeFile::Kind kind = SafeFile::KindOf(path);
    if (kind == SafeFile::Kind::Directory || kind == SafeFile::Kind::Other)
        throw ArchiveError(NotAnArchive(path, kind == SafeFile::Kind::Directory));
    if (modo == Modo::Lettura && kind == SafeFile::Kind::Missing)
        throw ArchiveError(QStringLiteral("L'archivio %1 non esiste.").arg(path));
    m_file.setFileName(path);
    // ReadWrite never truncates; it creates the file only when none exists.
    if (!m_file.open(qtMode))
        fail(QStringLiteral("Impossibile aprire l'archivio %1").arg(path));
#else
    // Opened without blocking and looked at before anything is read: a pipe
    // opened for reading would otherwise wait for a writer for ever, and a
    // device such as /dev/zero never ends. O_CREAT without O_TRUNC never
    // shortens an existing file.
    const int flags = (modo == Modo::Lettura ? O_RDONLY : (O_RDWR | O_CREAT)) | O_NONBLOCK | O_CLOEXEC;
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT && modo == Modo::Lettura)
            throw ArchiveError(QStringLiteral("L'archivio %1 non esiste.").arg(path));
        if (err == EISDIR)
            throw ArchiveError(NotAnArchive(path, true));
        throw ArchiveError(QStringLiteral("Impossibile aprire l'archivio %1: %2")
                               .arg(path, QString::fromLocal8Bit(std::strerror(err))));
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool isDir = S_ISDIR(st.st_mode);
        ::close(fd);
        throw ArchiveError(NotAnArchive(path, isDir));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_file.setFileName(path);
    if (!m_file.open(fd, qtMode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fail(QStringLiteral("Impossibile aprire l'archivio %1").arg(path));
    }
#endif
    try {
        checkedCount();
    } catch (...) {
        Chiudi();
        throw;
    }
}

qint64 TArchivio::Conteggio() const
{
    if (!m_file.isOpen())
        return 0;
    return m_file.size() / TScheda::Size;
}

qint64 TArchivio::checkedCount() const
{
    const qint64 count = Conteggio();
    if (count > MaxRecords)
        throw ArchiveError(QStringLiteral("L'archivio %1 contiene %2 schede, più di quante il programma possa numerare (%3).")
                               .arg(m_path)
                               .arg(count)
                               .arg(MaxRecords));
    return count;
}

bool TArchivio::Leggi(TScheda &scheda, int &numero)
{
    const char *record = LeggiBytes(numero);
    if (!record)
        return false;
    std::memcpy(scheda.Data(), record, TScheda::Size);
    return true;
}

const char *TArchivio::LeggiBytes(int &numero)
{
    if (!m_file.isOpen())
        throw ArchiveError(QStringLiteral("Archivio non aperto"));
    if (m_position < m_bufFirst || qint64(m_position) >= qint64(m_bufFirst) + m_bufCount) {
        m_buffer.resize(qsizetype(kReadAhead) * TScheda::Size);
        if (!m_file.seek(qint64(m_position) * TScheda::Size))
            fail(QStringLiteral("Errore di posizionamento nell'archivio"));
        qint64 got = 0;
        while (got < m_buffer.size()) {
            const qint64 n = m_file.read(m_buffer.data() + got, m_buffer.size() - got);
            if (n < 0)
                fail(QStringLiteral("Errore di lettura dell'archivio"));
            if (n == 0)
                break;
            got += n;
        }
        m_bufFirst = m_position;
        m_bufCount = int(got / TScheda::Size);
        if (m_bufCount == 0)
            return nullptr;
    }
    const char *record = m_buffer.constData() + qsizetype(m_position - m_bufFirst) * TScheda::Size;
    ++m_position;
    numero = m_position;
    return record;
}

void TArchivio::Posiziona(int numero)
{
    m_position = numero < 1 ? 0 : numero - 1;
}

void TArchivio::requireWritable() const
{
    if (!m_file.isOpen())
        throw ArchiveError(QStringLiteral("Archivio non aperto"));
    if (m_modo != Modo::Scrittura)
        throw ArchiveError(QStringLiteral("L'archivio %1 è aperto in sola lettura").arg(m_path));
}

void TArchivio::readAt(qint64 offset, TScheda &scheda)
{
    if (!m_file.seek(offset))
        fail(QStringLiteral("Errore di posizionamento nell'archivio"));
    qint64 got = 0;
    while (got < TScheda::Size) {
        const qint64 n = m_file.read(scheda.Data() + got, TScheda::Size - got);
        if (n < 0)
            fail(QStringLiteral("Errore di lettura dell'archivio"));
        if (n == 0)
            throw ArchiveError(QStringLiteral("La scheda è stata accorciata durante la lettura"));
        got += n;
    }
}

void TArchivio::writeAt(qint64 offset, const char *data, qint64 size, qint64 *written)
{
    m_bufCount = 0; // the read-ahead no longer matches the file
    if (written)
        *written = 0;
    if (!m_file.seek(offset))
        fail(QStringLiteral("Errore di posizionamento nell'archivio"));
    qint64 done = 0;
    while (done < size) {
        const qint64 n = m_file.write(data + done, size - done);
        if (n <= 0)
            fail(QStringLiteral("Errore di scrittura nell'archivio"));
        done += n;
        if (written)
            *written = done;
    }
}

void TArchivio::flushToMedium()
{
    // The record must be on the medium before the user is told it is saved:
    // archives live on USB sticks and shared folders too.
#ifdef _WIN32
    if (_commit(m_file.handle()) != 0)
#else
    if (::fsync(m_file.handle()) != 0)
#endif
        throw ArchiveError(QStringLiteral("Errore di scrittura nell'archivio: %1")
                               .arg(QString::fromLocal8Bit(std::strerror(errno))));
}

namespace {
void TakeLock(FileLock &lock)
{
    if (!lock.ok())
        throw ArchiveError(QStringLiteral("Impossibile bloccare l'archivio per la scrittura"));
}

QString NoSuchRecord(int numero, qint64 count)
{
    return QStringLiteral("La scheda numero %1 non esiste nell'archivio (schede presenti: %2)").arg(numero).arg(count);
}
} // namespace

void TArchivio::Scrivi(int numero, const TScheda &scheda)
{
    // The same locked path as a change of the stored record, which is then
    // replaced whole.
    Modifica(numero, [&scheda](TScheda &stored) { stored = scheda; });
}

void TArchivio::Modifica(int numero, const std::function<void(TScheda &)> &change)
{
    requireWritable();
    m_avvisoStorico.clear();
    FileLock lock(m_file.handle());
    TakeLock(lock);
    undoBrokenBatch(lock);
    const qint64 count = checkedCount();
    if (numero < 1 || numero > count)
        throw ArchiveError(NoSuchRecord(numero, count));
    const qint64 offset = qint64(numero - 1) * TScheda::Size;
    m_bufCount = 0;
    TScheda stored;
    readAt(offset, stored);
    TScheda scheda = stored;
    change(scheda);
    const QByteArray history = g_journal ? g_journal->Entry(m_origin, numero, &stored, scheda) : QByteArray();
    // A write that fails part-way (a full disk: the record's first blocks fit,
    // the rest do not) would leave the new beginning of the record over its
    // old end. The bytes already written are put back as they were read,
    // still under the lock, so the record is either all new or all old.
    qint64 written = 0;
    try {
        writeAt(offset, scheda.Data(), TScheda::Size, &written);
    } catch (const ArchiveError &e) {
        restoreRecord(numero, offset, stored, written, e);
    }
    try {
        flushToMedium();
    } catch (const ArchiveError &e) {
        // Which of the new bytes reached the medium is unknown: all go back.
        restoreRecord(numero, offset, stored, TScheda::Size, e);
    }
    // The record is on the medium and the lock still held: its history
    // follows, in the order of the writes.
    if (g_journal && !history.isEmpty())
        m_avvisoStorico = g_journal->Append(m_path, history);
}

void TArchivio::restoreRecord(int numero, qint64 offset, const TScheda &stored, qint64 bytes,
                              const ArchiveError &cause)
{
    try {
        if (bytes > 0) {
            writeAt(offset, stored.Data(), bytes);
            flushToMedium();
        }
    } catch (const ArchiveError &) {
        throw HalfWrittenRecord(QStringLiteral("%1. Non è stato possibile riportare la scheda numero %2 com'era prima: "
                                               "potrebbe essere rimasta scritta solo in parte.")
                                    .arg(cause.message())
                                    .arg(numero),
                                numero);
    }
    throw ArchiveError(QStringLiteral("%1. La scheda numero %2 è rimasta com'era, senza le modifiche.")
                           .arg(cause.message())
                           .arg(numero));
}

int TArchivio::Aggiungi(const TScheda &scheda)
{
    return AggiungiTutte({scheda});
}

int TArchivio::AggiungiTutte(const QList<TScheda> &schede)
{
    Lotto lotto(*this, schede.size());
    for (const TScheda &scheda : schede)
        lotto.Aggiungi(scheda);
    return lotto.Concludi();
}

TArchivio::Lotto::Lotto(TArchivio &archivio, qint64 count)
    : m_archivio(archivio), m_count(count)
{
    archivio.requireWritable();
    archivio.m_avvisoStorico.clear();
    m_lock = std::make_unique<FileLock>(archivio.m_file.handle());
    TakeLock(*m_lock);
    archivio.undoBrokenBatch(*m_lock);
    m_first = archivio.checkedCount();
    if (m_first + count > MaxRecords)
        throw ArchiveError(QStringLiteral("L'archivio %1 è pieno: ha già %2 schede e non ne può numerare altre %3.")
                               .arg(archivio.m_path)
                               .arg(m_first)
                               .arg(count));
    m_sizeBefore = archivio.m_file.size();
    // One record is one write: a crash leaves at most a trailing fragment,
    // which is no record. More records need the journal, so that a crash
    // part-way leaves nothing of the batch once the next writer comes.
    m_journaled = count > 1;
    if (m_journaled)
        BatchJournal::Begin(archivio.m_path, m_sizeBefore);
}

TArchivio::Lotto::~Lotto()
{
    if (!m_concluded)
        undo();
}

void TArchivio::Lotto::Aggiungi(const TScheda &scheda)
{
    if (m_written >= m_count)
        throw ArchiveError(QStringLiteral("Il lotto ha già tutte le %1 schede annunciate").arg(m_count));
    // The batch starts after the last whole record, over any trailing fragment.
    const int numero = int(m_first + m_written + 1);
    if (g_journal)
        m_history += g_journal->Entry(m_archivio.m_origin, numero, nullptr, scheda);
    m_archivio.writeAt((m_first + m_written) * TScheda::Size, scheda.Data(), TScheda::Size);
    ++m_written;
}

int TArchivio::Lotto::Concludi()
{
    if (m_written > 0)
        m_archivio.flushToMedium();
    if (m_journaled)
        BatchJournal::End(m_archivio.m_path);
    m_concluded = true;
    // The whole batch is on the medium and the lock still held: its history
    // follows in one append.
    if (g_journal && !m_history.isEmpty())
        m_archivio.m_avvisoStorico = g_journal->Append(m_archivio.m_path, m_history);
    m_history.clear();
    return int(m_first + 1);
}

void TArchivio::Lotto::undo() noexcept
{
    // All or nothing: what this batch wrote goes, so a retry cannot leave
    // the same records twice. The lock is still held here.
    m_archivio.m_bufCount = 0;
    if (m_archivio.m_file.size() == m_sizeBefore && !m_journaled)
        return; // nothing was written
    if (!m_archivio.m_file.resize(m_sizeBefore))
        return; // the journal stays: the next writer cuts the batch off
    try {
        m_archivio.flushToMedium();
        if (m_journaled)
            BatchJournal::End(m_archivio.m_path);
    } catch (...) {
        // the batch's own failure is the one reported; a journal left behind
        // names the length the file has now
    }
}

void TArchivio::undoBrokenBatch(const FileLock &lock)
{
    // Without a real lock a journal may belong to a batch still being
    // written by another workstation: it is left alone.
    if (!lock.held() || !BatchJournal::Exists(m_path))
        return;
    const std::optional<qint64> lengthBefore = BatchJournal::LengthBefore(m_path);
    if (lengthBefore && *lengthBefore < m_file.size()) {
        m_bufCount = 0;
        if (!m_file.resize(*lengthBefore))
            fail(QStringLiteral("Impossibile togliere dall'archivio le schede di un'aggiunta rimasta interrotta"));
        flushToMedium();
    }
    // Removed only once the cut is on the medium; when the removal fails the
    // operation stops here, as a later writer would cut again what this one
    // appended.
    BatchJournal::End(m_path);
}

bool TArchivio::CopiaSottoBlocco(const std::function<bool(const char *, qint64)> &sink,
                                 const std::function<void()> &alsoUnderLock)
{
    if (!m_file.isOpen())
        throw ArchiveError(QStringLiteral("L'archivio non è aperto"));
    FileLock lock(m_file.handle(), FileLock::Mode::Shared);
    TakeLock(lock);
    m_bufCount = 0;
    const qint64 size = m_file.size();
    if (!m_file.seek(0))
        fail(QStringLiteral("Errore di posizionamento nell'archivio"));
    QByteArray buffer(qint64(kReadAhead) * TScheda::Size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const qint64 n = m_file.read(buffer.data(), qMin<qint64>(buffer.size(), size - done));
        if (n < 0)
            fail(QStringLiteral("Errore di lettura dell'archivio"));
        if (n == 0)
            throw ArchiveError(QStringLiteral("L'archivio è stato accorciato durante la copia"));
        if (!sink(buffer.constData(), n))
            return false;
        done += n;
    }
    if (alsoUnderLock)
        alsoUnderLock();
    return true;
}

void TArchivio::Chiudi()
{
    if (m_file.isOpen())
        m_file.close();
    m_bufCount = 0;
    m_buffer = QByteArray();
}
