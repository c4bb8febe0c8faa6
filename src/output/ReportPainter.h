#pragma once
#include "output/ReportLayout.h"

class QFont;
class QFontMetricsF;
class QIODevice;
class QPagedPaintDevice;
class QPainter;

// Draws a report on any paged device: a QPdfWriter, or the QPrinter the print
// dialog has set up. The device gets the report's page layout; each report
// page becomes one device page.
namespace ReportPainter {

// Throws std::runtime_error when the device cannot be painted on (a PDF that
// cannot be written, a printer that refuses the job).
void Render(const ReportDocument &report, QPagedPaintDevice &device);

// Draws the report's pages of the given 0-based numbers, in that order, one
// device page each (a page may come more than once). Nothing is drawn, and
// the device is not begun, when the list is empty.
void Render(const ReportDocument &report, QPagedPaintDevice &device, const QList<int> &pages);

// The pages a print job draws, 0-based, for a report of pageCount pages: the
// range fromPage..toPage (1-based, as the print dialog gives it; 0 for all
// pages), cut to the report; each page copies times, either the whole range
// over again (collated) or each page repeated before the next.
QList<int> PageSequence(int pageCount, int fromPage, int toPage, int copies, bool collate);

// The report as a PDF document (QPdfWriter, 1200 dots per inch) written to
// output, which must be open for writing. Throws like Render.
void RenderPdf(const ReportDocument &report, QIODevice &output);

// The font a report object asks for, with the fall-back hint of its kind.
QFont MakeFont(const ReportFont &font);

// The longest start of text whose width fits in width (device units), as the
// printed memo shows it: one line, cut at its right edge.
QString CutToWidth(const QString &text, const QFontMetricsF &metrics, qreal width);

} // namespace ReportPainter
