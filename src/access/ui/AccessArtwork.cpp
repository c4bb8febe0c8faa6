/*
 * Gives the two password windows their shared look: two Verdana fonts, and a logo painted piece by
 * piece onto one blank pixmap.
 */
#include "access/ui/AccessArtwork.h"

#include "widgets/Artwork.h"

#include <QPainter>

namespace {
QFont verdana(int pointSize, bool bold)
{
    QFont f(QStringLiteral("Verdana"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}
} // namespace

QFont CaptionFont() { return verdana(10, false); }
QFont PasswordBoxFont() { return verdana(14, true); }

QPixmap PadlockLogo(QSize size, const QString &title, const QStringList &lines)
{
    QPixmap pm = Artwork::Blank(size);
    QPainter p(&pm);
    const int side = size.height();
    p.drawPixmap(0, 0, Artwork::Icon(QSize(side, side), Artwork::Symbol::Padlock));
    // For 460 by 64 the padlock takes 64 pixels, 8 stay free and the banner gets 388, starting at
    // 72.
    const QSize bannerSize(size.width() - side - 8, size.height());
    p.drawPixmap(side + 8, 0, Artwork::Banner(bannerSize, title, lines, PasswordBoxFont(), CaptionFont()));
    return pm;
}
