#include "access/ui/AccessArtwork.h"

#include "widgets/Artwork.h"

#include <QPainter>

QPixmap PadlockLogo(QSize size, const QString &title, const QStringList &lines)
{
    QPixmap pm = Artwork::Blank(size);
    QPainter p(&pm);
    const int side = size.height();
    p.drawPixmap(0, 0, Artwork::Icon(QSize(side, side), Artwork::Symbol::Padlock));
    const QSize bannerSize(size.width() - side - 8, size.height());
    p.drawPixmap(side + 8, 0, Artwork::Banner(bannerSize, title, lines));
    return pm;
}
