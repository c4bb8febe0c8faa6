#pragma once
#include "CliCommand.h"

// export and stampa, the commands that write Excel and PDF files. They need
// libraries no other command does (the xlsx writer with its zip and crypto
// libraries; Qt Gui, to lay out text and paint pages), so they run in
// vellora-cli-output, a program beside vellora-cli: vellora-cli hands them
// over (HandOver) and starts without those libraries for every other command.
// Their names and texts are defined here once, for vellora-cli's help and the
// usage messages of vellora-cli-output.
namespace Cli {

inline Command ExportCommand(std::function<int(const QStringList &args)> run)
{
    return {QStringLiteral("export"),
            QStringLiteral("registro|proprietari ARCHIVIO FILE [--xlsx [--variazioni AAAA-MM-GG AAAA-MM-GG]]"),
            QStringLiteral("Scrive il file di Excel del registro condominiale o di proprietari e immobili "
                           "(con --xlsx una cartella di lavoro .xlsx con ogni cella come testo; con --variazioni "
                           "il registro ha anche il foglio Variazioni, le modifiche registrate nel periodo)."),
            std::move(run)};
}

inline Command StampaCommand(std::function<int(const QStringList &args)> run)
{
    return {QStringLiteral("stampa"), QStringLiteral("scheda ARCHIVIO N FILE.pdf | elenco ARCHIVIO FILE.pdf [TITOLO]"),
            QStringLiteral("Stampa in PDF la scheda N o l'elenco delle schede dell'archivio."), std::move(run)};
}

// The file name of the program that runs them, in vellora-cli's own folder.
#ifdef _WIN32
inline constexpr char OutputProgram[] = "vellora-cli-output.exe";
#else
inline constexpr char OutputProgram[] = "vellora-cli-output";
#endif

// Runs the command this process was started for in vellora-cli-output, with
// the same arguments, standard input, output and error; returns its exit
// status (on POSIX systems that program takes this process's place).
// Failure, with the message, when it cannot be started.
int HandOver(const QStringList &args);

} // namespace Cli
