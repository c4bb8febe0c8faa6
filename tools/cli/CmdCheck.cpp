// check codfisc|partitaiva|iban: the Controlla button of the check windows.
#include "CliCommand.h"

#include "checks/CheckVerdict.h"

namespace {

// Picks a verifier by the first argument, prints the message of its verdict and turns the outcome
// into the exit status. The command enters the shared list during static initialisation, through
// the constant at the end.
const Cli::Command kCheck{
    QStringLiteral("check"), QStringLiteral("codfisc|partitaiva|iban TESTO"),
    QStringLiteral("Verifica un codice fiscale, una partita IVA o un IBAN e stampa il messaggio della finestra di controllo."),
    [](const QStringList &args) {
        if (args.size() != 2)
            return Cli::UsageError(kCheck);
        CheckVerdict verdict;
        if (args[0] == QLatin1String("codfisc"))
            verdict = VerifyCodFisc(args[1]);
        else if (args[0] == QLatin1String("partitaiva"))
            verdict = VerifyPartitaIva(args[1]);
        else if (args[0] == QLatin1String("iban"))
            verdict = VerifyIban(args[1]);
        else
            return Cli::UsageError(kCheck);
        Cli::Out(verdict.message + QLatin1Char('\n'));
        // The message is on standard output whatever the outcome; a script tells them apart by
        // status: 0 valid, 1 wrong, 3 length warning.
        switch (verdict.outcome) {
        case CheckVerdict::Valid: return int(Cli::Success);
        case CheckVerdict::Wrong: return int(Cli::Negative);
        case CheckVerdict::LengthWarning: return int(Cli::LengthWarning);
        }
        return int(Cli::Failure);
    }};

const bool registered = Cli::Register(kCheck);

} // namespace
