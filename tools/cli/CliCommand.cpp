#include "CliCommand.h"
#include "storage/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include <csignal>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace Cli {

namespace {
QList<Command> &registry()
{
    static QList<Command> commands;
    return commands;
}
} // namespace

bool Register(const Command &command)
{
    registry().append(command);
    return true;
}

const QList<Command> &Commands() { return registry(); }

int Run(const Command &command, const QStringList &args)
{
    int result;
    try {
        result = command.run(args);
    } catch (const std::bad_alloc &) {
        std::fflush(stdout);
        return Fail(QStringLiteral("Memoria insufficiente per completare il comando."));
    } catch (const std::exception &e) {
        std::fflush(stdout);
        // The program's own exceptions carry UTF-8 text.
        return Fail(QStringLiteral("Errore: %1").arg(QString::fromUtf8(e.what())));
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Err(QStringLiteral("Impossibile scrivere l'uscita del comando.\n"));
        return Failure;
    }
    return result;
}

#ifdef _WIN32
namespace {
UINT g_consoleCodePage = 0;
void RestoreConsoleCodePage()
{
    if (g_consoleCodePage != 0)
        SetConsoleOutputCP(g_consoleCodePage);
}
} // namespace
#endif

void PrepareStandardStreams()
{
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // Only a console needs telling that the bytes are UTF-8; files and pipes
    // receive them as they are. The console keeps its code page after the
    // program ends, so the previous one is put back then.
    DWORD mode = 0;
    const bool console = GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)
                         || GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode);
    if (console && GetConsoleOutputCP() != CP_UTF8) {
        g_consoleCodePage = GetConsoleOutputCP();
        if (SetConsoleOutputCP(CP_UTF8))
            std::atexit(RestoreConsoleCodePage);
        else
            g_consoleCodePage = 0;
    }
#endif
}

namespace {
char *g_noArguments[] = {nullptr};
char **g_rawArguments = g_noArguments;
} // namespace

void SetRawArguments(char **argv) { g_rawArguments = argv; }
char **RawArguments() { return g_rawArguments; }

void Out(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void OutBytes(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void Err(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

void AppendPrintable(QString &out, const QString &text)
{
    const qsizetype from = out.size();
    out += text;
    for (qsizetype i = from; i < out.size(); ++i) {
        const char16_t c = out.at(i).unicode();
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            out[i] = QLatin1Char('?');
    }
}

void ErrHistoryNotice(const QString &notice)
{
    if (!notice.isEmpty())
        Err(notice + QLatin1Char('\n'));
}

int UsageError(const Command &command)
{
    Err(QStringLiteral("Uso: vellora-cli %1 %2\n").arg(command.name, command.usage));
    return Failure;
}

int Fail(const QString &message)
{
    Err(message + QLatin1Char('\n'));
    return Failure;
}

bool ReadInput(const QString &fileOrDash, QByteArray &data, QString &error)
{
    QFile file;
    bool ok;
    if (fileOrDash.isEmpty() || fileOrDash == QLatin1String("-")) {
        ok = file.open(stdin, QIODevice::ReadOnly);
    } else {
        file.setFileName(fileOrDash);
        ok = file.open(QIODevice::ReadOnly);
    }
    if (!ok) {
        error = QStringLiteral("Impossibile leggere %1: %2")
                    .arg(fileOrDash.isEmpty() ? QStringLiteral("-") : fileOrDash, file.errorString());
        return false;
    }
    data = file.readAll();
    return true;
}

bool ParseRecordNumber(const QString &text, int &n)
{
    if (text.isEmpty() || text.size() > 10)
        return false;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    if (value < 1 || value > TArchivio::MaxRecords)
        return false;
    n = int(value);
    return true;
}

bool ReadRecord(TArchivio &archivio, int n, TScheda &scheda)
{
    const qint64 count = archivio.Conteggio();
    if (n < 1 || n > count) {
        Fail(QStringLiteral("La scheda %1 non esiste: l'archivio ne contiene %2.").arg(n).arg(count));
        return false;
    }
    archivio.Posiziona(n);
    int numero = 0;
    if (!archivio.Leggi(scheda, numero)) {
        Fail(QStringLiteral("Impossibile leggere la scheda %1.").arg(n));
        return false;
    }
    return true;
}

bool ArchiveMustExist(const QString &path)
{
    // Whatever is there (a pipe, a device) is the archive's reader's to
    // refuse with its own words: only a name with nothing behind it is missing.
    if (SafeFile::KindOf(path) != SafeFile::Kind::Missing)
        return true;
    Err(QStringLiteral("L'archivio %1 non esiste.\n").arg(path));
    return false;
}

void OutAfterStoring(const QString &text, qsizetype count)
{
    const QByteArray bytes = text.toUtf8();
    // Written past stdio, so that a failure leaves nothing in its buffer for
    // Run's final check to report as the command's own failure.
    std::fflush(stdout);
#ifdef SIGPIPE
    // A reader gone away makes the write fail instead of ending the program.
    const auto oldPipe = std::signal(SIGPIPE, SIG_IGN);
#endif
    QFile out;
    QString reason;
    if (!out.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        reason = out.errorString();
    else if (out.write(bytes) != bytes.size())
        reason = out.errorString();
    out.close();
#ifdef SIGPIPE
    std::signal(SIGPIPE, oldPipe);
#endif
    if (reason.isEmpty())
        return;
    Err(QStringLiteral("Le schede sono state salvate in archivio (%1), ma non è stato possibile scrivere sull'uscita "
                       "del comando (%2). Ecco che cosa vi sarebbe stato scritto:\n")
            .arg(count)
            .arg(reason)
        + text);
}

void KeepStandardStreamsApart()
{
#ifndef _WIN32
    for (const int fd : {0, 1, 2}) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open() takes the lowest free descriptor: this very one.
        const int standIn = ::open("/dev/null", fd == 1 ? O_RDONLY : O_RDWR);
        if (standIn != fd && standIn >= 0)
            ::close(standIn);
    }
#endif
}

QStringList ProgramArguments(int argc, char **argv)
{
    QStringList args;
#ifdef _WIN32
    // The wide command line: names in any script, whatever the code page.
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    int count = 0;
    if (wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            args << QString::fromWCharArray(wide[i]);
        LocalFree(wide);
    }
#else
    for (int i = 1; i < argc; ++i)
        args << QFile::decodeName(argv[i]);
#endif
    return args;
}

} // namespace Cli
