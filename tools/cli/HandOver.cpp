// Hands export and stampa over to vellora-cli-output (see OutputCommands.h).
#include "OutputCommands.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#ifdef _WIN32
#include <QProcess>
#else
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>
#endif

namespace Cli {

int HandOver(const QStringList &args)
{
    Q_UNUSED(args); // the arguments go over as the system handed them in
    const QString program = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(OutputProgram);
#ifdef _WIN32
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    // The command's name, then its arguments.
    process.start(program, ProgramArguments(0, nullptr)); // read from the system's command line
    if (!process.waitForStarted(-1))
        return Fail(QStringLiteral("Impossibile avviare %1: %2").arg(program, process.errorString()));
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit)
        return Fail(QStringLiteral("%1 si è interrotto.").arg(program));
    return process.exitCode();
#else
    // The system's own argument bytes, not the decoded list: a file name
    // that is no valid text in the locale reaches the other program intact.
    const QByteArray path = QFile::encodeName(program);
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(path.constData()));
    char **given = RawArguments();
    for (char **a = *given ? given + 1 : given; *a; ++a)
        argv.push_back(*a);
    argv.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    ::execv(path.constData(), argv.data());
    const int err = errno;
    return Fail(QStringLiteral("Impossibile avviare %1: %2").arg(program, QString::fromLocal8Bit(std::strerror(err))));
#endif
}

} // namespace Cli
