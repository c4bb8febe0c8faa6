/*
 * Paints the pictures with QPainter and keeps finished ones in QPixmapCache. Banner, Strip,
 * CaptionButton, Icon and Tile each build a key from the inputs that affect the picture and draw
 * only when the cache has no entry for it; an input left out of the key would bring back the wrong
 * picture. Painting starts from the transparent pixmap of Blank and is done in window units, so
 * the screen's scale stays out of the drawing code. Fitted text gets its size from FittingPixels,
 * which measures the same font that is then painted.
 */
#include "widgets/Artwork.h"

#include <QFont>
#include <QGuiApplication>
#include <QtMath>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

namespace Artwork {

QPixmap Blank(QSize size)
{
    // Drawn at the screen's scale (125 %, 150 %...) so that the picture is as
    // sharp as the text beside it; painted in the window's own units.
    const qreal ratio = qGuiApp ? qMax<qreal>(1.0, qGuiApp->devicePixelRatio()) : 1.0;
    // Rounded up so that a fractional scale does not cut off the edge: 25 units at 125 % are
    // 31.25, so 32 pixels.
    QPixmap pm(QSize(qCeil(size.width() * ratio), qCeil(size.height() * ratio)));
    pm.setDevicePixelRatio(ratio);
    // A new QPixmap holds undefined pixels until it is filled.
    pm.fill(Qt::transparent);
    return pm;
}

namespace {
QPixmap blank(QSize size) { return Blank(size); }

QFont sansFont(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("Verdana"));
    f.setStyleHint(QFont::SansSerif);
    // Qt rejects a pixel size of 0, which truncation can produce: a strip 1 unit high asks for
    // int(0.6). The floor equals kSmallest in FittingPixels.
    f.setPixelSize(qMax(6, pixelSize));
    f.setBold(bold);
    return f;
}

QFont fittingFont(const QString &text, int pixels, int width, bool bold)
{
    return sansFont(FittingPixels(text, pixels, width, bold), bold);
}

// Positions are fractions of s, the shorter side, measured from the centre with y growing
// downwards, so a symbol keeps its proportions in an oblong r. Envelope and Mail use w and h
// instead and stretch with it. Later shapes cover earlier ones, so the order of the calls matters.
// The save and restore pair returns the painter as it came: Eraser moves and rotates it, and
// drawTile still has a caption to draw afterwards.
void drawSymbol(QPainter &p, const QRectF &r, Symbol symbol, QColor color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = r.width(), h = r.height();
    const qreal s = qMin(w, h);
    const QPointF c = r.center();
    // A side of 56 gives a pen of 4; below 21 the floor of 1.5 keeps the lines visible.
    QPen pen(color, qMax<qreal>(1.5, s / 14.0));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (symbol) {
    case Symbol::Building: {
        QRectF b(c.x() - s * 0.3, c.y() - s * 0.4, s * 0.6, s * 0.8);
        p.setBrush(color.lighter(170));
        p.drawRect(b);
        p.setBrush(color);
        // Twelve windows that stay inside the block: the last column ends at 0.07 + 2 * 0.18 +
        // 0.09 = 0.52 of its 0.6 width, the last row at 0.67 of its 0.8 height.
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawRect(QRectF(b.left() + s * 0.07 + col * s * 0.18, b.top() + s * 0.07 + row * s * 0.17,
                                  s * 0.09, s * 0.09));
        break;
    }
    case Symbol::Owners: {
        QPainterPath house;
        house.moveTo(c.x() - s * 0.4, c.y() - s * 0.02);
        house.lineTo(c.x(), c.y() - s * 0.42);
        house.lineTo(c.x() + s * 0.4, c.y() - s * 0.02);
        p.drawPath(house);
        p.setBrush(color.lighter(170));
        // Above the walls' corners, 0.3 from the centre, the roof line is at -0.12, so a wall top
        // at -0.08 sits just below it.
        p.drawRect(QRectF(c.x() - s * 0.3, c.y() - s * 0.08, s * 0.6, s * 0.45));
        p.setBrush(color);
        p.drawEllipse(QPointF(c.x() - s * 0.1, c.y() + s * 0.06), s * 0.06, s * 0.06);
        p.drawEllipse(QPointF(c.x() + s * 0.1, c.y() + s * 0.06), s * 0.06, s * 0.06);
        p.drawRoundedRect(QRectF(c.x() - s * 0.18, c.y() + s * 0.15, s * 0.16, s * 0.18), 4, 4);
        p.drawRoundedRect(QRectF(c.x() + s * 0.02, c.y() + s * 0.15, s * 0.16, s * 0.18), 4, 4);
        break;
    }
    case Symbol::Registry: {
        QRectF b(c.x() - s * 0.32, c.y() - s * 0.4, s * 0.64, s * 0.8);
        p.setBrush(color.lighter(170));
        p.drawRoundedRect(b, 6, 6);
        p.drawLine(QPointF(b.left() + s * 0.1, b.top()), QPointF(b.left() + s * 0.1, b.bottom()));
        for (int i = 1; i <= 5; ++i)
            p.drawLine(QPointF(b.left() + s * 0.18, b.top() + i * s * 0.13),
                       QPointF(b.right() - s * 0.08, b.top() + i * s * 0.13));
        break;
    }
    case Symbol::Info:
    case Symbol::Help:
    case Symbol::Copyright: {
        p.setBrush(symbol == Symbol::Copyright ? Qt::NoBrush : QBrush(color));
        p.drawEllipse(c, s * 0.45, s * 0.45);
        p.setPen(symbol == Symbol::Copyright ? color : Qt::white);
        p.setFont(sansFont(int(s * 0.62), true));
        const QString t = symbol == Symbol::Info ? QStringLiteral("i")
                          : symbol == Symbol::Help ? QStringLiteral("?")
                                                   : QStringLiteral("C");
        p.drawText(r, Qt::AlignCenter, t);
        break;
    }
    case Symbol::Exit: {
        // drawArc counts sixteenths of a degree, anticlockwise from three o'clock. Starting at 120
        // and running 300 ends at 420, that is 60, which leaves the top open for the vertical
        // stroke.
        p.drawArc(QRectF(c.x() - s * 0.38, c.y() - s * 0.34, s * 0.76, s * 0.76), 120 * 16, 300 * 16);
        p.drawLine(QPointF(c.x(), c.y() - s * 0.45), QPointF(c.x(), c.y() - s * 0.02));
        break;
    }
    case Symbol::Padlock: {
        // The upper half of an ellipse whose centre is at -0.2, where the two straight legs below
        // take over and run down to the body's top edge.
        p.drawArc(QRectF(c.x() - s * 0.22, c.y() - s * 0.45, s * 0.44, s * 0.5), 0, 180 * 16);
        p.drawLine(QPointF(c.x() - s * 0.22, c.y() - s * 0.2), QPointF(c.x() - s * 0.22, c.y() - s * 0.05));
        p.drawLine(QPointF(c.x() + s * 0.22, c.y() - s * 0.2), QPointF(c.x() + s * 0.22, c.y() - s * 0.05));
        p.setBrush(QColor(0xDA, 0xA5, 0x20));
        p.drawRoundedRect(QRectF(c.x() - s * 0.34, c.y() - s * 0.05, s * 0.68, s * 0.48), 5, 5);
        break;
    }
    case Symbol::Paperclip: {
        QPainterPath clip;
        clip.moveTo(c.x() + s * 0.12, c.y() - s * 0.2);
        clip.lineTo(c.x() + s * 0.12, c.y() + s * 0.3);
        // Unlike drawArc, arcTo takes whole degrees; a negative sweep runs clockwise. This one
        // begins at the right side, where the path already stands, and passes under the bottom to
        // the left. If the start were elsewhere, arcTo would add a straight line to reach it.
        clip.arcTo(QRectF(c.x() - s * 0.2, c.y() + s * 0.14, s * 0.32, s * 0.32), 0, -180);
        clip.lineTo(c.x() - s * 0.2, c.y() - s * 0.3);
        clip.arcTo(QRectF(c.x() - s * 0.2, c.y() - s * 0.45, s * 0.24, s * 0.24), 180, -180);
        clip.lineTo(c.x() + s * 0.04, c.y() + s * 0.22);
        p.drawPath(clip);
        break;
    }
    case Symbol::Eraser: {
        p.setBrush(QColor(0xF4, 0x8F, 0xB1));
        // With the origin at the centre the eraser turns about its own middle, and the rectangles
        // below are given relative to that point.
        p.translate(c);
        p.rotate(-35);
        p.drawRoundedRect(QRectF(-s * 0.42, -s * 0.18, s * 0.84, s * 0.36), 3, 3);
        p.setBrush(color.lighter(160));
        p.drawRoundedRect(QRectF(s * 0.08, -s * 0.18, s * 0.34, s * 0.36), 3, 3);
        break;
    }
    case Symbol::Bin: {
        p.setBrush(color.lighter(170));
        p.drawRect(QRectF(c.x() - s * 0.28, c.y() - s * 0.25, s * 0.56, s * 0.65));
        p.drawLine(QPointF(c.x() - s * 0.4, c.y() - s * 0.3), QPointF(c.x() + s * 0.4, c.y() - s * 0.3));
        p.drawLine(QPointF(c.x() - s * 0.1, c.y() - s * 0.4), QPointF(c.x() + s * 0.1, c.y() - s * 0.4));
        for (int i = -1; i <= 1; ++i)
            p.drawLine(QPointF(c.x() + i * s * 0.13, c.y() - s * 0.12), QPointF(c.x() + i * s * 0.13, c.y() + s * 0.3));
        break;
    }
    case Symbol::Document: {
        QPainterPath page;
        page.moveTo(c.x() - s * 0.3, c.y() - s * 0.42);
        page.lineTo(c.x() + s * 0.12, c.y() - s * 0.42);
        // The slanted edge cuts 0.18 off the top right corner in both directions.
        page.lineTo(c.x() + s * 0.3, c.y() - s * 0.24);
        page.lineTo(c.x() + s * 0.3, c.y() + s * 0.42);
        page.lineTo(c.x() - s * 0.3, c.y() + s * 0.42);
        page.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(page);
        p.setBrush(QColor(0xC0, 0x1A, 0x1A));
        // Without a pen the label has no outline. It starts at -0.36, so it sticks out 0.06 beyond
        // the page's left edge.
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(c.x() - s * 0.36, c.y() + s * 0.02, s * 0.6, s * 0.24));
        break;
    }
    case Symbol::Envelope:
    case Symbol::Mail: {
        QRectF b(c.x() - w * 0.45, c.y() - h * 0.4, w * 0.9, h * 0.8);
        p.setBrush(Qt::white);
        p.drawRect(b);
        p.drawLine(b.topLeft(), QPointF(c.x(), c.y() + h * 0.05));
        p.drawLine(b.topRight(), QPointF(c.x(), c.y() + h * 0.05));
        break;
    }
    case Symbol::Globe: {
        p.drawEllipse(c, s * 0.42, s * 0.42);
        // Same height as the circle but narrower, so it reads as a meridian.
        p.drawEllipse(c, s * 0.18, s * 0.42);
        p.drawLine(QPointF(c.x() - s * 0.42, c.y()), QPointF(c.x() + s * 0.42, c.y()));
        break;
    }
    case Symbol::Check: {
        QPainterPath tick;
        tick.moveTo(c.x() - s * 0.3, c.y());
        tick.lineTo(c.x() - s * 0.08, c.y() + s * 0.25);
        tick.lineTo(c.x() + s * 0.32, c.y() - s * 0.28);
        p.drawPath(tick);
        break;
    }
    }
    p.restore();
}
} // namespace

