#include "storage/TArchivio.h"

#include "storage/FileLock.h"

#include <QFileInfo>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {
constexpr int kReadAhead = 128; // records per read while scanning
}

TArchivio::~TArchivio() { Chiudi(); }

void TArchivio::fail(const QString &what) const
{
    const QString reason = m_file.errorString();
    throw ArchiveError(reason.isEmpty() ? what : what + QStringLiteral(": ") + reason);
}

void TArchivio::Apri(const QString &path)
{
    Chiudi();
    m_file.setFileName(path);
    // ReadWrite never truncates; it creates the file only when none exists.
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        fail(QStringLiteral("Impossibile aprire l'archivio %1").arg(path));
    m_position = 0;
    m_bufFirst = m_bufCount = 0;
}

int TArchivio::Conteggio() const
{
    if (!m_file.isOpen())
        return 0;
    return int(m_file.size() / TScheda::Size);
}

bool TArchivio::Leggi(TScheda &scheda, int &numero)
{
    if (!m_file.isOpen())
        throw ArchiveError(QStringLiteral("Archivio non aperto"));
    if (m_position < m_bufFirst || m_position >= m_bufFirst + m_bufCount) {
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
            return false;
    }
    std::memcpy(scheda.Data(),
                m_buffer.constData() + qsizetype(m_position - m_bufFirst) * TScheda::Size,
                TScheda::Size);
    ++m_position;
    numero = m_position;
    return true;
}

void TArchivio::Posiziona(int numero)
{
    m_position = numero < 1 ? 0 : numero - 1;
}

void TArchivio::writeAt(qint64 offset, const TScheda &scheda)
{
    m_bufCount = 0; // the read-ahead no longer matches the file
    if (!m_file.seek(offset))
        fail(QStringLiteral("Errore di posizionamento nell'archivio"));
    qint64 done = 0;
    while (done < TScheda::Size) {
        const qint64 n = m_file.write(scheda.Data() + done, TScheda::Size - done);
        if (n <= 0)
            fail(QStringLiteral("Errore di scrittura nell'archivio"));
        done += n;
    }
    // The record must be on the medium before the user is told it is saved:
    // archives live on USB sticks and shared folders too.
#ifdef _WIN32
    if (_commit(m_file.handle()) != 0)
#else
    if (::fsync(m_file.handle()) != 0)
#endif
        fail(QStringLiteral("Errore di scrittura nell'archivio"));
}

void TArchivio::Scrivi(int numero, const TScheda &scheda)
{
    if (!m_file.isOpen())
        throw ArchiveError(QStringLiteral("Archivio non aperto"));
    FileLock lock(m_file.handle());
    if (!lock.ok())
        throw ArchiveError(QStringLiteral("Impossibile bloccare l'archivio per la scrittura"));
    const int count = Conteggio();
    if (numero < 1 || numero > count)
        throw ArchiveError(QStringLiteral("La scheda numero %1 non esiste nell'archivio (schede presenti: %2)")
                               .arg(numero)
                               .arg(count));
    writeAt(qint64(numero - 1) * TScheda::Size, scheda);
}

int TArchivio::Aggiungi(const TScheda &scheda)
{
    if (!m_file.isOpen())
        throw ArchiveError(QStringLiteral("Archivio non aperto"));
    FileLock lock(m_file.handle());
    if (!lock.ok())
        throw ArchiveError(QStringLiteral("Impossibile bloccare l'archivio per la scrittura"));
    const int count = Conteggio();
    writeAt(qint64(count) * TScheda::Size, scheda);
    return count + 1;
}

void TArchivio::Chiudi()
{
    if (m_file.isOpen())
        m_file.close();
    m_bufCount = 0;
    m_buffer = QByteArray();
}
