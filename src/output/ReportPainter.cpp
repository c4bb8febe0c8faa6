/*
 * Draws a report's items on a paged device, printer or PDF alike. RenderPdf sets up a writer on
 * the output and calls the two-argument Render, which asks PageSequence for each page once and
 * passes the list to the three-argument Render, where the drawing is done. Failures to start, to
 * change page or to finish are thrown as std::runtime_error, and by then part of the output may
 * already be written.
 */
#include "output/ReportPainter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <stdexcept>

namespace ReportPainter {

namespace {
// The thin outline of the report engine: one pixel at 96 dots per inch.
constexpr qreal kThinLineMm = 25.4 / 96.0;
} // namespace

QFont MakeFont(const ReportFont &font)
{
    QFont f(font.family);
    f.setPointSizeF(font.pointSize);
    f.setBold(font.bold);
    if (font.monospaced) {
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
        // Kerning would shift columns that must line up.
        f.setKerning(false);
    } else {
        f.setStyleHint(QFont::SansSerif);
    }
    return f;
}

QString CutToWidth(const QString &text, const QFontMetricsF &metrics, qreal width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // Widths grow with the length, so the longest fitting start is found by
    // bisection. A surrogate pair is never split.
    qsizetype low = 0, high = text.size();
    // The first low characters are known to fit, and more than high are known not to. Rounding mid
    // up keeps the loop moving: with low 3 and high 4, rounding down would test 3 again for ever.
    // When not even one character fits, the result is empty.
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    if (low > 0 && text.at(low - 1).isHighSurrogate())
        --low;
    return text.left(low);
}

// fromPage and toPage count from 1, with 0 for "not set"; the result counts from 0. Pages 2 to 3
// in two copies give 1, 2, 1, 2 collated and 1, 1, 2, 2 otherwise. A range that is reversed or
// starts past the last page gives an empty list.
QList<int> PageSequence(int pageCount, int fromPage, int toPage, int copies, bool collate)
{
    int first = 0, last = pageCount - 1;
    if (fromPage > 0 || toPage > 0) {
        first = qMax(fromPage, 1) - 1;
        last = qMin(toPage > 0 ? toPage : pageCount, pageCount) - 1;
    }
    copies = qMax(copies, 1);
    QList<int> pages;
    if (collate) {
        for (int c = 0; c < copies; ++c)
            for (int p = first; p <= last; ++p)
                pages << p;
    } else {
        for (int p = first; p <= last; ++p)
            for (int c = 0; c < copies; ++c)
                pages << p;
    }
    return pages;
}

void Render(const ReportDocument &report, QPagedPaintDevice &device)
{
    Render(report, device, PageSequence(int(report.pages.size()), 0, 0, 1, true));
}

void Render(const ReportDocument &report, QPagedPaintDevice &device, const QList<int> &pages)
{
    // Leaves before begin(), so an empty selection does not start a print job.
    if (pages.isEmpty())
        return;
    // The layout must be set before begin(), which already opens the first page with it.
    device.setPageLayout(report.pageLayout);
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("Impossibile avviare la stampa: la stampante o il file di destinazione non sono accessibili.");

    const qreal dpiX = device.logicalDpiX();
    const qreal dpiY = device.logicalDpiY();
    auto toDevice = [&](const QRectF &mm) {
        return QRectF(mm.x() * dpiX / 25.4, mm.y() * dpiY / 25.4, mm.width() * dpiX / 25.4,
                      mm.height() * dpiY / 25.4);
    };
    // Works out to dpiX / 96, for example 6.25 device units at 600 dpi.
    const qreal thin = kThinLineMm * dpiX / 25.4;

    for (qsizetype n = 0; n < pages.size(); ++n) {
        // begin() has supplied the first page, so a new one is asked for only from the second on.
        if (n > 0 && !device.newPage()) {
            painter.end();
            throw std::runtime_error("Impossibile passare alla pagina successiva della stampa.");
        }
        // value() gives an empty list for an index outside the report, which prints as a blank
        // page.
        for (const ReportItem &item : report.pages.value(pages[n])) {
            const QRectF r = toDevice(item.rect);
            switch (item.kind) {
            case ReportItem::Box:
                // Pen and brush carry over from one item to the next, so both are set even when
                // there is nothing to draw with them.
                painter.setPen(item.outline.isValid() ? QPen(item.outline, thin) : QPen(Qt::NoPen));
                painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
                painter.drawRect(r);
                break;
            case ReportItem::Line:
                painter.setPen(QPen(item.outline.isValid() ? item.outline : QColor(Qt::black), thin));
                painter.drawLine(r.topLeft(), r.bottomRight());
                break;
            case ReportItem::Text: {
                if (item.fill.isValid())
                    painter.fillRect(r, item.fill);
                const QFont font = MakeFont(item.font);
                painter.setFont(font);
                painter.setPen(item.textColor);
                // Only what fits is drawn, so the page (and its text layer)
                // holds exactly what the reader sees; the clip catches the
                // part of a glyph that might still overhang.
                const QString shown = CutToWidth(item.text, QFontMetricsF(font, &device), r.width());
                // Confines the clip to this item; without the restore it would also cut the items
                // that follow.
                painter.save();
                painter.setClipRect(r);
                painter.drawText(r, int(item.alignment) | Qt::TextSingleLine, shown);
                painter.restore();
                break;
            }
            }
        }
    }
    if (!painter.end())
        throw std::runtime_error("La stampa non è stata completata.");
}

void RenderPdf(const ReportDocument &report, QIODevice &output)
{
    QPdfWriter writer(&output);
    writer.setTitle(report.name);
    writer.setCreator(QStringLiteral("Vellora 3.0"));
    Render(report, writer);
}

} // namespace ReportPainter