namespace {
// The same pictures recur in many windows (buttons, icons, banners): each is
// drawn once and then taken from the cache.
QString sizeKey(QSize size)
{
    // The scale is part of the key because the same size in units has a different number of pixels
    // on another screen.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return QStringLiteral("%1x%2@%3").arg(size.width()).arg(size.height()).arg(ratio);
}

// The cache may drop a pixmap at any time, so draw must be able to produce the picture again from
// scratch. It runs before this function returns, if at all, which is why the callers' lambdas may
// capture their arguments by reference. The picture is returned whether or not the insert
// succeeds.
template<typename Draw>
QPixmap cached(const QString &key, Draw draw)
{
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    pm = draw();
    QPixmapCache::insert(key, pm);
    return pm;
}
} // namespace

namespace {
// The font a banner's text is drawn in: the one asked for when the text fits
// in it, else the largest of the pictures' own that fits.
QFont bannerFont(const QFont *wanted, const QString &text, int pixels, int width, bool bold)
{
    if (wanted) {
        const QFontMetrics metrics(*wanted);
        // The callers pass 0.7 of the row's height as pixels, so the division gives back roughly
        // the full row, which the font's whole line height may fill.
        if (metrics.height() <= pixels / 0.7 && metrics.horizontalAdvance(text) <= width)
            return *wanted;
    }
    return fittingFont(text, pixels, width, bold);
}

QPixmap drawBanner(QSize size, const QString &title, const QStringList &lines, QColor titleColor, QColor lineColor,
                   const QFont *titleFont = nullptr, const QFont *lineFont = nullptr)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int lineCount = int(lines.size());
    // With three lines an 80-unit banner gives 36 to the title and 44 / 3 = 14 to each line; the 2
    // units left over stay empty at the bottom.
    const int titleHeight = lineCount == 0 ? size.height() : int(size.height() * 0.45);
    p.setPen(titleColor);
    p.setFont(bannerFont(titleFont, title, int(titleHeight * 0.7), size.width() - 8, true));
    p.drawText(QRect(0, 0, size.width(), titleHeight), Qt::AlignCenter, title);
    if (lineCount > 0) {
        const int lineHeight = (size.height() - titleHeight) / lineCount;
        p.setPen(lineColor);
        QString longest;
        for (const QString &line : lines)
            if (line.size() > longest.size())
                longest = line;
        // One font serves the whole block, so the lines share a size.
        p.setFont(bannerFont(lineFont, longest, int(lineHeight * 0.7), size.width() - 8, false));
        for (int i = 0; i < lineCount; ++i)
            p.drawText(QRect(0, titleHeight + i * lineHeight, size.width(), lineHeight), Qt::AlignCenter,
                       lines.at(i));
    }
    return pm;
}
} // namespace

