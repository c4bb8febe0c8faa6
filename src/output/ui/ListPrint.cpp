/*
 * Turns lines of text into a report and prints it once the user accepts the print dialog. The two
 * named entry points choose the title and leave the rest to PrintList.
 */
#include "output/ui/ListPrint.h"

#include "widgets/PrintDialog.h"
#include "output/ListReport.h"
#include "output/ui/PrintJob.h"
#include "storage/TextRules.h"

#include <QDate>
#include <QLabel>
#include <QPrinter>

namespace ListPrint {

bool PrintList(QWidget *parent, const QString &title, const QStringList &lines)
{
    const ReportDocument report = ListReport::Build(title, lines, ListReport::Footer(QDate::currentDate()));
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.name);
    // Landscape A4 before the dialog, so that it offers the report's paper.
    printer.setPageLayout(report.pageLayout);
    // The dialog is given the page count, so the report has to be built before it opens; on
    // cancel, Print is not reached.
    if (!PrintDialog::Exec(printer, parent, int(report.pages.size())))
        return false;
    PrintJob::Print(report, printer);
    return true;
}

bool PrintRecordList(QWidget *parent, const QString &archiveName, const QStringList &lines)
{
    return PrintList(parent, TextRules::Trim(archiveName), lines);
}

bool PrintSearchResults(QWidget *parent, const QStringList &lines)
{
    return PrintList(parent, ListReport::SearchTitle(), lines);
}

} // namespace ListPrint
