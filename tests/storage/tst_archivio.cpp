// The archive file: fixed records, no header, never truncated, every failure
// reported, concurrent appends from several processes never lost.
#include "common/Fixtures.h"
#include "storage/TArchivio.h"

#include "storage/FileLock.h"

#include <QtTest>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include "common/FullDisk.h"
#include "common/ImportHook.h"

#include <atomic>
#include <io.h>
#include <windows.h>
#else
#include "common/FileSizeLimit.h"

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {
QList<TScheda> ReadAllRecords(const QString &path)
{
    QList<TScheda> out;
    TArchivio a;
    a.Apri(path);
    TScheda s;
    int n = 0;
    while (a.Leggi(s, n)) {
        if (n != out.size() + 1)
            throw ArchiveError(QStringLiteral("unexpected number"));
        out.append(s);
    }
    return out;
}

#ifdef _WIN32
const wchar_t *Wide(const QString &path) { return reinterpret_cast<const wchar_t *>(path.utf16()); }

// A handle of its own on the file: Windows locks belong to a handle, so one
// taken through another handle keeps this one out, even in this process, as
// another workstation's lock does.
HANDLE OpenAgain(const QString &path)
{
    return CreateFileW(Wide(QDir::toNativeSeparators(path)), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Whether the range can be locked through 'h' now (it is let go at once).
bool Lockable(HANDLE h, qint64 start, qint64 length)
{
    OVERLAPPED at = {};
    at.Offset = DWORD(start & 0xFFFFFFFFLL);
    at.OffsetHigh = DWORD(start >> 32);
    const DWORD low = DWORD(length & 0xFFFFFFFFLL), high = DWORD(length >> 32);
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, low, high, &at))
        return false;
    UnlockFileEx(h, 0, low, high, &at);
    return true;
}

// Windows has no table of the locks waited for: the program's own calls to
// LockFileEx are watched instead (ImportHook), and a call that waits for the
// append lock's byte is what /proc/locks shows as a waiter on Linux.
ImportHook *g_lockHook = nullptr;
std::atomic<bool> g_waitsForLock{false};

BOOL WINAPI WatchedLockFileEx(HANDLE h, DWORD flags, DWORD reserved, DWORD low, DWORD high, LPOVERLAPPED at)
{
    const qint64 offset = qint64(at->OffsetHigh) << 32 | at->Offset;
    if (!(flags & LOCKFILE_FAIL_IMMEDIATELY) && offset == FileLock::LockOffset)
        g_waitsForLock = true;
    using Call = BOOL(WINAPI *)(HANDLE, DWORD, DWORD, DWORD, DWORD, LPOVERLAPPED);
    return reinterpret_cast<Call>(g_lockHook->original())(h, flags, reserved, low, high, at);
}
#else
// Whether the kernel's table of locks shows process 'pid' waiting for a
// lock on the file with inode 'inode'. Reads /proc/locks with plain system
// calls, as a forked child of the test may.
bool WaitsForLock(pid_t pid, ino_t inode)
{
    const int fd = ::open("/proc/locks", O_RDONLY);
    if (fd < 0)
        return false;
    static char text[1 << 16];
    ssize_t size = 0, got;
    while (size < ssize_t(sizeof text) - 1 && (got = ::read(fd, text + size, sizeof text - 1 - size)) > 0)
        size += got;
    ::close(fd);
    text[size] = '\0';
    // A waiter's line: "N: -> POSIX  ADVISORY  WRITE PID MAJ:MIN:INODE START END".
    for (char *line = text; line && *line;) {
        char *end = std::strchr(line, '\n');
        if (end)
            *end = '\0';
        long long linePid = 0;
        unsigned long long lineInode = 0;
        unsigned major = 0, minor = 0;
        const char *arrow = std::strstr(line, "->");
        if (arrow
            && std::sscanf(arrow, "-> %*s %*s %*s %lld %x:%x:%llu", &linePid, &major, &minor, &lineInode) == 4
            && linePid == pid && lineInode == inode)
            return true;
        line = end ? end + 1 : nullptr;
    }
    return false;
}
#endif

TScheda Named(const QString &name) { return MakeScheda({{"Condomino", name}}); }
} // namespace

