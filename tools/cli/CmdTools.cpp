// verify, hidden and restore: the archive tools that check identifiers in bulk
// and bring back records hidden by the editor's delete.
#include "CliCommand.h"

#include "checks/ArchiveCheck.h"
#include "output/CsvImport.h"
#include "storage/HiddenRecords.h"
#include "storage/TArchivio.h"

namespace {

// Checks identifiers, lists and restores hidden records, and imports CSV rows, with the work
// itself done by ArchiveCheck, HiddenRecords and CsvImport. Each command checks its arguments,
// calls its module once and turns an ArchiveError into a message and a failure status. Results go
// to stdout only after that call has succeeded, so an error never follows half a list. Restore and
// import change the archive, and also pass on the history notice they get back.
const Cli::Command kVerify{
    QStringLiteral("verify"), QStringLiteral("ARCHIVIO"),
    QStringLiteral("Controlla codice fiscale, partita IVA e IBAN delle schede visibili; una riga per problema."),
    [](const QStringList &args) {
        if (args.size() != 1)
            return Cli::UsageError(kVerify);
        if (!Cli::ArchiveMustExist(args[0]))
            return int(Cli::Failure);
        ArchiveCheck::Result result;
        try {
            result = ArchiveCheck::CheckArchive(args[0]);
        } catch (const ArchiveError &e) {
            return Cli::Fail(e.message());
        }
        QString out;
        for (const ArchiveCheck::Problem &p : result.problems) {
            // Four columns: record number, field name, value, outcome. Only the value is passed
            // through AppendPrintable, since it is text from the archive.
            out += QString::number(p.numero) + QLatin1Char('\t')
                   + QString::fromLatin1(TScheda::Info(p.field).name) + QLatin1Char('\t');
            Cli::AppendPrintable(out, p.value);
            out += QLatin1Char('\t') + ArchiveCheck::OutcomeWord(p.outcome) + QLatin1Char('\n');
        }
        // The totals are printed even without problems, and are then the only line, so an archive
        // that was checked never gives empty output.
        out += QStringLiteral("Schede controllate: %1; problemi: %2\n").arg(result.checked).arg(result.problems.size());
        Cli::Out(out);
        // Problems found end in Negative, not in the Failure used when the archive cannot be read.
        return int(result.problems.isEmpty() ? Cli::Success : Cli::Negative);
    }};

const Cli::Command kHidden{
    QStringLiteral("hidden"), QStringLiteral("ARCHIVIO"),
    QStringLiteral("Stampa le schede eliminate (nascoste): numero e condomino."),
    [](const QStringList &args) {
        if (args.size() != 1)
            return Cli::UsageError(kHidden);
        if (!Cli::ArchiveMustExist(args[0]))
            return int(Cli::Failure);
        QList<HiddenRecords::Hidden> hidden;
        try {
            hidden = HiddenRecords::List(args[0]);
        } catch (const ArchiveError &e) {
            return Cli::Fail(e.message());
        }
        // With no hidden records out stays empty and the command still succeeds.
        QString out;
        for (const HiddenRecords::Hidden &h : hidden) {
            out += QString::number(h.numero) + QLatin1Char('\t');
            Cli::AppendPrintable(out, h.condomino);
            out += QLatin1Char('\n');
        }
        Cli::Out(out);
        return int(Cli::Success);
    }};

const Cli::Command kRestore{
    QStringLiteral("restore"), QStringLiteral("ARCHIVIO N"),
    QStringLiteral("Rende di nuovo visibile la scheda eliminata N; scrive soltanto il suo contrassegno."),
    [](const QStringList &args) {
        if (args.size() != 2)
            return Cli::UsageError(kRestore);
        int n = 0;
        // A malformed number is a usage error and is reported before the archive is looked for;
        // whether record n can be restored is left to Restore.
        if (!Cli::ParseRecordNumber(args[1], n))
            return Cli::UsageError(kRestore);
        if (!Cli::ArchiveMustExist(args[0]))
            return int(Cli::Failure);
        QString avviso;
        try {
            avviso = HiddenRecords::Restore(args[0], n);
        } catch (const ArchiveError &e) {
            return Cli::Fail(e.message());
        }
        // The notice goes to stderr; a successful restore prints nothing on stdout.
        Cli::ErrHistoryNotice(avviso);
        return int(Cli::Success);
    }};

// The one command here that does not call ArchiveMustExist first. Its arguments are archive then
// CSV file, while ImportFile takes the CSV file first, so the two indexes are swapped in the call.
const Cli::Command kImport{
    QStringLiteral("import"), QStringLiteral("ARCHIVIO FILE.csv"),
    QStringLiteral("Aggiunge le righe di un file CSV (intestazioni: nomi dei campi o delle colonne di esportazione); "
                   "tutte o nessuna."),
    [](const QStringList &args) {
        if (args.size() != 2)
            return Cli::UsageError(kImport);
        // Every row is read and checked before the archive is touched; the
        // rows are never all in memory at once.
        CsvImport::Imported imported;
        QString error;
        // The import can fail in two ways: ImportFile returns false with the reason in error, or
        // an ArchiveError is thrown. Both end the command before any note or count is printed.
        try {
            if (!CsvImport::ImportFile(args[1], args[0], imported, error))
                return Cli::Fail(error);
        } catch (const ArchiveError &e) {
            return Cli::Fail(e.message());
        }
        QString notes;
        for (const QString &note : imported.notes) {
            Cli::AppendPrintable(notes, note);
            notes += QLatin1Char('\n');
        }
        // The notes are about rows already stored, so they go to stderr and do not change the exit
        // status.
        Cli::Err(notes);
        Cli::ErrHistoryNotice(imported.avvisoStorico);
        // The rows are in the archive by now, so the count goes through OutAfterStoring, which is
        // also given the number of rows.
        Cli::OutAfterStoring(QStringLiteral("Schede importate: %1\n").arg(imported.rows), imported.rows);
        return int(Cli::Success);
    }};

// Registration stops at the first command for which Register returns false.
const bool registered = Cli::Register(kVerify) && Cli::Register(kHidden) && Cli::Register(kRestore)
                        && Cli::Register(kImport);

} // namespace
