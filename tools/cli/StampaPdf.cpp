// stampa, in vellora-cli-output: the record form and the list report,
// rendered to PDF by the same layout and painter code as the print windows.
#include "OutputCommands.h"
#include "OutputFile.h"

#include "lookup/ListLine.h"
#include "output/ListReport.h"
#include "output/RecordFormReport.h"
#include "output/ReportPainter.h"
#include "storage/TArchivio.h"
#include "storage/TextRules.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <stdexcept>

namespace {

// Renders into memory first, so that a failure leaves no file behind.
int WritePdf(const ReportDocument &report, const QString &path)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    try {
        ReportPainter::RenderPdf(report, buffer);
    } catch (const std::exception &e) {
        return Cli::Fail(QString::fromUtf8(e.what()));
    }
    buffer.close();
    return Cli::WriteOutput(path, buffer.data());
}

int StampaScheda(const QStringList &args, const Cli::Command &command)
{
    if (args.size() != 3)
        return Cli::UsageError(command);
    int n = 0;
    if (!Cli::ParseRecordNumber(args[1], n)) // digits only, as in every command
        return Cli::UsageError(command);
    if (!Cli::ArchiveMustExist(args[0]) || !Cli::OutputAllowed(args[0], args[2]))
        return Cli::Failure;
    QStringList boxes;
    try {
        TArchivio archivio;
        archivio.Apri(args[0], TArchivio::Modo::Lettura);
        TScheda scheda;
        if (!Cli::ReadRecord(archivio, n, scheda))
            return int(Cli::Failure);
        archivio.Chiudi();
        for (int field = 0; field < TScheda::EditableCount; ++field)
            boxes << scheda.Get(field);
    } catch (const ArchiveError &e) {
        return Cli::Fail(e.message());
    }
    return WritePdf(RecordFormReport::Build(boxes, RecordFormReport::Footer(QDateTime::currentDateTime())), args[2]);
}

int StampaElenco(const QStringList &args, const Cli::Command &command)
{
    if (args.size() != 2 && args.size() != 3)
        return Cli::UsageError(command);
    if (!Cli::ArchiveMustExist(args[0]) || !Cli::OutputAllowed(args[0], args[1]))
        return Cli::Failure;
    // Without a title, the condominium name, as the record list window takes
    // it from the editor: the archive's file name without its extension.
    const QString title = TextRules::Trim(args.size() == 3 ? args[2] : QFileInfo(args[0]).completeBaseName());
    // The lines the record list window shows, built and ordered by its code.
    QList<ListLine> listLines;
    QString error;
    if (!ReadListLines(args[0], listLines, &error))
        return Cli::Fail(error);
    QStringList lines;
    for (const ListLine &line : listLines)
        lines << line.text;
    return WritePdf(ListReport::Build(title, lines, ListReport::Footer(QDate::currentDate())), args[1]);
}

const Cli::Command kStampa = Cli::StampaCommand([](const QStringList &args) {
    const QString what = args.value(0);
    if (what == QLatin1String("scheda"))
        return StampaScheda(args.mid(1), kStampa);
    if (what == QLatin1String("elenco"))
        return StampaElenco(args.mid(1), kStampa);
    return Cli::UsageError(kStampa);
});

const bool registered = Cli::Register(kStampa);

} // namespace