class TestArchivio : public QObject
{
    Q_OBJECT
private slots:
    void missingFileIsCreatedEmpty();
    void appendNumbersFromOne();
    void trailingFragment();
    void overwriteTouchesOnlyItsRecord();
    void writeBeyondCountRefused_data();
    void writeBeyondCountRefused();
    void unwritableFileFailsUnchanged();
    void directoryFailsToOpen();
    void positionedRead();
    void manyRecordsReadInOrder();
    void concurrentAppendsFromProcesses();

    void readOnlyOpenOfMissingFileCreatesNothing();
    void readOnlyOpenReadsUnwritableFile();
    void readOnlyOpenRefusesWrites();
    void notARegularFileRefused_data();
    void notARegularFileRefused();
    void moreRecordsThanNumbersRefused();
    void fullNumberingRefusesAppend();
    void modificaChangesOnlyWhatItSets();
    void modificaFailureWritesNothing_data();
    void modificaFailureWritesNothing();
    void modificaReadsUnderTheLock();
    void lockCoversNoRecordByte();
    void batchAppendIsAllOrNothing();
    void batchAppendNumbersInOrder();
};

void TestArchivio::missingFileIsCreatedEmpty()
{
    TestEnvironment env;
    const QString path = env.path("Nuovo.vlr");
    TArchivio a;
    a.Apri(path);
    TScheda s;
    int n = 0;
    QVERIFY(!a.Leggi(s, n));
    QCOMPARE(a.Conteggio(), 0);
    a.Chiudi();
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TestArchivio::appendNumbersFromOne()
{
    TestEnvironment env;
    const QString path = env.path("A.vlr");
    TArchivio a;
    a.Apri(path);
    QCOMPARE(a.Aggiungi(Named("Uno")), 1);
    QCOMPARE(a.Aggiungi(Named("Due")), 2);
    a.Chiudi();
    QCOMPARE(QFileInfo(path).size(), 2 * 4877);
    const auto all = ReadAllRecords(path);
    QCOMPARE(all.size(), 2);
    QCOMPARE(all[0].Get(TScheda::Condomino), QStringLiteral("Uno"));
    QCOMPARE(all[1].Get(TScheda::Condomino), QStringLiteral("Due"));
}

void TestArchivio::trailingFragment()
{
    TestEnvironment env;
    const QString path = env.path("Frammento.vlr");
    WriteArchive(path, {Named("A"), Named("B"), Named("C")}, QByteArray(100, 'z'));
    QCOMPARE(ReadAllRecords(path).size(), 3); // the fragment is not a record
    TArchivio a;
    a.Apri(path);
    QCOMPARE(a.Conteggio(), 3);
    QCOMPARE(a.Aggiungi(Named("D")), 4);
    a.Chiudi();
    QCOMPARE(QFileInfo(path).size(), 4 * 4877);
    const auto all = ReadAllRecords(path);
    QCOMPARE(all[3].Get(TScheda::Condomino), QStringLiteral("D"));
    QCOMPARE(QByteArray(all[3].Data(), 4877), QByteArray(Named("D").Data(), 4877));
}

void TestArchivio::overwriteTouchesOnlyItsRecord()
{
    TestEnvironment env;
    const QString path = env.path("B.vlr");
    WriteArchive(path, {Named("A"), Named("B"), Named("C")});
    const QByteArray before = ReadAll(path);
    TArchivio a;
    a.Apri(path);
    a.Scrivi(2, Named("Bis"));
    a.Chiudi();
    const QByteArray after = ReadAll(path);
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.left(4877), before.left(4877));
    QCOMPARE(after.mid(2 * 4877), before.mid(2 * 4877));
    QCOMPARE(after.mid(4877, 4877), QByteArray(Named("Bis").Data(), 4877));
}

void TestArchivio::writeBeyondCountRefused_data()
{
    QTest::addColumn<int>("numero");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -1;
    QTest::newRow("count + 1") << 3;
    QTest::newRow("far beyond") << 50;
}

