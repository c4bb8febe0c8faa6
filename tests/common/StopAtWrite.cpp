#include "common/StopAtWrite.h"
#include "common/TestSupport.h"

#include <QFile>

#include <cstring>

WriteRule NthWriteOf(quint64 bytes, int n)
{
    return [bytes, n, seen = 0](quint64 size) mutable { return size == bytes && ++seen == n; };
}

namespace {
void Say(QString *error, const QString &why)
{
    if (error)
        *error = why;
}
} // namespace

#ifdef _WIN32
#include <QDir>

#include <windows.h>

namespace {
// One argument as the C runtime of the program splits its command line:
// quoted, backslashes doubled before a quote and at the end.
QString Quoted(const QString &arg)
{
    QString out = QStringLiteral("\"");
    int backslashes = 0;
    for (const QChar c : arg) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        if (c == QLatin1Char('"'))
            out += QString(2 * backslashes + 1, QLatin1Char('\\'));
        else
            out += QString(backslashes, QLatin1Char('\\'));
        backslashes = 0;
        out += c;
    }
    out += QString(2 * backslashes, QLatin1Char('\\'));
    return out + QLatin1Char('"');
}

enum class Action { Kill, TakeWritesAway };

// The watch itself: a debugger loop over one program. Returns the exit code
// the program ended with (after a kill: the code given to TerminateProcess),
// *reached whether the rule's write came; -1 when the watch failed.
int Watch(const QString &program, const QStringList &args, const WriteRule &rule, Action action,
          const QString &path, bool *reached, QString *error)
{
    constexpr UINT kKilled = 9;
    *reached = false;
    QString commandLine = Quoted(QDir::toNativeSeparators(program));
    for (const QString &a : args)
        commandLine += QLatin1Char(' ') + Quoted(a);
    std::wstring command = commandLine.toStdWString();
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, nullptr,
                        nullptr, &startup, &pi)) {
        Say(error, QStringLiteral("CreateProcessW failed (%1) for %2").arg(GetLastError()).arg(commandLine));
        return -1;
    }
    // kernelbase.dll lies at the same address in every process (Windows
    // places a system library once per boot, Wine at a fixed one): checked
    // below against the program's own bytes before the breakpoint goes in.
    BYTE *const target = reinterpret_cast<BYTE *>(GetProcAddress(GetModuleHandleW(L"kernelbase.dll"), "WriteFile"));
    const auto poke = [&pi, target](BYTE value) {
        SIZE_T n = 0;
        const bool ok = WriteProcessMemory(pi.hProcess, target, &value, 1, &n) && n == 1;
        FlushInstructionCache(pi.hProcess, target, 1);
        return ok;
    };
    BYTE original = 0;
    bool armed = false;
    DWORD stepping = 0; // the thread run one instruction past the breakpoint
    int exitCode = -1;
    bool failed = false;
    const auto fail = [&](const QString &why) {
        Say(error, why);
        failed = true;
        TerminateProcess(pi.hProcess, kKilled);
    };
    DEBUG_EVENT ev;
    while (WaitForDebugEvent(&ev, INFINITE)) {
        DWORD how = DBG_CONTINUE;
        switch (ev.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            if (ev.u.CreateProcessInfo.hFile)
                CloseHandle(ev.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (ev.u.LoadDll.hFile)
                CloseHandle(ev.u.LoadDll.hFile);
            break;
        case EXCEPTION_DEBUG_EVENT: {
            const EXCEPTION_RECORD &er = ev.u.Exception.ExceptionRecord;
            if (er.ExceptionCode == EXCEPTION_BREAKPOINT && !armed) {
                // The loader's breakpoint: every library is in; arm ours.
                armed = true;
                if (failed)
                    break;
                BYTE theirs[16] = {};
                SIZE_T n = 0;
                if (!target || !ReadProcessMemory(pi.hProcess, target, theirs, sizeof theirs, &n)
                    || n != sizeof theirs || std::memcmp(theirs, target, sizeof theirs) != 0) {
                    fail(QStringLiteral("kernelbase!WriteFile is not at the same address in %1").arg(program));
                    break;
                }
                original = theirs[0];
                if (!poke(0xCC))
                    fail(QStringLiteral("cannot put a breakpoint into %1").arg(program));
            } else if (er.ExceptionCode == EXCEPTION_BREAKPOINT && er.ExceptionAddress == target && !failed) {
                const HANDLE thread = OpenThread(THREAD_GET_CONTEXT | THREAD_SET_CONTEXT, FALSE, ev.dwThreadId);
                CONTEXT c = {};
                c.ContextFlags = CONTEXT_FULL;
                if (!thread || !GetThreadContext(thread, &c)) {
                    fail(QStringLiteral("cannot read the registers of %1").arg(program));
                } else if (rule(quint64(c.R8))) {
                    *reached = true;
                    if (action == Action::Kill) {
                        TerminateProcess(pi.hProcess, kKilled);
                    } else {
                        // The handle the write was given is closed in the
                        // program and a read-only one takes its number: the
                        // table hands out the lowest free entry, this one.
                        const HANDLE theirs = reinterpret_cast<HANDLE>(c.Rcx);
                        const HANDLE readOnly =
                            CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                                        GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
                        HANDLE taken = nullptr; // the program's handle, closed there, ours now
                        HANDLE placed = nullptr;
                        if (readOnly == INVALID_HANDLE_VALUE)
                            fail(QStringLiteral("cannot open %1 for reading").arg(path));
                        else if (!DuplicateHandle(pi.hProcess, theirs, GetCurrentProcess(), &taken, 0, FALSE,
                                                  DUPLICATE_CLOSE_SOURCE | DUPLICATE_SAME_ACCESS))
                            fail(QStringLiteral("cannot take the handle of %1 from %2 (error %3)")
                                     .arg(path, program)
                                     .arg(GetLastError()));
                        else if (!DuplicateHandle(GetCurrentProcess(), readOnly, pi.hProcess, &placed, 0, FALSE,
                                                  DUPLICATE_SAME_ACCESS))
                            fail(QStringLiteral("cannot give %2 a read-only handle of %1 (error %3)")
                                     .arg(path, program)
                                     .arg(GetLastError()));
                        else if (placed != theirs)
                            fail(QStringLiteral("the read-only handle of %1 took the number %2, not %3")
                                     .arg(path)
                                     .arg(quintptr(placed))
                                     .arg(quintptr(theirs)));
                        if (readOnly != INVALID_HANDLE_VALUE)
                            CloseHandle(readOnly);
                        if (taken)
                            CloseHandle(taken);
                        if (!failed) {
                            // Let go: the breakpoint out, the write run again
                            // from its first instruction, no more watching. The
                            // watch ends while the program is still stopped
                            // here (ending it continues the program): a throw
                            // of its own must not find it still watched.
                            poke(original);
                            c.Rip -= 1;
                            SetThreadContext(thread, &c);
                            CloseHandle(thread);
                            DebugSetProcessKillOnExit(FALSE);
                            if (!DebugActiveProcessStop(pi.dwProcessId)) {
                                Say(error, QStringLiteral("cannot stop watching %1").arg(program));
                                TerminateProcess(pi.hProcess, kKilled);
                            }
                            WaitForSingleObject(pi.hProcess, INFINITE);
                            DWORD code = 0;
                            GetExitCodeProcess(pi.hProcess, &code);
                            CloseHandle(pi.hThread);
                            CloseHandle(pi.hProcess);
                            return int(code);
                        }
                    }
                } else {
                    // Not this one: the original byte back for one step of
                    // the thread, then the breakpoint again.
                    poke(original);
                    c.Rip -= 1;
                    c.EFlags |= 0x100;
                    SetThreadContext(thread, &c);
                    stepping = ev.dwThreadId;
                }
                if (thread)
                    CloseHandle(thread);
            } else if (er.ExceptionCode == EXCEPTION_SINGLE_STEP && stepping == ev.dwThreadId && stepping != 0) {
                stepping = 0;
                if (!failed && !*reached)
                    poke(0xCC);
            } else if (er.ExceptionCode == 0x20474343 /* a C++ throw of MinGW's runtime */ && !failed
                       && !*reached) {
                // Wine cannot hand it on to the program's own handlers while
                // it is watched (it would crash): see the header.
                fail(QStringLiteral("%1 threw a C++ exception before it came to that write").arg(program));
            } else {
                how = DBG_EXCEPTION_NOT_HANDLED;
            }
            break;
        }
        case EXIT_PROCESS_DEBUG_EVENT:
            exitCode = int(ev.u.ExitProcess.dwExitCode);
            break;
        default:
            break;
        }
        ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, how);
        if (ev.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT)
            break;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (failed)
        return -1;
    if (!*reached)
        Say(error, QStringLiteral("%1 ended (exit code %2) before it came to that write").arg(program).arg(exitCode));
    return exitCode;
}
} // namespace

