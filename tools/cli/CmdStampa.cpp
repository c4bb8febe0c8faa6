// stampa: the record form and the list report, rendered to PDF by the same
// layout and painter code as the print windows.
#include "CliCommand.h"

#include "output/ListReport.h"
#include "output/RecordFormReport.h"
#include "output/ReportPainter.h"
#include "storage/TArchivio.h"
#include "storage/TextRules.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <stdexcept>

namespace {

// The summary line of the record list window: five padded columns and the
// instalment, between fixed captions. Widths count characters.
QString RecordListLine(const TScheda &s)
{
    auto padded = [&](TScheda::Field f, int width) {
        return (s.Get(f) + QString(width, QLatin1Char(' '))).left(width);
    };
    return padded(TScheda::Condomino, 30) + QStringLiteral("  C.F. ") + padded(TScheda::CodFisc, 16)
         + QStringLiteral("  Cel. ") + padded(TScheda::TelCel, 15) + QStringLiteral("  Città: ")
         + padded(TScheda::Citta, 25) + QStringLiteral("  Millesimi: ") + padded(TScheda::Quota, 10)
         + QStringLiteral("  Rata: € ") + s.Get(TScheda::Rata);
}

// The lines of the record list window, in its order: visible records only,
// sorted by the list order (a..z folded, code units, prefix first).
QStringList RecordListLines(const QString &archive)
{
    QStringList lines;
    TArchivio archivio;
    archivio.Apri(archive);
    TScheda scheda;
    int numero = 0;
    while (archivio.Leggi(scheda, numero))
        if (!scheda.IsHidden())
            lines << RecordListLine(scheda);
    archivio.Chiudi();
    std::stable_sort(lines.begin(), lines.end(),
                     [](const QString &a, const QString &b) { return TextRules::CompareListOrder(a, b) < 0; });
    return lines;
}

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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(buffer.data()) != buffer.data().size() || !file.commit())
        return Cli::Fail(QStringLiteral("Impossibile scrivere %1: %2").arg(path, file.errorString()));
    return Cli::Success;
}

int StampaScheda(const QStringList &args, const Cli::Command &command)
{
    if (args.size() != 3)
        return Cli::UsageError(command);
    bool ok = false;
    const int n = args[1].toInt(&ok);
    if (!ok)
        return Cli::UsageError(command);
    if (!Cli::ArchiveMustExist(args[0]))
        return Cli::Failure;
    QStringList boxes;
    try {
        TArchivio archivio;
        archivio.Apri(args[0]);
        const int count = archivio.Conteggio();
        if (n < 1 || n > count)
            return Cli::Fail(QStringLiteral("La scheda %1 non esiste: l'archivio ne contiene %2.").arg(n).arg(count));
        archivio.Posiziona(n);
        TScheda scheda;
        int numero = 0;
        if (!archivio.Leggi(scheda, numero))
            return Cli::Fail(QStringLiteral("Impossibile leggere la scheda %1.").arg(n));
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
    if (!Cli::ArchiveMustExist(args[0]))
        return Cli::Failure;
    // Without a title, the condominium name, as the record list window takes
    // it from the editor: the archive's file name without its extension.
    const QString title = TextRules::Trim(args.size() == 3 ? args[2] : QFileInfo(args[0]).completeBaseName());
    QStringList lines;
    try {
        lines = RecordListLines(args[0]);
    } catch (const ArchiveError &e) {
        return Cli::Fail(e.message());
    }
    return WritePdf(ListReport::Build(title, lines, ListReport::Footer(QDate::currentDate())), args[1]);
}

const Cli::Command kStampa{
    QStringLiteral("stampa"), QStringLiteral("scheda ARCHIVIO N FILE.pdf | elenco ARCHIVIO FILE.pdf [TITOLO]"),
    QStringLiteral("Stampa in PDF la scheda N o l'elenco delle schede dell'archivio."),
    [](const QStringList &args) {
        const QString what = args.value(0);
        if (what == QLatin1String("scheda"))
            return StampaScheda(args.mid(1), kStampa);
        if (what == QLatin1String("elenco"))
            return StampaElenco(args.mid(1), kStampa);
        return Cli::UsageError(kStampa);
    }};

const bool registered = Cli::Register(kStampa);

} // namespace