void TestArchivio::writeBeyondCountRefused()
{
    QFETCH(int, numero);
    TestEnvironment env;
    const QString path = env.path("C.vlr");
    // Two whole records and a fragment: the fragment does not count.
    WriteArchive(path, {Named("A"), Named("B")}, QByteArray(10, 'q'));
    const QByteArray before = ReadAll(path);
    TArchivio a;
    a.Apri(path);
    QVERIFY_THROWS_EXCEPTION(ArchiveError, a.Scrivi(numero, Named("X")));
    a.Chiudi();
    QCOMPARE(ReadAll(path), before);
}

void TestArchivio::unwritableFileFailsUnchanged()
{
    TestEnvironment env;
    const QString path = env.path("SolaLettura.vlr");
    WriteArchive(path, {Named("A")});
    QVERIFY(MakeUnwritable(path));
    TArchivio a;
    QVERIFY_THROWS_EXCEPTION(ArchiveError, a.Apri(path));
    MakeWritable(path);
    QCOMPARE(ReadAll(path), QByteArray(Named("A").Data(), 4877));
}

void TestArchivio::directoryFailsToOpen()
{
    TestEnvironment env;
    QDir(env.folder()).mkdir("Cartella.vlr");
    TArchivio a;
    QVERIFY_THROWS_EXCEPTION(ArchiveError, a.Apri(env.path("Cartella.vlr")));
    QVERIFY(QFileInfo(env.path("Cartella.vlr")).isDir());
}

void TestArchivio::positionedRead()
{
    TestEnvironment env;
    const QString path = env.path("D.vlr");
    WriteArchive(path, {Named("A"), Named("B"), Named("C")});
    TArchivio a;
    a.Apri(path);
    a.Posiziona(3);
    TScheda s;
    int n = 0;
    QVERIFY(a.Leggi(s, n));
    QCOMPARE(n, 3);
    QCOMPARE(s.Get(TScheda::Condomino), QStringLiteral("C"));
    QVERIFY(!a.Leggi(s, n));
    a.Posiziona(1);
    QVERIFY(a.Leggi(s, n));
    QCOMPARE(s.Get(TScheda::Condomino), QStringLiteral("A"));
}

// Crosses the read-ahead boundary several times and interleaves a write.
void TestArchivio::manyRecordsReadInOrder()
{
    TestEnvironment env;
    const QString path = env.path("Grande.vlr");
    QList<TScheda> many;
    for (int i = 1; i <= 300; ++i)
        many.append(Named(QString::number(i)));
    WriteArchive(path, many);
    TArchivio a;
    a.Apri(path);
    TScheda s;
    int n = 0;
    for (int i = 1; i <= 150; ++i) {
        QVERIFY(a.Leggi(s, n));
        QCOMPARE(n, i);
        QCOMPARE(s.Get(TScheda::Condomino), QString::number(i));
    }
    a.Scrivi(151, Named("cambiato"));
    QVERIFY(a.Leggi(s, n));
    QCOMPARE(n, 151);
    QCOMPARE(s.Get(TScheda::Condomino), QStringLiteral("cambiato"));
    for (int i = 152; i <= 300; ++i) {
        QVERIFY(a.Leggi(s, n));
        QCOMPARE(s.Get(TScheda::Condomino), QString::number(i));
    }
    QVERIFY(!a.Leggi(s, n));
}

