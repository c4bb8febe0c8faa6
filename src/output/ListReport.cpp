#include "output/ListReport.h"

#include "base/AppSettings.h"

#include <QPageSize>

namespace ListReport {

namespace {
const QColor kSlateGray(0x70, 0x80, 0x90);

// Band heights and object places inside their bands, in millimetres.
constexpr qreal kTitleBand = 8.0;
constexpr qreal kFooterBand = 8.0;
} // namespace

QString SearchTitle() { return QStringLiteral("Riepilogo schede condomini"); }

QString Footer(const QDate &date)
{
    return QStringLiteral("Stampa eseguita in data ") + date.toString(AppFormats::ShortDateFormat());
}

ReportDocument Build(const QString &title, const QStringList &lines, const QString &footer)
{
    ReportDocument report;
    report.name = QStringLiteral("Riepilogo dati");
    report.pageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                    QPageLayout::Millimeter);
    const qreal pageHeight = report.ContentSize().height();
    const qreal lineHeight = UnitsToMm(LineHeightUnits);

    report.pages.append(QList<ReportItem>());
    qreal y = 0; // top of the next band on the current page

    // Report title: once, at the top of the first page.
    ReportItem titleItem;
    titleItem.name = QStringLiteral("txtTitolo");
    titleItem.rect = QRectF(2, y + 1, 273, 5);
    titleItem.text = title;
    titleItem.font = ReportFont{QStringLiteral("Verdana"), 9, true, false};
    titleItem.alignment = Qt::AlignCenter;
    titleItem.fill = kSlateGray;
    titleItem.textColor = Qt::white;
    report.pages.last() << titleItem;
    y += kTitleBand;

    // Master data: one memo holding every line; the band splits between
    // lines where the page ends and goes on at the top of the next page.
    for (const QString &line : lines) {
        if (y + lineHeight > pageHeight + 1e-9) {
            report.pages.append(QList<ReportItem>());
            y = 0;
        }
        ReportItem item;
        item.name = QStringLiteral("txtRiepilogo");
        item.rect = QRectF(3, y, 273, lineHeight);
        item.text = line;
        item.font = ReportFont{QStringLiteral("Courier New"), 8, false, true};
        item.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        report.pages.last() << item;
        y += lineHeight;
    }
    // The rest of the band is blank; what does not fit on the page is not
    // carried over.
    y = qMin(y + UnitsToMm(BandExtraUnits), pageHeight);

    // Footer of the master data: once, after the last line, on a new page
    // when the current one has no room left for it.
    if (y + kFooterBand > pageHeight + 1e-9) {
        report.pages.append(QList<ReportItem>());
        y = 0;
    }
    ReportItem footerItem;
    footerItem.name = QStringLiteral("txtPagina");
    footerItem.rect = QRectF(3, y + 2, 272, 5);
    footerItem.fill = kSlateGray;
    footerItem.text = footer;
    footerItem.font = ReportFont{QStringLiteral("Verdana"), 8, true, false};
    footerItem.alignment = Qt::AlignCenter;
    footerItem.textColor = Qt::white;
    report.pages.last() << footerItem;
    return report;
}

} // namespace ListReport
