// vellora-cli-output: runs export and stampa for vellora-cli, which starts it
// in its own place with its own arguments: the command's name, then the
// command's arguments.
#include "CliCommand.h"

#include "base/BundledFonts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>

int main(int argc, char *argv[])
{
    // The stampa commands lay out text, which needs the font database of a
    // GUI application; they never show a window, so no display is needed.
    Cli::KeepStandardStreamsApart();
    Cli::PrepareStandardStreams();
    QStringList args = Cli::ProgramArguments(argc, argv);
    // Qt gets the program's name alone (see ProgramArguments).
    static int qtArgc = 1;
    static char *qtArgv[] = {argv[0], nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (args.value(0) == QLatin1String("stampa")) {
#ifdef _WIN32
        // The offscreen platform's font list on Windows holds only Qt's own
        // fonts folder, none of the system's: the PDF would lose Arial and
        // Courier New. The minimal platform with fonts reads Windows' list.
        qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
#else
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
        app = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
        BundledFonts::Load();
    } else {
        app = std::make_unique<QCoreApplication>(qtArgc, qtArgv);
    }
    const QString name = args.isEmpty() ? QString() : args.takeFirst();
    for (const Cli::Command &c : Cli::Commands())
        if (c.name == name)
            return Cli::Run(c, args);
    Cli::Err(QStringLiteral("Comando sconosciuto: %1. Usare vellora-cli --help.\n").arg(name));
    return Cli::Failure;
}