// Several processes append at the same moment: every record arrives whole
// and none overwrites another.
void TestArchivio::concurrentAppendsFromProcesses()
{
    TestEnvironment env;
    const QString path = env.path("Condiviso.vlr");
    constexpr int kProcesses = 6;
    constexpr int kEach = 25;
    QList<QProcess *> procs;
    for (int p = 0; p < kProcesses; ++p) {
        QJsonArray items;
        for (int i = 0; i < kEach; ++i)
            items.append(QJsonObject{{"Condomino", QStringLiteral("P%1-%2").arg(p).arg(i)},
                                     {"Note", QString(200, QChar('a' + p))}});
        const QString input = env.path(QStringLiteral("in%1.json").arg(p));
        QFile f(input);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(items).toJson());
        f.close();
        auto *proc = new QProcess(this);
        proc->setProgram(QStringLiteral(VELLORA_CLI_PATH));
        proc->setArguments({QStringLiteral("add"), path, input});
        procs.append(proc);
    }
    for (QProcess *proc : procs)
        proc->start();
    QSet<QString> numbers;
    for (QProcess *proc : procs) {
        QVERIFY(proc->waitForFinished(120000));
        QCOMPARE(proc->exitCode(), 0);
        for (const QByteArray &line : proc->readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                numbers.insert(QString::fromLatin1(line));
        delete proc;
    }
    QCOMPARE(numbers.size(), kProcesses * kEach); // no number handed out twice
    QCOMPARE(QFileInfo(path).size(), qint64(kProcesses * kEach) * 4877);
    QSet<QString> names;
    for (const TScheda &s : ReadAllRecords(path)) {
        const QString name = s.Get(TScheda::Condomino);
        const int p = name.mid(1, name.indexOf('-') - 1).toInt();
        QCOMPARE(s.Get(TScheda::Note), QString(200, QChar('a' + p)));
        names.insert(name);
    }
    QCOMPARE(names.size(), kProcesses * kEach);
}

void TestArchivio::readOnlyOpenOfMissingFileCreatesNothing()
{
    TestEnvironment env;
    const QString path = env.path("Sparito.vlr");
    TArchivio a;
    QVERIFY_THROWS_EXCEPTION(ArchiveError, a.Apri(path, TArchivio::Modo::Lettura));
    QVERIFY(!QFileInfo::exists(path));
}

// Archives on read-only media (a CD, a read-only share) can still be read.
void TestArchivio::readOnlyOpenReadsUnwritableFile()
{
    TestEnvironment env;
    const QString path = env.path("CD.vlr");
    WriteArchive(path, {Named("A"), Named("B")});
    QVERIFY(MakeUnwritable(path));
    TArchivio a;
    a.Apri(path, TArchivio::Modo::Lettura);
    TScheda s;
    int n = 0;
    QVERIFY(a.Leggi(s, n));
    QVERIFY(a.Leggi(s, n));
    QCOMPARE(s.Get(TScheda::Condomino), QStringLiteral("B"));
    QVERIFY(!a.Leggi(s, n));
    a.Chiudi();
    QVERIFY_THROWS_EXCEPTION(ArchiveError, a.Apri(path, TArchivio::Modo::Scrittura));
    MakeWritable(path);
}

void TestArchivio::readOnlyOpenRefusesWrites()
{
    TestEnvironment env;
    const QString path = env.path("L.vlr");
    WriteArchive(path, {Named("A")});
    const QByteArray before = ReadAll(path);
    TArchivio a;
    a.Apri(path, TArchivio::Modo::Lettura);
    QVERIFY_THROWS_EXCEPTION(ArchiveError, a.Aggiungi(Named("B")));
    QVERIFY_THROWS_EXCEPTION(ArchiveError, a.Scrivi(1, Named("B")));
    QVERIFY_THROWS_EXCEPTION(ArchiveError, a.Modifica(1, [](TScheda &) {}));
    a.Chiudi();
    QCOMPARE(ReadAll(path), before);
}

// A pipe opened for reading would wait for a writer for ever, a device such as
// /dev/zero never ends: neither may be taken for an archive, in either mode.
void TestArchivio::notARegularFileRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("lettura");
    for (const char *kind : {"pipe", "folder", "device", "link to device"}) {
        QTest::addRow("%s, read", kind) << QString::fromLatin1(kind) << true;
        QTest::addRow("%s, write", kind) << QString::fromLatin1(kind) << false;
    }
}

void TestArchivio::notARegularFileRefused()
{
    QFETCH(QString, kind);
    QFETCH(bool, lettura);
    TestEnvironment env;
    QString path = env.path("Strano.vlr");
    if (kind == "pipe")
        QVERIFY(MakeNotRegular(path, NotRegular::Fifo));
    else if (kind == "folder")
        QVERIFY(MakeNotRegular(path, NotRegular::Folder));
    else if (kind == "device")
#ifdef _WIN32
        path = QStringLiteral("NUL"); // the null device, in whatever folder
#else
        path = QStringLiteral("/dev/zero");
#endif
    else
        QVERIFY(MakeNotRegular(path, NotRegular::LinkToDevice));
    TArchivio a;
    try {
        a.Apri(path, lettura ? TArchivio::Modo::Lettura : TArchivio::Modo::Scrittura);
        QFAIL("opened something that is not an archive");
    } catch (const ArchiveError &e) {
        QVERIFY2(e.message().contains(kind == "folder" ? "cartella" : "non è un file normale"),
                 qPrintable(e.message()));
    }
    QVERIFY(!a.IsOpen());
}

