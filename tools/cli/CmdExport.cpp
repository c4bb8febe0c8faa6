// export: the file an export window writes after filling its grid.
#include "CliCommand.h"

#include "output/ExcelFile.h"
#include "output/ExportTables.h"

#include <QSaveFile>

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
        if (!Cli::ArchiveMustExist(args[1]))
            return int(Cli::Failure);
        QList<QStringList> rows;
        if (!ExportTables::Fill(*table, args[1], rows))
            return Cli::Fail(QStringLiteral("Impossibile leggere l'archivio %1.").arg(args[1]));
        const QByteArray bytes = ExcelFile::Build(table->worksheet, ExportTables::ExportColumns(*table), rows);
        QSaveFile file(args[2]);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            return Cli::Fail(QStringLiteral("Impossibile scrivere %1: %2").arg(args[2], file.errorString()));
        return int(Cli::Success);
    }};

const bool registered = Cli::Register(kExport);

} // namespace
