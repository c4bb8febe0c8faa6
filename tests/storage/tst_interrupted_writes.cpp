// Writes that stop part-way: a record rewrite cut short by a full disk, and
// a batch append whose process dies in the middle. Neither may leave an
// archive that holds part of what was asked.
#include "common/FileSizeLimit.h"
#include "common/TestSupport.h"
#include "storage/HalfWrittenRecord.h"
#include "storage/TArchivio.h"

#include <QDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QList<TScheda> ReadAllRecords(const QString &path)
{
    QList<TScheda> out;
    TArchivio a;
    a.Apri(path, TArchivio::Modo::Lettura);
    TScheda s;
    int n = 0;
    while (a.Leggi(s, n))
        out.append(s);
    return out;
}

TScheda Named(const QString &name) { return MakeScheda({{"Condomino", name}}); }

} // namespace

class TestInterruptedWrites : public QObject
{
    Q_OBJECT
private slots:
    void failedRewriteLeavesRecordWhole_data();
    void failedRewriteLeavesRecordWhole();
    void rewriteThatCannotBePutBackSaysSo();
    void batchOfDeadWriterUndoneByNextWriter_data();
    void batchOfDeadWriterUndoneByNextWriter();
    void journalLeftAloneOrRemoved_data();
    void journalLeftAloneOrRemoved();
    void failedBatchLeavesNoJournal();
};

void TestInterruptedWrites::failedRewriteLeavesRecordWhole_data()
{
    QTest::addColumn<bool>("whole");   // Scrivi of a whole record, or Modifica of two fields
    QTest::addColumn<qint64>("limit"); // writes past this offset fail
    // Record 2 begins at 4877: 3315 bytes of it fit below 8192, the rest not.
    QTest::newRow("Scrivi, cut part-way") << true << qint64(8192);
    QTest::newRow("Modifica, cut part-way") << false << qint64(8192);
    QTest::newRow("Modifica, nothing fits") << false << qint64(TScheda::Size);
}

// A rewrite that the disk cuts short must not leave the record with its new
// beginning and its old end.
void TestInterruptedWrites::failedRewriteLeavesRecordWhole()
{
    QFETCH(bool, whole);
    QFETCH(qint64, limit);
    TestEnvironment env;
    const QString path = env.path("R.vlr");
    WriteArchive(path, {Named("A"), MakeScheda({{"Condomino", "Vecchio"}, {"Energetica", "B"}}), Named("C")});
    const QByteArray before = ReadAll(path);
    TArchivio a;
    a.Apri(path);
    QString message;
    {
        FileSizeLimit cut{qint64(limit)};
        try {
            if (whole)
                a.Scrivi(2, MakeScheda({{"Condomino", "Nuovo"}, {"Energetica", "A4"}}));
            else
                a.Modifica(2, [](TScheda &s) {
                    s.Set(TScheda::Condomino, QStringLiteral("Nuovo"));
                    s.Set(TScheda::Energetica, QStringLiteral("A4"));
                });
            QFAIL("the write past the limit succeeded");
        } catch (const ArchiveError &e) {
            message = e.message();
        }
    }
    a.Chiudi();
    QCOMPARE(ReadAll(path), before);
    QVERIFY2(message.contains(QStringLiteral("scheda numero 2 è rimasta com'era")), qPrintable(message));
}