namespace {
// A sparse file as long as 'records' whole records: no disk space is used.
void SparseArchive(const QString &path, qint64 records)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY2(f.resize(records * TScheda::Size), qPrintable(f.errorString()));
}
} // namespace

// Record numbers are ints: past 2^31 records the count would go negative and
// past 2^32 an append would overwrite an early record.
void TestArchivio::moreRecordsThanNumbersRefused()
{
    TestEnvironment env;
    const QString path = env.path("Enorme.vlr");
    SparseArchive(path, TArchivio::MaxRecords + 1);
    const qint64 size = QFileInfo(path).size();
    for (const auto modo : {TArchivio::Modo::Lettura, TArchivio::Modo::Scrittura}) {
        TArchivio a;
        QVERIFY_THROWS_EXCEPTION(ArchiveError, a.Apri(path, modo));
        QVERIFY(!a.IsOpen());
    }
    QCOMPARE(QFileInfo(path).size(), size);
}

void TestArchivio::fullNumberingRefusesAppend()
{
    TestEnvironment env;
    const QString path = env.path("Pieno.vlr");
    SparseArchive(path, TArchivio::MaxRecords);
    const qint64 size = QFileInfo(path).size();
    TArchivio a;
    a.Apri(path);
    QCOMPARE(a.Conteggio(), TArchivio::MaxRecords);
    QVERIFY_THROWS_EXCEPTION(ArchiveError, a.Aggiungi(Named("Uno di troppo")));
    a.Chiudi();
    QCOMPARE(QFileInfo(path).size(), size);
}

void TestArchivio::modificaChangesOnlyWhatItSets()
{
    TestEnvironment env;
    const QString path = env.path("M.vlr");
    TScheda second = MakeScheda({{"Condomino", "Bruni"}, {"Note", "nota"}});
    WriteArchive(path, {Named("A"), second, Named("C")});
    QByteArray expected = ReadAll(path);
    second.Set(TScheda::Visibile, QStringLiteral("NO"));
    expected.replace(TScheda::Size, TScheda::Size, QByteArray(second.Data(), TScheda::Size));
    TArchivio a;
    a.Apri(path);
    a.Modifica(2, [](TScheda &s) {
        QCOMPARE(s.Get(TScheda::Note), QStringLiteral("nota")); // the record as stored
        s.Set(TScheda::Visibile, QStringLiteral("NO"));
    });
    a.Chiudi();
    QCOMPARE(ReadAll(path), expected);
}

void TestArchivio::modificaFailureWritesNothing_data()
{
    QTest::addColumn<int>("numero");
    QTest::addColumn<bool>("changeThrows");
    QTest::newRow("zero") << 0 << false;
    QTest::newRow("beyond the count") << 3 << false;
    QTest::newRow("the change gives up") << 1 << true;
}

void TestArchivio::modificaFailureWritesNothing()
{
    QFETCH(int, numero);
    QFETCH(bool, changeThrows);
    TestEnvironment env;
    const QString path = env.path("M.vlr");
    WriteArchive(path, {Named("A"), Named("B")}, QByteArray(7, 'x'));
    const QByteArray before = ReadAll(path);
    TArchivio a;
    a.Apri(path);
    QVERIFY_THROWS_EXCEPTION(ArchiveError, a.Modifica(numero, [changeThrows](TScheda &s) {
        s.Set(TScheda::Condomino, QStringLiteral("cambiato"));
        if (changeThrows)
            throw ArchiveError(QStringLiteral("rinuncia"));
    }));
    a.Chiudi();
    QCOMPARE(ReadAll(path), before);
}

