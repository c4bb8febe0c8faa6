#pragma once
// A program that stops at a known write of its work: killed as it enters
// that write, as in a power cut, or (Windows) left to run with its file
// handle made read-only from there on.
//
// Linux watches the program's write system calls with ptrace. Windows
// starts it under the debug API with a breakpoint on kernelbase!WriteFile
// (where every write of a file ends up, Qt's and the C runtime's) and reads
// the size asked for from its third argument (register R8).
// Under Wine a C++ exception thrown by a program being debugged cannot be
// dispatched to its handlers (the program crashes): the program must come
// to the write without throwing, or the watch fails and says so, and
// RunWithWritesTakenAway lets it go before it throws.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// Says, for each write the program enters (by its size in bytes), whether it
// is the one to stop at; called once per write, in order.
using WriteRule = std::function<bool(quint64 bytes)>;

// The n-th write (from 1) of exactly 'bytes' bytes.
WriteRule NthWriteOf(quint64 bytes, int n);

// Runs 'program' with 'args' and kills it as it enters the write the rule
// picks, before a byte of it is written. True when it died there; false,
// with the reason in *error when given, when it ended or failed before.
bool RunKilledAtWrite(const QString &program, const QStringList &args, const WriteRule &rule,
                      QString *error = nullptr);

#ifdef _WIN32
// Runs 'program' and, as it enters the write the rule picks, puts in place
// of the handle that write is given a handle of 'path' open for reading only
// (the same handle number, as dup2 would on Linux): that write and every
// later write through the handle fail for real. The program then runs on,
// no longer watched, to its end. Its exit code, or -1 with the reason in
// *error when it never came to that write or the handle could not be swapped.
int RunWithWritesTakenAway(const QString &program, const QStringList &args, const WriteRule &rule,
                           const QString &path, QString *error = nullptr);
#endif