// Every size tried loads a font of its own, which is slow: the text's width
// grows about in proportion with the size, so the first guess comes from one
// measure, and the search steps from there.
int FittingPixels(const QString &text, int pixels, int width, bool bold)
{
    constexpr int kSmallest = 6;
    const auto advance = [&](int size) { return QFontMetrics(sansFont(size, bold)).horizontalAdvance(text); };
    const auto fits = [&](int size) { return advance(size) <= width; };
    if (pixels <= kSmallest)
        return kSmallest;
    const int full = advance(pixels);
    if (full <= width)
        return pixels;
    // For 40 pixels, a width of 200 and a measured 300 the guess is 40 * 200 / 300 = 26. The
    // product is taken in 64 bits so that it cannot overflow an int. The upper bound is pixels - 1
    // because pixels itself has just proved too wide; as pixels is at least 7 here, the bounds
    // cannot cross.
    int size = qBound(kSmallest, int(qint64(pixels) * width / qMax(1, full)), pixels - 1);
    // Stops at the smallest size even if the text is still too wide there.
    while (size > kSmallest && !fits(size))
        --size;
    // Climbs when the guess was too low. After a descent it measures at most one size, the one
    // that has just failed, and stops.
    while (size + 1 < pixels && fits(size + 1))
        ++size;
    return size;
}