namespace {
void DieAtOnce(int) { ::raise(SIGKILL); }

// A writer that dies part-way through a batch of five: a child process that
// may write only up to 'limit' bytes into any file, and is killed there
// (the file-size limit signal, or SIGKILL sent from its handler). Returns
// the signal that ended it, or 0.
int BatchKilledAt(const QString &path, qint64 limit, int signal)
{
    const pid_t child = ::fork();
    if (child == 0) {
        struct rlimit noCore = {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        std::signal(SIGXFSZ, signal == SIGKILL ? DieAtOnce : SIG_DFL);
        struct rlimit size = {rlim_t(limit), rlim_t(limit)};
        ::setrlimit(RLIMIT_FSIZE, &size);
        QList<TScheda> batch;
        for (int i = 0; i < 5; ++i)
            batch.append(Named(QStringLiteral("Lotto %1").arg(i)));
        try {
            TArchivio a;
            a.Apri(path);
            a.AggiungiTutte(batch);
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return 0;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}
} // namespace

namespace {
int g_archiveFd = -1;
int g_readOnlyFd = -1;
// Run when a write crosses the file-size limit: from then on the archive's
// descriptor takes no writes at all, so putting the record back fails too.
void TakeWritesAway(int) { ::dup2(g_readOnlyFd, g_archiveFd); }

// The descriptor this process holds open on 'path', or -1.
int DescriptorOf(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &entry : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFileInfo(fds.filePath(entry)).symLinkTarget() == canonical)
            return entry.toInt();
    return -1;
}
} // namespace

// The record's first page is rewritten, the rest is refused, and then the
// disk refuses the old bytes as well: the error must say that the record
// may be left half written, not only that the write failed.
void TestInterruptedWrites::rewriteThatCannotBePutBackSaysSo()
{
    TestEnvironment env;
    const QString path = env.path("R.vlr");
    WriteArchive(path, {Named("A"), Named("Vecchio"), Named("C")});
    TArchivio a;
    a.Apri(path);
    g_archiveFd = DescriptorOf(path);
    QVERIFY(g_archiveFd >= 0);
    g_readOnlyFd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    QVERIFY(g_readOnlyFd >= 0);
    QString message;
    struct rlimit old = {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, TakeWritesAway);
    struct rlimit limit = old;
    limit.rlim_cur = 8192; // record 2 starts at 4877: 3315 of its bytes fit
    ::setrlimit(RLIMIT_FSIZE, &limit);
    int numero = 0;
    try {
        a.Scrivi(2, Named("Nuovo"));
    } catch (const HalfWrittenRecord &e) {
        message = e.message();
        numero = e.numero();
    } catch (const ArchiveError &e) {
        message = e.message();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    a.Chiudi();
    ::close(g_readOnlyFd);
    QVERIFY2(message.contains(QStringLiteral("Non è stato possibile riportare la scheda numero 2 com'era prima")),
             qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("potrebbe essere rimasta scritta solo in parte")), qPrintable(message));
    QCOMPARE(numero, 2); // the windows can name the record in their own words
}

void TestInterruptedWrites::batchOfDeadWriterUndoneByNextWriter_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("next"); // what the next writer does
    QTest::addColumn<int>("diedAfter"); // whole records of the batch written when it died
    for (const int signal : {SIGKILL, SIGXFSZ}) {
        const QByteArray name = signal == SIGKILL ? "SIGKILL" : "SIGXFSZ";
        QTest::newRow(name + ", then Aggiungi") << signal << "Aggiungi" << 2;
        QTest::newRow(name + ", then AggiungiTutte") << signal << "AggiungiTutte" << 3;
        QTest::newRow(name + ", then Modifica") << signal << "Modifica" << 1;
    }
    QTest::newRow("died before its first record, then Aggiungi") << int(SIGKILL) << "Aggiungi" << 0;
}

// The records a batch wrote before its process died are gone as soon as
// another writer takes the lock, whatever it came to do, and only they.
void TestInterruptedWrites::batchOfDeadWriterUndoneByNextWriter()
{
    QFETCH(int, signal);
    QFETCH(QString, next);
    QFETCH(int, diedAfter);
    TestEnvironment env;
    const QString path = env.path("Lotto.vlr");
    WriteArchive(path, {Named("A"), Named("B")}, QByteArray(100, 'f'));
    const qint64 sizeBefore = QFileInfo(path).size();
    // The batch starts at record 3; the limit falls inside record 3 + diedAfter.
    const qint64 limit = (2 + diedAfter) * qint64(TScheda::Size) + TScheda::Size / 2;
    QCOMPARE(BatchKilledAt(path, limit, signal), signal);
    QCOMPARE(QFileInfo(path).size(), limit); // what the dead batch left
    QVERIFY(QFileInfo::exists(path + ".lotto"));

    TArchivio a;
    a.Apri(path);
    if (next == "Aggiungi") {
        QCOMPARE(a.Aggiungi(Named("Dopo")), 3);
    } else if (next == "AggiungiTutte") {
        QCOMPARE(a.AggiungiTutte({Named("Dopo"), Named("Dopo 2")}), 3);
    } else {
        a.Modifica(1, [](TScheda &s) { s.Set(TScheda::Note, QStringLiteral("cambiata")); });
        QCOMPARE(QFileInfo(path).size(), sizeBefore);
    }
    a.Chiudi();
    QVERIFY(!QFileInfo::exists(path + ".lotto"));
    QStringList names;
    for (const TScheda &s : ReadAllRecords(path))
        names << s.Get(TScheda::Condomino);
    QStringList expected{"A", "B"};
    if (next == "Aggiungi")
        expected << "Dopo";
    else if (next == "AggiungiTutte")
        expected << "Dopo" << "Dopo 2";
    QCOMPARE(names, expected);
}

void TestInterruptedWrites::journalLeftAloneOrRemoved_data()
{
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<qint64>("sizeAfter"); // of the archive, before the new record
    const qint64 two = 2 * TScheda::Size;
    QTest::newRow("whole, names two records")
        << QByteArray("lunghezza dell'archivio prima del lotto: " + QByteArray::number(two) + " byte\n") << two;
    // Cut short while it was written: its batch never wrote a byte.
    QTest::newRow("cut in its number") << QByteArray("lunghezza dell'archivio prima del lotto: 97") << 4 * qint64(TScheda::Size);
    QTest::newRow("cut before its end") << QByteArray("lunghezza dell'archivio prima del lotto: 9754 by")
                                       << 4 * qint64(TScheda::Size);
    QTest::newRow("empty") << QByteArray() << 4 * qint64(TScheda::Size);
    QTest::newRow("names more than the file holds")
        << QByteArray("lunghezza dell'archivio prima del lotto: 99999999 byte\n") << 4 * qint64(TScheda::Size);
}

// A journal is trusted only when whole, never makes the file longer, and is
// gone once the next writer has looked at it.
void TestInterruptedWrites::journalLeftAloneOrRemoved()
{
    QFETCH(QByteArray, journal);
    QFETCH(qint64, sizeAfter);
    TestEnvironment env;
    const QString path = env.path("G.vlr");
    WriteArchive(path, {Named("A"), Named("B"), Named("C"), Named("D")});
    {
        QFile f(path + ".lotto");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(journal);
    }
    TArchivio a;
    a.Apri(path);
    QCOMPARE(a.Aggiungi(Named("Nuova")), int(sizeAfter / TScheda::Size) + 1);
    a.Chiudi();
    QCOMPARE(QFileInfo(path).size(), sizeAfter + TScheda::Size);
    QVERIFY(!QFileInfo::exists(path + ".lotto"));
}

// A batch that fails while its process lives is undone by the process
// itself, journal included.
void TestInterruptedWrites::failedBatchLeavesNoJournal()
{
    TestEnvironment env;
    const QString path = env.path("B.vlr");
    WriteArchive(path, {Named("A")});
    const QByteArray before = ReadAll(path);
    TArchivio a;
    a.Apri(path);
    {
        FileSizeLimit limit(rlim_t(TScheda::Size) * 3);
        QVERIFY_THROWS_EXCEPTION(ArchiveError, a.AggiungiTutte({Named("B"), Named("C"), Named("D")}));
    }
    a.Chiudi();
    QCOMPARE(ReadAll(path), before);
    QVERIFY(!QFileInfo::exists(path + ".lotto"));
}

QTEST_GUILESS_MAIN(TestInterruptedWrites)
#include "tst_interrupted_writes.moc"
