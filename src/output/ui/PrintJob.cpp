#include "output/ui/PrintJob.h"

#include "output/ReportPainter.h"

#include <QPrinter>

namespace PrintJob {

void Print(const ReportDocument &report, QPrinter &printer)
{
    int from = 0, to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    // A printer (or its driver) that makes the copies itself gets the pages
    // once; a PDF file or a plain printer gets them drawn copy by copy.
    const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    ReportPainter::Render(report, printer,
                          ReportPainter::PageSequence(int(report.pages.size()), from, to, copies,
                                                      printer.collateCopies()));
}

} // namespace PrintJob
