// The record editor when rewriting a record fails part-way and the record's
// old bytes cannot be put back either: besides the access message, the user
// is told which record may be left half written.
#include "common/TestSupport.h"
#include "editor/ui/TfrmProprietari.h"
#include "widgets/MessageBox.h"

#include <QLineEdit>
#include <QtTest>
#include <cstring>

#ifdef _WIN32
#include "common/FullDisk.h"
#include "common/ImportHook.h"

#include <windows.h>
#undef MessageBox // windows.h's name for MessageBoxW; the program's own is meant here
#else
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {
const QString kAccess = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");

#ifdef _WIN32
// Windows raises no signal at a failed write. Qt's file writes (WriteFile,
// called from Qt6Core.dll) are watched instead: the first one into the
// archive that fails for a full disk replaces the handle it used by a
// read-only handle of the archive with the same value, so that putting the
// record back fails as well.
ImportHook *g_writeHook = nullptr;
QString g_archive; // the archive's full path, with backslashes
bool g_swapped = false;

bool LeadsTo(HANDLE h, const QString &path)
{
    wchar_t name[MAX_PATH * 2];
    const DWORD n = GetFinalPathNameByHandleW(h, name, MAX_PATH * 2, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0 || n >= MAX_PATH * 2)
        return false;
    QString found = QString::fromWCharArray(name, int(n));
    if (found.startsWith(QStringLiteral("\\\\?\\")))
        found = found.mid(4);
    return found.compare(path, Qt::CaseInsensitive) == 0;
}

// Closes h and opens the archive read-only until the new handle takes h's
// value (Windows hands the lowest free value out first).
bool TakeWritesAway(HANDLE h)
{
    if (!CloseHandle(h))
        return false;
    QList<HANDLE> others;
    bool done = false;
    for (int i = 0; i < 256 && !done; ++i) {
        const HANDLE r = CreateFileW(reinterpret_cast<const wchar_t *>(g_archive.utf16()), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (r == INVALID_HANDLE_VALUE)
            break;
        if (r == h)
            done = true;
        else
            others.append(r);
    }
    for (const HANDLE o : others)
        CloseHandle(o);
    return done;
}

BOOL WINAPI WatchedWriteFile(HANDLE h, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED at)
{
    using Call = BOOL(WINAPI *)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
    const BOOL ok = reinterpret_cast<Call>(g_writeHook->original())(h, data, size, written, at);
    const DWORD code = GetLastError();
    if (!ok && !g_swapped && (code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL) && LeadsTo(h, g_archive))
        g_swapped = TakeWritesAway(h);
    SetLastError(code);
    return ok;
}
#else

char g_archive[4096];  // the archive's canonical path
int g_readOnlyFd = -1; // a descriptor of it that takes no writes

// Run when a write crosses the file-size limit (async-signal-safe calls
// only): every other descriptor of the archive is replaced by the read-only
// one, so that putting the record back fails as well.
void TakeWritesAway(int)
{
    char link[64];
    char target[sizeof g_archive];
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd == g_readOnlyFd)
            continue;
        // "/proc/self/fd/N", built by hand
        char number[12];
        int n = 0;
        for (int v = fd; v > 0; v /= 10)
            number[n++] = char('0' + v % 10);
        std::strcpy(link, "/proc/self/fd/");
        char *end = link + std::strlen(link);
        while (n > 0)
            *end++ = number[--n];
        *end = '\0';
        const ssize_t size = ::readlink(link, target, sizeof target - 1);
        if (size <= 0)
            continue;
        target[size] = '\0';
        if (std::strcmp(target, g_archive) == 0)
            ::dup2(g_readOnlyFd, fd);
    }
}
#endif
} // namespace

class TestHalfWritten : public QObject
{
    Q_OBJECT
private slots:
    void halfWrittenRecordIsNamed_data();
    void halfWrittenRecordIsNamed();
};