bool RunKilledAtWrite(const QString &program, const QStringList &args, const WriteRule &rule, QString *error)
{
    bool reached = false;
    const int code = Watch(program, args, rule, Action::Kill, QString(), &reached, error);
    return reached && code == 9;
}

int RunWithWritesTakenAway(const QString &program, const QStringList &args, const WriteRule &rule,
                           const QString &path, QString *error)
{
    bool reached = false;
    const int code = Watch(program, args, rule, Action::TakeWritesAway, path, &reached, error);
    return reached ? code : -1;
}

#else

#include <csignal>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

bool RunKilledAtWrite(const QString &program, const QStringList &args, const WriteRule &rule, QString *error)
{
    ExecArgs exec(program, args);
    const pid_t child = ::fork();
    if (child == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        ::execv(exec.argv()[0], exec.argv());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        Say(error, QStringLiteral("%1 did not stop for its tracer").arg(program));
        return false;
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr,
             reinterpret_cast<void *>(PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL));
    int pending = 0; // a signal of the program's own, passed on
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void *>(intptr_t(pending))) != 0) {
            Say(error, QStringLiteral("ptrace failed on %1").arg(program));
            return false;
        }
        pending = 0;
        if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
            Say(error, QStringLiteral("%1 ended before it came to that write").arg(program));
            return false;
        }
        const int stop = WSTOPSIG(status);
        if (stop == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info = {};
            if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, reinterpret_cast<void *>(sizeof info), &info) > 0
                && info.op == PTRACE_SYSCALL_INFO_ENTRY && info.entry.nr == SYS_write
                && rule(quint64(info.entry.args[2]))) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            }
        } else if (!(stop == SIGTRAP && (status >> 16) == PTRACE_EVENT_EXEC)) {
            pending = stop;
        }
    }
}
#endif
