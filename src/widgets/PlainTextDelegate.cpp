#include "widgets/PlainTextDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <array>
#include <cmath>

namespace {
// Whether the text is one line of printable characters.
bool OneLine(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() < 32 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    return true;
}
} // namespace

namespace {
QRect TextRect(const QStyleOptionViewItem &opt, QStyle *style)
{
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
    return opt.rect.adjusted(textMargin, 0, -textMargin, 0);
}

QStyle *StyleOf(const QStyleOptionViewItem &opt)
{
    return opt.widget ? opt.widget->style() : QApplication::style();
}
} // namespace

qreal PlainTextDelegate::LatinWidthBound(const QFont &font, const QString &text)
{
    // The advances of the last font asked about, each measured when first
    // needed (a grid has one font); NaN: not measured yet.
    static QFont cachedFont;
    static std::array<qreal, 256> advances;
    static bool cached = false;
    if (!cached || !(font == cachedFont)) {
        cachedFont = font;
        advances.fill(std::nan(""));
        cached = true;
    }
    const QFontMetricsF metrics(font);
    qreal width = 0;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u > 0xFF)
            return -1;
        qreal &advance = advances[u];
        if (std::isnan(advance))
            advance = metrics.horizontalAdvance(c);
        width += advance;
    }
    if (text.size() > 1)
        width += (text.size() - 1) * metrics.height() / 4;
    return width;
}

bool PlainTextDelegate::DrawsItself(const QStyleOptionViewItem &opt)
{
#ifdef Q_OS_WIN
    // Windows' font engine rounds a line's height otherwise than the one
    // this drawing is measured against: there every cell is the style's.
    Q_UNUSED(opt);
    return false;
#endif
    // The alternate rows' colour is painted by the view, before the item;
    // word wrapping leaves a text that fits its line as it is.
    const auto features = opt.features & ~QStyleOptionViewItem::ViewItemFeatures(QStyleOptionViewItem::Alternate |
                                                                                 QStyleOptionViewItem::WrapText);
    // Selected and current cells are the style's: styles differ in how they
    // colour them (Windows' own keeps the text colour, Fusion takes the
    // highlighted one).
    if (features != QStyleOptionViewItem::HasDisplay || opt.direction != Qt::LeftToRight ||
        (opt.state & (QStyle::State_Selected | QStyle::State_HasFocus)) ||
        opt.displayAlignment != (Qt::AlignLeft | Qt::AlignVCenter) || !OneLine(opt.text))
        return false;
    // The style elides a text wider than the text area; a text that comes
    // near it goes the style's way, whatever the rounding. No character is
    // wider than the font's widest, so a short text is known to fit without
    // being laid out (measuring costs as much as drawing).
    const QFontMetricsF metrics(opt.font);
    const int room = TextRect(opt, StyleOf(opt)).width();
    if (opt.text.size() * metrics.maxWidth() + 2 <= room)
        return true;
    // Nor than the sum of its own characters' widths, give or take kerning.
    const qreal bound = LatinWidthBound(opt.font, opt.text);
    if (bound >= 0 && bound + 2 <= room)
        return true;
    return metrics.horizontalAdvance(opt.text) + 2 <= room;
}

void PlainTextDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (!DrawsItself(opt)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget *widget = opt.widget;
    QStyle *style = StyleOf(opt);
    const QRect textRect = TextRect(opt, style);
    const QFontMetricsF metrics(opt.font);

    painter->save();
    painter->setClipRect(opt.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

    QPalette::ColorGroup cg = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (cg == QPalette::Normal && !(opt.state & QStyle::State_Active))
        cg = QPalette::Inactive;
    painter->setPen(
        opt.palette.color(cg, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(opt.font);
    // Where the style puts a single line: its height (ascent and descent,
    // rounded up) centred in the text area in whole pixels (an odd leftover
    // pixel goes below), the text at its left.
    const int lineHeight = int(std::ceil(metrics.ascent() + metrics.descent()));
    const int top = textRect.y() + (textRect.height() - lineHeight) / 2;
    if (!opt.text.isEmpty())
        painter->drawText(QPointF(textRect.x(), top + metrics.ascent()), opt.text);

    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor =
            opt.palette.color(cg, (opt.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}