// The combination itself is not cached, only its two parts. The icon sits (80 - 64) / 2 = 8 units
// down, and the banner starts 8 units to its right and ends at 72 + 596 = 668.
QPixmap IconBanner(Symbol symbol, const QString &title, const QStringList &lines)
{
    QPixmap pm = Blank(QSize(668, 80));
    QPainter p(&pm);
    p.drawPixmap(0, 8, Icon({64, 64}, symbol));
    p.drawPixmap(72, 0, Banner({596, 80}, title, lines));
    p.end();
    return pm;
}

QPixmap Banner(QSize size, const QString &title, const QStringList &lines, QColor titleColor, QColor lineColor)
{
    // Joining with character 1 keeps the lines {"a", "b"} apart from the single line "a b". The
    // texts go into one arg call because chained calls would replace a "%2" typed in the title.
    return cached(QStringLiteral("banner|%1|%2|%3|%4|%5")
                      .arg(title, lines.join(QChar(1)), titleColor.name(QColor::HexArgb),
                           lineColor.name(QColor::HexArgb), sizeKey(size)),
                  [&] { return drawBanner(size, title, lines, titleColor, lineColor); });
}

QPixmap Banner(QSize size, const QString &title, const QStringList &lines, const QFont &titleFont,
               const QFont &lineFont)
{
    // The colours are constants in this overload, so the fonts take their places in the key.
    return cached(QStringLiteral("banner|%1|%2|%3|%4|%5")
                      .arg(title, lines.join(QChar(1)), titleFont.key(), lineFont.key(), sizeKey(size)),
                  [&] {
                      return drawBanner(size, title, lines, BannerTitleColor, BannerLineColor, &titleFont, &lineFont);
                  });
}

