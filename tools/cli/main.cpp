#include "CliCommand.h"

#include "base/BundledFonts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <memory>

namespace {
void PrintHelp()
{
    QString text = QStringLiteral(
        "vellora-cli: strumento a riga di comando di Vellora 3.0.\n"
        "Legge e scrive gli archivi dei condomini con le stesse regole del programma.\n\n"
        "Comandi:\n");
    for (const Cli::Command &c : Cli::Commands())
        text += QStringLiteral("  %1 %2\n      %3\n").arg(c.name, c.usage, c.description);
    text += QStringLiteral(
        "\nEsito: 0 riuscito, 1 verifica con esito negativo, 2 uso errato o errore,\n"
        "3 lunghezza errata del codice da verificare.\n");
    Cli::Out(text);
}
} // namespace

int main(int argc, char *argv[])
{
    // The stampa commands lay out text, which needs the font database of a
    // GUI application; they never show a window, so no display is needed.
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && std::strcmp(argv[1], "stampa") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        BundledFonts::Load();
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = app->arguments().mid(1);
    if (args.isEmpty()) {
        PrintHelp();
        return Cli::Failure;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("aiuto")) {
        PrintHelp();
        return Cli::Success;
    }
    for (const Cli::Command &c : Cli::Commands()) {
        if (c.name != name)
            continue;
        int result;
        try {
            result = c.run(args);
        } catch (const std::bad_alloc &) {
            std::fflush(stdout);
            return Cli::Fail(QStringLiteral("Memoria insufficiente per completare il comando."));
        } catch (const std::exception &e) {
            std::fflush(stdout);
            return Cli::Fail(QStringLiteral("Errore: %1").arg(QString::fromLocal8Bit(e.what())));
        }
        // Output that could not be written (a full disk, a closed pipe) is
        // a failure, not a success.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            Cli::Err(QStringLiteral("Impossibile scrivere l'uscita del comando.\n"));
            return Cli::Failure;
        }
        return result;
    }
    Cli::Err(QStringLiteral("Comando sconosciuto: %1. Usare vellora-cli --help.\n").arg(name));
    return Cli::Failure;
}
