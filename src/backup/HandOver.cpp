/*
 * Builds the two hand-over documents by running a separate command-line program twice, once for
 * the workbook and once for the PDF. MakeFiles composes the names and arguments, Run starts the
 * program and waits for it, and the reason for a failure travels back through the error string.
 */
#include "backup/HandOver.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace HandOver {

namespace {
bool Run(const QStringList &arguments, QString &error)
{
    const QString program = OutputProgram();
    QProcess process;
    process.start(program, arguments);
    // The -1 means no time limit, so false here means the program could not be started.
    if (!process.waitForStarted(-1)) {
        error = QStringLiteral("Impossibile avviare %1: %2").arg(QDir::toNativeSeparators(program), process.errorString());
        return false;
    }
    // Closing its input lets a program that reads from it see the end instead of waiting.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = QString::fromUtf8(process.readAllStandardError()).trimmed();
        if (error.isEmpty())
            error = QStringLiteral("%1 si è interrotto.").arg(QDir::toNativeSeparators(program));
        return false;
    }
    return true;
}
} // namespace

QString OutputProgram()
{
#ifdef _WIN32
    return QCoreApplication::applicationDirPath() + QStringLiteral("/vellora-cli-output.exe");
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/vellora-cli-output");
#endif
}

bool MakeFiles(const QString &programFolder, const QString &name, const QString &folder,
               QList<QPair<QString, QString>> &files, QString &error)
{
    const QString archive = QDir(programFolder).filePath(name + QStringLiteral(".vlr"));
    const QString xlsx = QStringLiteral("Registro %1.xlsx").arg(name);
    const QString pdf = QStringLiteral("Elenco %1.pdf").arg(name);
    const QDir dir(folder);
    // The || stops at the first failure, so the PDF is not attempted without the workbook, and
    // 'files' is left untouched unless both succeed.
    if (!Run({QStringLiteral("export"), QStringLiteral("registro"), archive, dir.filePath(xlsx), QStringLiteral("--xlsx")}, error)
        || !Run({QStringLiteral("stampa"), QStringLiteral("elenco"), archive, dir.filePath(pdf), name}, error))
        return false;
    files = {{QStringLiteral("Consegna/") + xlsx, dir.filePath(xlsx)}, {QStringLiteral("Consegna/") + pdf, dir.filePath(pdf)}};
    return true;
}

} // namespace HandOver
