#include "storage/TArchivio.h"

#include "storage/FileLock.h"

#include <QFileInfo>
#include <cerrno>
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

QString NotAnArchive(const QString &path, bool isDir)
{
    return isDir ? QStringLiteral("%1 è una cartella, non un archivio.").arg(path)
                 : QStringLiteral("%1 non è un file normale (è una pipe o un dispositivo) e non può essere un archivio.")
                       .arg(path);
}
} // namespace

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
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw ArchiveError(NotAnArchive(path, info.isDir()));
    if (modo == Modo::Lettura && !info.exists())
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

void TArchivio::writeAt(qint64 offset, const char *data, qint64 size)
{
    m_bufCount = 0; // the read-ahead no longer matches the file
    if (!m_file.seek(offset))
        fail(QStringLiteral("Errore di posizionamento nell'archivio"));
    qint64 done = 0;
    while (done < size) {
        const qint64 n = m_file.write(data + done, size - done);
        if (n <= 0)
            fail(QStringLiteral("Errore di scrittura nell'archivio"));
        done += n;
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
    FileLock lock(m_file.handle());
    TakeLock(lock);
    const qint64 count = checkedCount();
    if (numero < 1 || numero > count)
        throw ArchiveError(NoSuchRecord(numero, count));
    const qint64 offset = qint64(numero - 1) * TScheda::Size;
    m_bufCount = 0;
    TScheda scheda;
    readAt(offset, scheda);
    change(scheda);
    writeAt(offset, scheda.Data(), TScheda::Size);
    flushToMedium();
}

int TArchivio::Aggiungi(const TScheda &scheda)
{
    return AggiungiTutte({scheda});
}

int TArchivio::AggiungiTutte(const QList<TScheda> &schede)
{
    requireWritable();
    FileLock lock(m_file.handle());
    TakeLock(lock);
    const qint64 count = checkedCount();
    if (count + schede.size() > MaxRecords)
        throw ArchiveError(QStringLiteral("L'archivio %1 è pieno: ha già %2 schede e non ne può numerare altre %3.")
                               .arg(m_path)
                               .arg(count)
                               .arg(schede.size()));
    if (schede.isEmpty())
        return int(count + 1);
    const qint64 sizeBefore = m_file.size();
    try {
        qint64 offset = count * TScheda::Size;
        for (const TScheda &scheda : schede) {
            writeAt(offset, scheda.Data(), TScheda::Size);
            offset += TScheda::Size;
        }
        flushToMedium();
    } catch (...) {
        // All or nothing: what this batch wrote goes, so a retry cannot
        // leave the same records twice. The lock is still held here.
        m_bufCount = 0;
        if (m_file.resize(sizeBefore)) {
            try {
                flushToMedium();
            } catch (const ArchiveError &) {
                // the append's own failure is the one reported
            }
        }
        throw;
    }
    return int(count + 1);
}

void TArchivio::Chiudi()
{
    if (m_file.isOpen())
        m_file.close();
    m_bufCount = 0;
    m_buffer = QByteArray();
}
