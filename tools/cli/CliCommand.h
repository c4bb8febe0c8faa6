#pragma once
#include "storage/TArchivio.h"

#include <QString>
#include <QStringList>
#include <functional>

// The commands of vellora-cli. Each command file registers itself with a
// static CliCommand object; main() looks the first argument up here.
//
// Exit status: 0 success, 1 a negative verdict, 2 bad usage or an error
// (message on stderr, nothing written), 3 a length warning of a check.
namespace Cli {

enum Exit { Success = 0, Negative = 1, Failure = 2, LengthWarning = 3 };

struct Command {
    QString name;
    QString usage;       // one line: the arguments after the command's name
    QString description; // one line, Italian
    std::function<int(const QStringList &args)> run;
};

// Registers a command; returns true so it can initialise a static.
bool Register(const Command &command);
const QList<Command> &Commands();

// Runs a command and returns its exit status. An exception that escapes it
// and output that could not be written (a full disk, a closed pipe) are
// failures, with the message on stderr.
int Run(const Command &command, const QStringList &args);

// Puts standard input, output and error in the state the commands expect,
// before anything is read or written: on Windows they are switched to binary
// mode (otherwise "\n" would go out as "\r\n" and a Ctrl-Z byte would end
// the input), and a console shows UTF-8 for as long as the program runs.
// Elsewhere nothing needs doing.
void PrepareStandardStreams();

// The program's arguments as the system handed them over (argv, ending with
// a null pointer), for a command that passes them on unchanged.
void SetRawArguments(char **argv);
char **RawArguments();

// Output helpers: UTF-8, "\n" line ends.
void Out(const QString &text);
void OutBytes(const QByteArray &bytes);
void Err(const QString &text);
// A record may hold any byte, and a terminal obeys the escape sequences and
// line breaks it is sent: record text goes out with every C0 and C1 control
// character and DEL as "?", one character for one, so columns stay put.
void AppendPrintable(QString &out, const QString &text);

// The notice of a write whose history journal could not be written (the
// records are stored all the same, so the exit status stays as it is), on
// stderr with its line end; nothing for an empty one.
void ErrHistoryNotice(const QString &notice);

// Prints "Uso: vellora-cli <usage>" on stderr and returns Failure.
int UsageError(const Command &command);
// Prints the message on stderr and returns Failure.
int Fail(const QString &message);

// Reads a whole file, or standard input for "-" or an empty name.
bool ReadInput(const QString &fileOrDash, QByteArray &data, QString &error);

// A record number as typed: digits only (no sign, no blanks), 1 or more,
// within what an archive can number. False for anything else.
bool ParseRecordNumber(const QString &text, int &n);

// Reads record n of an open archive. When n is outside 1..count or the
// record cannot be read, prints the message and returns false.
bool ReadRecord(TArchivio &archivio, int n, TScheda &scheda);

// A command must not create a missing archive: false, with the message
// printed, when nothing is there. What is there but is not an archive (a
// folder, a pipe, a device) is refused with its own message when opened.
bool ArchiveMustExist(const QString &path);

// Prints the result of a command whose records are already stored (the
// numbers add gives, import's count). When standard output cannot take it
// (closed, a broken pipe) the command has not failed: the records stay, and
// the same text goes to stderr after a word saying that 'count' records were
// stored; the exit status stays 0, so a script never gives the same input
// again and stores the records twice.
void OutAfterStoring(const QString &text, qsizetype count);

// A standard stream the program was started without (closed by its caller)
// gets a stand-in that takes nothing, so that no file the program opens
// takes its place: record numbers printed on "standard output" must never
// land in an archive. Standard output's stand-in refuses writes, so that
// lost output is still noticed.
void KeepStandardStreamsApart();

// The program's arguments after its own name, taken from the system as
// given. Qt is handed the program's name alone: it would otherwise take
// arguments of its own ("-platform", "-reverse", "-qmljsdebugger=...") out
// of the list or act on them, and an archive may bear such a name.
QStringList ProgramArguments(int argc, char **argv);

} // namespace Cli