// Another process holds the append lock and changes the record; a Modifica
// started meanwhile must wait and then build on that change, not on what the
// record held before.
// Another workstation changes record 1 while this one changes another field
// of it: Modifica must read the record only once it holds the lock, or it
// writes back the other's change undone. The other (a child process) holds
// the lock, and writes its change only once it sees this process waiting for
// the lock, so a read taken before the lock always misses it.
void TestArchivio::modificaReadsUnderTheLock()
{
    TestEnvironment env;
    const QString path = env.path("Condiviso.vlr");
    WriteArchive(path, {Named("A")});
#ifdef _WIN32
    // The other workstation is a thread with a handle of its own.
    const HANDLE other = OpenAgain(path);
    QVERIFY(other != INVALID_HANDLE_VALUE);
    const int otherFd = _open_osfhandle(intptr_t(other), 0);
    QVERIFY(otherFd >= 0);
    QSemaphore holding;
    QSemaphore mayWatch;
    g_waitsForLock = false;
    QThread *holder = QThread::create([&] {
        {
            FileLock lock(otherFd);
            holding.release();
            mayWatch.acquire();
            // A Modifica that takes no lock at all never shows up as waiting:
            // after a minute the change is written anyway, and the change
            // that Modifica made before is lost, which fails the test as well.
            for (int i = 0; i < 60000 && !g_waitsForLock; ++i)
                QThread::msleep(1);
            TScheda s = MakeScheda({{"Condomino", "A"}, {"Citta", "Torino"}});
            OVERLAPPED start = {};
            DWORD written = 0;
            WriteFile(other, s.Data(), TScheda::Size, &written, &start);
            FlushFileBuffers(other);
        }
    });
    holder->start();
    holding.acquire();
    {
        // Watched only now: the holder's own LockFileEx is not a waiter.
        ImportHook hook(nullptr, "kernel32.dll", "LockFileEx", reinterpret_cast<void *>(&WatchedLockFileEx));
        QVERIFY(hook.active());
        g_lockHook = &hook;
        mayWatch.release();
        TArchivio a;
        a.Apri(path);
        a.Modifica(1, [](TScheda &s) { s.Set(TScheda::Cap, QStringLiteral("10100")); });
        a.Chiudi();
        QVERIFY(holder->wait(120000));
        g_lockHook = nullptr;
    }
    delete holder;
    ::_close(otherFd);
#else
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    QCOMPARE(::stat(native.constData(), &st), 0);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(native.constData(), O_RDWR);
        {
            FileLock lock(fd);
            ::write(ready[1], "x", 1);
            // A Modifica that takes no lock at all never shows up as waiting:
            // after a minute the child writes anyway, and the change that
            // Modifica made before is lost, which fails the test as well.
            for (int i = 0; i < 60000 && !WaitsForLock(parent, st.st_ino); ++i)
                ::usleep(1000);
            TScheda s = MakeScheda({{"Condomino", "A"}, {"Citta", "Torino"}});
            ::pwrite(fd, s.Data(), TScheda::Size, 0);
            ::fsync(fd);
        }
        ::_exit(0);
    }
    char c;
    QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
    TArchivio a;
    a.Apri(path);
    a.Modifica(1, [](TScheda &s) { s.Set(TScheda::Cap, QStringLiteral("10100")); });
    a.Chiudi();
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    ::close(ready[1]);
#endif
    const QList<TScheda> records = ReadAllRecords(path);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].Get(TScheda::Citta), QStringLiteral("Torino")); // the other's change kept
    QCOMPARE(records[0].Get(TScheda::Cap), QStringLiteral("10100"));
}

