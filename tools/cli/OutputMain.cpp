// vellora-cli-output: runs export and stampa for vellora-cli, which starts it
// in its own place with its own arguments: the command's name, then the
// command's arguments.
#include "CliCommand.h"

#include "base/BundledFonts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstring>
#include <memory>

int main(int argc, char *argv[])
{
    // The stampa commands lay out text, which needs the font database of a
    // GUI application; they never show a window, so no display is needed.
    Cli::PrepareStandardStreams();
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && std::strcmp(argv[1], "stampa") == 0) {
#ifdef _WIN32
        // The offscreen platform's font list on Windows holds only Qt's own
        // fonts folder, none of the system's: the PDF would lose Arial and
        // Courier New. The minimal platform with fonts reads Windows' list.
        qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
#else
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
        app = std::make_unique<QGuiApplication>(argc, argv);
        BundledFonts::Load();
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = app->arguments().mid(1);
    const QString name = args.isEmpty() ? QString() : args.takeFirst();
    for (const Cli::Command &c : Cli::Commands())
        if (c.name == name)
            return Cli::Run(c, args);
    Cli::Err(QStringLiteral("Comando sconosciuto: %1. Usare vellora-cli --help.\n").arg(name));
    return Cli::Failure;
}
