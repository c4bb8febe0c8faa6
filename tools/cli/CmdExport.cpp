// export: the file an export window writes after filling its grid.
#include "CliCommand.h"
#include "OutputFile.h"

#include "output/ExcelFile.h"
#include "output/ExportTables.h"

namespace {

const Cli::Command kExport{
    QStringLiteral("export"), QStringLiteral("registro|proprietari ARCHIVIO FILE"),
    QStringLiteral("Scrive il file di Excel del registro condominiale o di proprietari e immobili."),
    [](const QStringList &args) {
        if (args.size() != 3)
            return Cli::UsageError(kExport);
        const ExportTables::Table *table = nullptr;
        if (args[0] == QLatin1String("registro"))
            table = &ExportTables::Registro();
        else if (args[0] == QLatin1String("proprietari"))
            table = &ExportTables::Anagrafica();
        else
            return Cli::UsageError(kExport);
        if (!Cli::ArchiveMustExist(args[1]) || !Cli::OutputAllowed(args[1], args[2]))
            return int(Cli::Failure);
        // A read that fails, also after some records, writes nothing: half
        // a table must not replace the previous export.
        QList<QStringList> rows;
        if (!ExportTables::Fill(*table, args[1], rows))
            return Cli::Fail(QStringLiteral("Impossibile leggere l'archivio %1.").arg(args[1]));
        return Cli::WriteOutput(args[2], ExcelFile::Build(table->worksheet, ExportTables::ExportColumns(*table), rows));
    }};

const bool registered = Cli::Register(kExport);

} // namespace