// While a writer holds the append lock, no byte of any record is locked: a
// reader on another workstation (where a locked range blocks reads) is
// never kept out.
void TestArchivio::lockCoversNoRecordByte()
{
    TestEnvironment env;
    const QString path = env.path("L.vlr");
    WriteArchive(path, {Named("A"), Named("B")});
#ifdef _WIN32
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    FileLock lock(file.handle());
    QVERIFY(lock.held());
    // Asked through another handle, which the lock keeps out.
    const HANDLE other = OpenAgain(path);
    QVERIFY(other != INVALID_HANDLE_VALUE);
    const bool recordsFree = Lockable(other, 0, (TArchivio::MaxRecords + 1) * TScheda::Size);
    const bool farLocked = !Lockable(other, FileLock::LockOffset, 1);
    CloseHandle(other);
    QVERIFY(recordsFree);
    QVERIFY(farLocked);
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
    QVERIFY(fd >= 0);
    FileLock lock(fd);
    QVERIFY(lock.ok());
    // Locks of this process are invisible to itself: ask from a child.
    const pid_t child = ::fork();
    if (child == 0) {
        const int cfd = ::open(QFile::encodeName(path).constData(), O_RDWR);
        struct flock records = {};
        records.l_type = F_WRLCK;
        records.l_whence = SEEK_SET;
        records.l_start = 0;
        records.l_len = off_t(TArchivio::MaxRecords + 1) * TScheda::Size;
        struct flock far = records;
        far.l_start = off_t(FileLock::LockOffset);
        far.l_len = 1;
        const bool recordsFree = ::fcntl(cfd, F_GETLK, &records) == 0 && records.l_type == F_UNLCK;
        const bool farLocked = ::fcntl(cfd, F_GETLK, &far) == 0 && far.l_type == F_WRLCK;
        ::_exit(recordsFree && farLocked ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    ::close(fd);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
#endif
}

void TestArchivio::batchAppendIsAllOrNothing()
{
    TestEnvironment env;
#ifdef _WIN32
    // Windows has no limit on a file's size: the archive lies on a small disk.
    const QString folder = env.path("disco");
    QVERIFY(QDir().mkdir(folder));
    FullDisk disk(folder);
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));
    const QString path = folder + QStringLiteral("/B.vlr");
#else
    const QString path = env.path("B.vlr");
#endif
    WriteArchive(path, {Named("A"), Named("B")}, QByteArray(100, 'f'));
    const QByteArray before = ReadAll(path);
    QList<TScheda> batch;
    for (int i = 0; i < 5; ++i)
        batch.append(Named(QStringLiteral("N%1").arg(i)));
    TArchivio a;
    a.Apri(path);
    {
#ifdef _WIN32
        // Three pages of 4096 bytes: one for the batch's journal, and the
        // file (three pages, the last partly used) grows by two: the
        // third record's write fails part-way.
        QVERIFY(disk.fill(3 * 4096));
#else
        // Room for two and a half more records: the third write fails.
        FileSizeLimit limit(rlim_t(TScheda::Size) * 4 + TScheda::Size / 2);
#endif
        QVERIFY_THROWS_EXCEPTION(ArchiveError, a.AggiungiTutte(batch));
    }
#ifdef _WIN32
    QVERIFY(QFile::remove(folder + QStringLiteral("/.riempimento"))); // room again
#endif
    QCOMPARE(a.Conteggio(), 2);
    a.Chiudi();
    QCOMPARE(QFileInfo(path).size(), before.size());
    QCOMPARE(ReadAll(path).left(2 * TScheda::Size), before.left(2 * TScheda::Size));
    // The same batch given again arrives once.
    a.Apri(path);
    QCOMPARE(a.AggiungiTutte(batch), 3);
    a.Chiudi();
    const QList<TScheda> records = ReadAllRecords(path);
    QCOMPARE(records.size(), 7);
    QCOMPARE(records[6].Get(TScheda::Condomino), QStringLiteral("N4"));
}

void TestArchivio::batchAppendNumbersInOrder()
{
    TestEnvironment env;
    const QString path = env.path("B.vlr");
    WriteArchive(path, {Named("A")});
    TArchivio a;
    a.Apri(path);
    QCOMPARE(a.AggiungiTutte({Named("B"), Named("C")}), 2);
    QCOMPARE(a.AggiungiTutte({}), 4); // nothing written; the next number
    a.Chiudi();
    QStringList names;
    for (const TScheda &s : ReadAllRecords(path))
        names << s.Get(TScheda::Condomino);
    QCOMPARE(names, QStringList({"A", "B", "C"}));
}

QTEST_GUILESS_MAIN(TestArchivio)
#include "tst_archivio.moc"