namespace {
QPixmap drawStrip(QSize size, const QString &text)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(0x42, 0x7A, 0xA8));
    g.setColorAt(1, QColor(0x9C, 0xC0, 0xDE));
    p.fillRect(QRect(QPoint(0, 0), size), g);
    p.setPen(Qt::white);
    // The size follows the height alone: 30 units give 18 pixels.
    p.setFont(sansFont(int(size.height() * 0.6), true));
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text);
    return pm;
}
} // namespace

QPixmap Strip(QSize size, const QString &text)
{
    return cached(QStringLiteral("strip|%1|%2").arg(text, sizeKey(size)), [&] { return drawStrip(size, text); });
}

namespace {
QPixmap drawCaptionButton(QSize size, const QString &caption, QColor base, const QStringList &row)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, base.lighter(140));
    g.setColorAt(1, base);
    p.setBrush(g);
    p.setPen(QPen(base.darker(130), 1));
    // A quarter of the height, capped at 8 from 32 units upwards.
    const qreal radius = qMin(size.height() / 4.0, 8.0);
    // The outline is centred on its path, so half a unit of inset keeps its outer half inside the
    // pixmap.
    p.drawRoundedRect(QRectF(QRect(QPoint(0, 0), size)).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.setPen(Qt::white);
    // The font of the widest text of the row fits all of them.
    QFont font = fittingFont(caption, qMax(8, int(size.height() * 0.4)), size.width() - 12, true);
    for (const QString &other : row) {
        // The 12 units leave 6 free on either side of the text. It makes no difference if row also
        // contains the caption itself.
        const QFont fitted = fittingFont(other, qMax(8, int(size.height() * 0.4)), size.width() - 12, true);
        if (fitted.pixelSize() < font.pixelSize())
            font = fitted;
    }
    p.setFont(font);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, caption);
    return pm;
}
} // namespace

QPixmap CaptionButton(QSize size, const QString &caption, QColor base, const QStringList &row)
{
    // The row belongs in the key because a wider neighbour shrinks this caption's font: the same
    // button in another row can look different.
    return cached(QStringLiteral("button|%1|%2|%3|%4")
                      .arg(caption, base.name(QColor::HexArgb), sizeKey(size), row.join(QChar(1))),
                  [&] { return drawCaptionButton(size, caption, base, row); });
}

namespace {
QPixmap drawIcon(QSize size, Symbol symbol, QColor color)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    // One unit is left free around the symbol.
    drawSymbol(p, QRectF(QRect(QPoint(0, 0), size)).adjusted(1, 1, -1, -1), symbol, color);
    return pm;
}
} // namespace

QPixmap Icon(QSize size, Symbol symbol, QColor color)
{
    return cached(QStringLiteral("icon|%1|%2|%3").arg(int(symbol)).arg(color.name(QColor::HexArgb), sizeKey(size)), [&] { return drawIcon(size, symbol, color); });
}

namespace {
QPixmap drawTile(QSize size, Symbol symbol, const QString &caption)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0xE8, 0xF1, 0xF9));
    g.setColorAt(1, QColor(0xB8, 0xD0, 0xE6));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x87, 0xAE, 0xCF), 2));
    p.drawRoundedRect(QRectF(QRect(QPoint(0, 0), size)).adjusted(1, 1, -1, -1), 14, 14);
    // In a 200 x 200 tile the symbol is 124 units wide, from 24 to 148 down, and the caption box
    // runs from 160 to 190, so they do not overlap.
    const int side = int(qMin(size.width(), size.height()) * 0.62);
    drawSymbol(p, QRectF((size.width() - side) / 2.0, size.height() * 0.12, side, side), symbol,
               QColor(0x2F, 0x5F, 0x8F));
    p.setPen(QColor(0x1F, 0x3A, 0x5F));
    p.setFont(sansFont(18, true));
    p.drawText(QRect(10, int(size.height() * 0.8), size.width() - 20, int(size.height() * 0.15)),
               Qt::AlignCenter | Qt::TextWordWrap, caption);
    return pm;
}
} // namespace

QPixmap Tile(QSize size, Symbol symbol, const QString &caption)
{
    // The tile's colours are fixed in drawTile, so symbol, caption and size are enough for the
    // key.
    return cached(QStringLiteral("tile|%1|%2|%3").arg(int(symbol)).arg(caption, sizeKey(size)), [&] { return drawTile(size, symbol, caption); });
}

} // namespace Artwork
