/*
 * Prepares the process, then hands the first argument to the matching entry of Cli::Commands() and
 * returns that command's exit code. The help text is built from the same list, so what it shows
 * and what can be run stay in step. No arguments prints the help but counts as a failure, while
 * asking for it succeeds.
 */
#include "CliCommand.h"

#include "history/JournalWriter.h"

#include <QCoreApplication>

namespace {
void PrintHelp()
{
    QString text = QStringLiteral(
        "vellora-cli: strumento a riga di comando di Vellora 3.0.\n"
        "Legge e scrive gli archivi dei condomini con le stesse regole del programma.\n\n"
        "Comandi:\n");
    // The three values go in with one arg call, so a % marker inside a usage text is not filled in
    // by the next value.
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
    // Qt Core alone: the stampa command, the one that needs Qt Gui, is run by
    // vellora-cli-stampa (see CmdStampa.cpp).
    Cli::KeepStandardStreamsApart();
    Cli::PrepareStandardStreams();
    TArchivio::IgnoreFileSizeSignal();
    History::InstallJournal();
    QStringList args = Cli::ProgramArguments(argc, argv);
    // Qt gets the program's name alone (see ProgramArguments).
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    // QCoreApplication keeps referring to qtArgc and qtArgv, so both must outlive it.
    QCoreApplication app(qtArgc, qtArgv);
    Cli::SetRawArguments(argv);
    if (args.isEmpty()) {
        PrintHelp();
        return Cli::Failure;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("aiuto")) {
        PrintHelp();
        return Cli::Success;
    }
    for (const Cli::Command &c : Cli::Commands())
        if (c.name == name)
            return Cli::Run(c, args);
    Cli::Err(QStringLiteral("Comando sconosciuto: %1. Usare vellora-cli --help.\n").arg(name));
    return Cli::Failure;
}
