// vellora-cli import of a large file: the rows are checked and appended as a
// stream, so the memory the command takes grows with the file's size, not
// with a whole record kept for every row.
#include "common/TestSupport.h"

#include <QtTest>
#include <vector>

#ifdef _WIN32
#include <QDir>
#include <windows.h>
#include <psapi.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {
struct Run {
    int exitCode = -1;
    long peakKiB = 0; // the child's largest resident set
};

// Runs vellora-cli with its output thrown away and measures that one child.
#ifdef _WIN32
// Windows keeps a process's counters after it ends, but Wine takes them from
// the Linux process, which is gone by then: the child is run under this
// process as its debugger, with a breakpoint where every process ends
// (ntdll's RtlExitUserProcess, at the same address in every process), and
// its peak working set is read there, while it still lives.
Run RunMeasured(const QStringList &args)
{
    QString command = QLatin1Char('"') + QDir::toNativeSeparators(QStringLiteral(VELLORA_CLI_PATH)) + QLatin1Char('"');
    for (const QString &a : args)
        command += QStringLiteral(" \"%1\"").arg(QDir::toNativeSeparators(a));
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    const HANDLE null = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                    OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = null;
    startup.hStdOutput = null;
    startup.hStdError = null;
    PROCESS_INFORMATION child = {};
    std::vector<wchar_t> line(command.size() + 1);
    command.toWCharArray(line.data());
    line[command.size()] = 0;
    Run run;
    const bool started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, DEBUG_ONLY_THIS_PROCESS,
                                        nullptr, nullptr, &startup, &child);
    CloseHandle(null);
    if (!started)
        return run;
    const auto exitAt = reinterpret_cast<BYTE *>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"ntdll"), "RtlExitUserProcess")));
    BYTE original = 0;
    bool measured = false;
    for (;;) {
        DEBUG_EVENT event;
        if (!WaitForDebugEvent(&event, INFINITE))
            break;
        DWORD answer = DBG_CONTINUE;
        SIZE_T done = 0;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT: {
            if (event.u.CreateProcessInfo.hFile)
                CloseHandle(event.u.CreateProcessInfo.hFile);
            const BYTE breakpoint = 0xCC;
            if (!ReadProcessMemory(child.hProcess, exitAt, &original, 1, &done)
                || !WriteProcessMemory(child.hProcess, exitAt, &breakpoint, 1, &done))
                TerminateProcess(child.hProcess, 127);
            FlushInstructionCache(child.hProcess, exitAt, 1);
            break;
        }
        case LOAD_DLL_DEBUG_EVENT:
            if (event.u.LoadDll.hFile)
                CloseHandle(event.u.LoadDll.hFile);
            break;
        case EXCEPTION_DEBUG_EVENT: {
            const EXCEPTION_RECORD &e = event.u.Exception.ExceptionRecord;
            if (e.ExceptionCode == EXCEPTION_BREAKPOINT && e.ExceptionAddress == exitAt) {
                PROCESS_MEMORY_COUNTERS counters = {};
                counters.cb = sizeof counters;
                if (GetProcessMemoryInfo(child.hProcess, &counters, sizeof counters)) {
                    run.peakKiB = long(counters.PeakWorkingSetSize / 1024);
                    measured = true;
                }
                // The exit goes on from the instruction the breakpoint took.
                const HANDLE thread = OpenThread(THREAD_GET_CONTEXT | THREAD_SET_CONTEXT, FALSE, event.dwThreadId);
                CONTEXT context = {};
                context.ContextFlags = CONTEXT_CONTROL;
                GetThreadContext(thread, &context);
                context.Rip = DWORD64(exitAt);
                SetThreadContext(thread, &context);
                CloseHandle(thread);
                WriteProcessMemory(child.hProcess, exitAt, &original, 1, &done);
                FlushInstructionCache(child.hProcess, exitAt, 1);
            } else if (e.ExceptionCode != EXCEPTION_BREAKPOINT) {
                answer = DBG_EXCEPTION_NOT_HANDLED; // the child's own, for it to handle
            }
            break;
        }
        default:
            break;
        }
        const bool ended = event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT;
        if (ended && measured)
            run.exitCode = int(event.u.ExitProcess.dwExitCode);
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, answer);
        if (ended)
            break;
    }
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return run;
}
#else
Run RunMeasured(const QStringList &args)
{
    ExecArgs exec(QStringLiteral(VELLORA_CLI_PATH), args);
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(exec.argv()[0], exec.argv());
        ::_exit(127);
    }
    Run run;
    int status = 0;
    struct rusage usage = {};
    if (::wait4(child, &status, 0, &usage) == child && WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
        run.peakKiB = usage.ru_maxrss;
    }
    return run;
}
#endif

QString WriteCsv(const TestEnvironment &env, const QString &name, int rows)
{
    QByteArray csv = "Condomino;Citta;Prov;Note\n";
    for (int i = 0; i < rows; ++i)
        csv += "Condomino " + QByteArray::number(i) + ";Roma;RM;una nota di prova, lunga come quelle di un elenco vero\n";
    const QString path = env.path(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(csv) != csv.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}
} // namespace

class TestCliImportLarge : public QObject
{
    Q_OBJECT
private slots:
    void memoryFollowsTheFileNotTheRows();
};

// A file of 20,000 rows (under two megabytes) against one of a single row: the difference in peak memory stays within a few times the file's
// size. Holding a whole record for every row would take about 100 MB more.
void TestCliImportLarge::memoryFollowsTheFileNotTheRows()
{
    TestEnvironment env;
    const QString small = WriteCsv(env, "piccolo.csv", 1);
    const QString large = WriteCsv(env, "grande.csv", 20000);
    const qint64 fileKiB = QFileInfo(large).size() / 1024;

    const Run base = RunMeasured({"import", env.path("Piccolo.vlr"), small});
    QCOMPARE(base.exitCode, 0);
    const Run run = RunMeasured({"import", env.path("Grande.vlr"), large});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QFileInfo(env.path("Grande.vlr")).size(), qint64(20000) * TScheda::Size);

    QVERIFY(base.peakKiB > 0 && run.peakKiB > 0); // both were measured
    const long grown = run.peakKiB - base.peakKiB;
    QVERIFY2(grown < 8 * fileKiB,
             qPrintable(QStringLiteral("memory grew by %1 KiB for a file of %2 KiB").arg(grown).arg(fileKiB)));
}

QTEST_GUILESS_MAIN(TestCliImportLarge)
#include "tst_cli_import_large.moc"
