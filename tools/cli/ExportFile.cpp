// export, in vellora-cli-output: the file an export window writes after
// filling its grid.
#include "OutputCommands.h"
#include "OutputFile.h"

#include "history/JournalReader.h"
#include "history/VariationsSheet.h"
#include "output/ExcelFile.h"
#include "output/ExportTables.h"
#include "output/XlsxFile.h"

namespace {

// Writes the registry or the owners table to a file, in one of two Excel formats. The options are
// taken off the end of the argument list, first the period and then --xlsx, until exactly table,
// archive and file are left. All rows are then read, the whole file is built in memory, and
// WriteOutput is the last step and gives the exit status, so a failure before it leaves an
// existing file as it was.
const Cli::Command kExport = Cli::ExportCommand(
    [](const QStringList &given) {
        QStringList args = given;
        // --variazioni FROM TO: the registry's workbook also gets the changes
        // of that period, from the archive's history journal.
        QDate from, to;
        // Seven words, as in "registro A F --xlsx --variazioni FROM TO", put the option at index 4
        // and the dates at 5 and 6.
        const bool variations = args.size() == 7 && args[4] == QLatin1String("--variazioni");
        if (variations) {
            from = History::ParseDay(args[5]);
            to = History::ParseDay(args[6]);
            // If both dates are bad, the message names the first.
            if (!from.isValid() || !to.isValid())
                return Cli::Fail(QStringLiteral("Data non valida: %1 (si scrive AAAA-MM-GG).")
                                     .arg(from.isValid() ? args[6] : args[5]));
            if (args[0] != QLatin1String("registro"))
                return Cli::UsageError(kExport);
            // Keeps indexes 0 to 3. Index 3 must then be --xlsx: with another word there, four
            // arguments remain and the count check below refuses them, so variations never reach
            // the other format.
            args = args.mid(0, 4);
        }
        const bool xlsx = args.size() == 4 && args[3] == QLatin1String("--xlsx");
        if (xlsx)
            args.removeLast();
        if (args.size() != 3)
            return Cli::UsageError(kExport);
        const ExportTables::Table *table = nullptr;
        if (args[0] == QLatin1String("registro"))
            table = &ExportTables::Registro();
        else if (args[0] == QLatin1String("proprietari"))
            table = &ExportTables::Anagrafica();
        else
            return Cli::UsageError(kExport);
        // OutputAllowed is asked only if the archive exists, and before the rows are read, so a
        // refused output file costs no reading.
        if (!Cli::ArchiveMustExist(args[1]) || !Cli::OutputAllowed(args[1], args[2]))
            return int(Cli::Failure);
        // A read that fails, also after some records, writes nothing: half
        // a table must not replace the previous export.
        ExportTables::Rows rows(*table);
        QString readError;
        if (!rows.read(args[1], &readError))
            return Cli::Fail(QStringLiteral("Impossibile leggere l'archivio %1: %2").arg(args[1], readError));
        const QList<ExcelFile::Column> columns = ExportTables::ExportColumns(*table);
        // This format takes rows directly, while the workbook below needs them copied out as
        // string lists.
        if (!xlsx)
            return Cli::WriteOutput(args[2], ExcelFile::BuildGrid(table->worksheet, columns, rows));
        // Stays empty without --variazioni, and the workbook then has no extra sheet.
        QList<XlsxFile::Sheet> more;
        if (variations) {
            XlsxFile::Sheet sheet;
            QStringList notices;
            QString journalError;
            // The notices are printed before read is tested, so they also appear when the journal
            // fails. That failure ends the export without a file, not with a workbook lacking the
            // sheet.
            const bool read = History::VariationsSheet(args[1], from, to, sheet, notices, journalError);
            for (const QString &n : notices)
                Cli::Err(n + QLatin1Char('\n'));
            if (!read)
                return Cli::Fail(journalError);
            more.append(sheet);
        }
        QByteArray workbook;
        QString error;
        if (!XlsxFile::Build(table->worksheet, columns, rows.toStringLists(), more, workbook, error))
            return Cli::Fail(error);
        return Cli::WriteOutput(args[2], workbook);
    });

const bool registered = Cli::Register(kExport);

} // namespace