void TestHalfWritten::halfWrittenRecordIsNamed_data()
{
    QTest::addColumn<bool>("elimina"); // the bin, or Salva
    QTest::newRow("Salva over the record") << false;
    QTest::newRow("Elimina") << true;
}

void TestHalfWritten::halfWrittenRecordIsNamed()
{
    QFETCH(bool, elimina);
    TestEnvironment env;
    TfrmProprietari ed;
    frmProprietari = &ed;
    TScheda second = MakeScheda({{"Condomino", "Vecchio"}});
#ifdef _WIN32
    // Windows has no limit on a file's size: the archive lies on a full disk,
    // with record 2 ending in a hole of the file, so that rewriting it fits
    // its first page and not the rest.
    QVERIFY(QDir(env.folder()).mkdir(QStringLiteral("pieno")));
    FullDisk disk(env.path(QStringLiteral("pieno")));
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));
    ed.lblFile = env.path(QStringLiteral("pieno/Condominio.vlr"));
    {
        const TScheda first = MakeScheda({{"Condomino", "Primo"}});
        QFile f(ed.lblFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(first.Data(), TScheda::Size), qint64(TScheda::Size));
        const qint64 inPage = 8192 - TScheda::Size; // 3315 bytes of record 2
        QCOMPARE(f.write(second.Data(), inPage), inPage);
        QVERIFY(f.resize(3 * TScheda::Size));
    }
    QVERIFY(disk.fill());
#else
    ed.lblFile = env.path(QStringLiteral("Condominio.vlr"));
    WriteArchive(ed.lblFile, {MakeScheda({{"Condomino", "Primo"}}), second, MakeScheda({{"Condomino", "Terzo"}})});
#endif
    ed.CaricaScheda(second, 2);
    ed.Box(TScheda::Condomino)->setText(QStringLiteral("Nuovo"));
    MessageBox::TakeShown();

#ifdef _WIN32
    g_archive = QDir::toNativeSeparators(QFileInfo(ed.lblFile).absoluteFilePath());
    g_swapped = false;
    {
        ImportHook hook(L"Qt6Core.dll", "kernel32.dll", "WriteFile", reinterpret_cast<void *>(&WatchedWriteFile));
        QVERIFY(hook.active());
        g_writeHook = &hook;
        if (elimina)
            ed.cmdEliminaClick();
        else
            ed.cmdSalvaClick();
        g_writeHook = nullptr;
    }
    QVERIFY(g_swapped); // the write failed part-way and the handle was taken away
#else
    const QByteArray canonical = QFile::encodeName(QFileInfo(ed.lblFile).canonicalFilePath());
    QVERIFY(size_t(canonical.size()) < sizeof g_archive);
    std::strcpy(g_archive, canonical.constData());
    g_readOnlyFd = ::open(canonical.constData(), O_RDONLY);
    QVERIFY(g_readOnlyFd >= 0);
    struct rlimit old = {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, TakeWritesAway);
    struct rlimit limit = old;
    limit.rlim_cur = 8192; // record 2 starts at 4877: 3315 of its bytes fit
    ::setrlimit(RLIMIT_FSIZE, &limit);
    if (elimina)
        ed.cmdEliminaClick();
    else
        ed.cmdSalvaClick();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    ::close(g_readOnlyFd);
#endif

    const QList<MessageBox::Shown> shown = MessageBox::TakeShown();
    QVERIFY(!shown.isEmpty());
    const MessageBox::Shown &last = shown.last();
    QCOMPARE(last.kind, MessageBox::Plain);
    QCOMPARE(last.text, kAccess
                            + QString::fromUtf8("\n\r\n\rLa scheda numero 2 potrebbe essere rimasta scritta solo in "
                                                "parte: riapritela dall'elenco e controllatela prima di salvarla di "
                                                "nuovo."));
    QCOMPARE(ed.lblPosizione, QStringLiteral("2")); // a failed save leaves the state as it was
    frmProprietari = nullptr;
}

QTEST_MAIN(TestHalfWritten)
#include "tst_half_written.moc"
