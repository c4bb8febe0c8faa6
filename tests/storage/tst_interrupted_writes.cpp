// Writes that stop part-way: a record rewrite cut short by a full disk, and
// a batch append whose process dies in the middle. Neither may leave an
// archive that holds part of what was asked.
//
// Linux cuts the writes with the file-size limit and makes the writer die
// with fork() and its signals. Windows has neither: there the archive lies
// on a small disk that is full (FullDisk), and the writer that dies is this
// program started again and killed at a write (StopAtWrite).
#include "common/TestSupport.h"
#include "storage/HalfWrittenRecord.h"
#include "storage/TArchivio.h"

#include <QDir>
#include <QtTest>

#ifdef _WIN32
#include "common/FullDisk.h"
#include "common/StopAtWrite.h"
#else
#include "common/FileSizeLimit.h"

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

// The work of the writer that dies part-way: a batch of five new records.
int WriteBatchOfFive(const QString &path)
{
    QList<TScheda> batch;
    for (int i = 0; i < 5; ++i)
        batch.append(Named(QStringLiteral("Lotto %1").arg(i)));
    try {
        TArchivio a;
        a.Apri(path);
        a.AggiungiTutte(batch);
    } catch (const ArchiveError &) {
        return 2;
    }
    return 0;
}

#ifdef _WIN32
constexpr qint64 kPage = 4096; // the small disk's block

// The records of WriteArchive, on a disk, with the bytes from 'holeFrom' to
// 'holeTo' (whole pages) never written: a hole of the file, which takes room
// on the disk only once something is written into it. On a full disk a
// write there fails, while the file's other pages still take writes.
bool WriteArchiveWithHole(const QString &path, const QList<TScheda> &schede, qint64 holeFrom, qint64 holeTo)
{
    QByteArray bytes;
    for (const TScheda &s : schede)
        bytes.append(s.Data(), TScheda::Size);
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes.constData(), holeFrom) == holeFrom
           && f.seek(holeTo) && f.write(bytes.constData() + holeTo, bytes.size() - holeTo) == bytes.size() - holeTo;
}

// The small disk for one test: a fresh folder of the test's own, mounted.
QString DiskFolder(const TestEnvironment &env)
{
    const QString folder = env.path(QStringLiteral("disco"));
    QDir().mkdir(folder);
    return folder;
}

// This program started again as the writer of a batch of five, or of a
// rewrite of record 2 whose outcome it writes into a file (see main).
const QString kBatchWriter = QStringLiteral("--scrittore-lotto");
const QString kRewriter = QStringLiteral("--riscrittore");

int RewriteRecordTwo(const QString &path, const QString &outcome)
{
    QString message;
    int numero = 0;
    try {
        TArchivio a;
        a.Apri(path);
        a.Scrivi(2, Named(QStringLiteral("Nuovo")));
    } catch (const HalfWrittenRecord &e) {
        message = e.message();
        numero = e.numero();
    } catch (const ArchiveError &e) {
        message = e.message();
    }
    QFile out(outcome);
    if (!out.open(QIODevice::WriteOnly))
        return 3;
    out.write(QByteArray::number(numero) + '\n' + message.toUtf8());
    return 0;
}
#endif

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
    const QList<TScheda> records{Named("A"), MakeScheda({{"Condomino", "Vecchio"}, {"Energetica", "B"}}), Named("C")};
#ifdef _WIN32
    // No file-size limit on Windows: the archive lies on a full disk, with a
    // hole from the limit's page to the end of record 2's last page, so the
    // disk takes the rewrite up to the limit's page and not a byte past it.
    FullDisk disk(DiskFolder(env));
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));
    const QString path = env.path("disco/R.vlr");
    const qint64 recordEnd = 2 * qint64(TScheda::Size);
    QVERIFY(WriteArchiveWithHole(path, records, limit / kPage * kPage, (recordEnd + kPage - 1) / kPage * kPage));
    QVERIFY(disk.fill());
#else
    const QString path = env.path("R.vlr");
    WriteArchive(path, records);
#endif
    const QByteArray before = ReadAll(path);
    TArchivio a;
    a.Apri(path);
    QString message;
    {
#ifndef _WIN32
        FileSizeLimit cut{qint64(limit)};
#endif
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

#ifndef _WIN32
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
        WriteBatchOfFive(path);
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

#endif

// The record's first page is rewritten, the rest is refused, and then the
// disk refuses the old bytes as well: the error must say that the record
// may be left half written, not only that the write failed.
void TestInterruptedWrites::rewriteThatCannotBePutBackSaysSo()
{
    TestEnvironment env;
#ifdef _WIN32
    // The record's first page fits on the full disk, the rest falls in a
    // hole of the file. A rewriter of this program, watched, has its
    // archive's handle swapped for a read-only one as it writes the rest:
    // from then on, putting the record back fails too.
    FullDisk disk(DiskFolder(env));
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));
    const QString path = env.path("disco/R.vlr");
    QVERIFY(WriteArchiveWithHole(path, {Named("A"), Named("Vecchio"), Named("C")}, 2 * kPage, 3 * kPage));
    QVERIFY(disk.fill());
    const QString outcome = env.path("esito.txt");
    const quint64 rest = 2 * TScheda::Size - 2 * kPage; // what did not fit of record 2
    QString why;
    const int code = RunWithWritesTakenAway(QCoreApplication::applicationFilePath(), {kRewriter, path, outcome},
                                            NthWriteOf(rest, 1), path, &why);
    QVERIFY2(code == 0, qPrintable(why.isEmpty() ? QStringLiteral("the rewriter ended with %1").arg(code) : why));
    const QByteArray told = ReadAll(outcome);
    const int numero = told.left(told.indexOf('\n')).toInt();
    const QString message = QString::fromUtf8(told.mid(told.indexOf('\n') + 1));
#else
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
#endif
    QVERIFY2(message.contains(QStringLiteral("Non è stato possibile riportare la scheda numero 2 com'era prima")),
             qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("potrebbe essere rimasta scritta solo in parte")), qPrintable(message));
    QCOMPARE(numero, 2); // the windows can name the record in their own words
}

void TestInterruptedWrites::batchOfDeadWriterUndoneByNextWriter_data()
{
    QTest::addColumn<QString>("death"); // how the writer died
    QTest::addColumn<QString>("next"); // what the next writer does
    QTest::addColumn<int>("diedAfter"); // whole records of the batch written when it died
#ifdef _WIN32
    // Killed as it enters the write of a record; or cut part-way through a
    // record by a full disk, and killed at its next write.
    const QStringList deaths{QStringLiteral("killed"), QStringLiteral("cut")};
#else
    // The file-size limit cuts a record part-way; the writer dies at its next
    // write, of the limit's signal or killed from its handler.
    const QStringList deaths{QStringLiteral("SIGKILL"), QStringLiteral("SIGXFSZ")};
#endif
    for (const QString &death : deaths) {
        const QByteArray name = death.toLatin1();
        QTest::newRow(name + ", then Aggiungi") << death << "Aggiungi" << 2;
        QTest::newRow(name + ", then AggiungiTutte") << death << "AggiungiTutte" << 3;
        QTest::newRow(name + ", then Modifica") << death << "Modifica" << 1;
    }
    QTest::newRow("died before its first record, then Aggiungi") << deaths.first() << "Aggiungi" << 0;
}

// The records a batch wrote before its process died are gone as soon as
// another writer takes the lock, whatever it came to do, and only they.
void TestInterruptedWrites::batchOfDeadWriterUndoneByNextWriter()
{
    QFETCH(QString, death);
    QFETCH(QString, next);
    QFETCH(int, diedAfter);
    TestEnvironment env;
    // The batch starts at record 3, over the trailing fragment.
    const qint64 cutFrom = (2 + diedAfter) * qint64(TScheda::Size); // the record it died in
#ifdef _WIN32
    FullDisk disk(DiskFolder(env));
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));
    const QString path = env.path("disco/Lotto.vlr");
    WriteArchive(path, {Named("A"), Named("B")}, QByteArray(100, 'f'));
    const qint64 sizeBefore = QFileInfo(path).size();
    QString why;
    const QString self = QCoreApplication::applicationFilePath();
    if (death == "killed") {
        QVERIFY2(RunKilledAtWrite(self, {kBatchWriter, path}, NthWriteOf(TScheda::Size, diedAfter + 1), &why),
                 qPrintable(why));
        QCOMPARE(QFileInfo(path).size(), diedAfter == 0 ? sizeBefore : cutFrom);
    } else {
        // Room for the journal (a page) and up to the first page end past
        // the record's start: the disk takes the record up to there, and the
        // writer is killed as it writes the rest again.
        const qint64 filled = (sizeBefore + kPage - 1) / kPage * kPage;
        const qint64 stop = qMax(filled, (cutFrom / kPage + 1) * kPage);
        QVERIFY(disk.fill(kPage + stop - filled));
        QVERIFY2(RunKilledAtWrite(self, {kBatchWriter, path}, NthWriteOf(cutFrom + TScheda::Size - stop, 1), &why),
                 qPrintable(why));
        QCOMPARE(QFileInfo(path).size(), stop);
        QVERIFY(QFile::remove(env.path("disco/.riempimento"))); // room for the next writer
    }
#else
    const QString path = env.path("Lotto.vlr");
    WriteArchive(path, {Named("A"), Named("B")}, QByteArray(100, 'f'));
    const qint64 sizeBefore = QFileInfo(path).size();
    // The limit falls inside the record it died in.
    const int signal = death == "SIGKILL" ? SIGKILL : SIGXFSZ;
    const qint64 limit = cutFrom + TScheda::Size / 2;
    QCOMPARE(BatchKilledAt(path, limit, signal), signal);
    QCOMPARE(QFileInfo(path).size(), limit); // what the dead batch left
#endif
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
#ifdef _WIN32
    // A disk with room for the journal and one more record.
    FullDisk disk(DiskFolder(env));
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));
    const QString path = env.path("disco/B.vlr");
#else
    const QString path = env.path("B.vlr");
#endif
    WriteArchive(path, {Named("A")});
    const QByteArray before = ReadAll(path);
    TArchivio a;
    a.Apri(path);
    {
#ifdef _WIN32
        QVERIFY(disk.fill(2 * kPage));
#else
        FileSizeLimit limit(rlim_t(TScheda::Size) * 3);
#endif
        QVERIFY_THROWS_EXCEPTION(ArchiveError, a.AggiungiTutte({Named("B"), Named("C"), Named("D")}));
    }
    a.Chiudi();
    QCOMPARE(ReadAll(path), before);
    QVERIFY(!QFileInfo::exists(path + ".lotto"));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
#ifdef _WIN32
    // Started again by the tests as a writer that stops part-way.
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == kBatchWriter)
        return WriteBatchOfFive(args[2]);
    if (args.size() == 4 && args[1] == kRewriter)
        return RewriteRecordTwo(args[2], args[3]);
#endif
    TestInterruptedWrites test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_interrupted_writes.moc"
