/*
 * Makes the fonts, buttons, instruction pictures and window frame that the lookup windows have in
 * common. Controls get fonts in points, while the instruction text is sized in pixels from the
 * picture's own height.
 */
#include "lookup/ui/LookupLook.h"
#include "widgets/Artwork.h"

#include <QDialog>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace LookupLook {

QFont Verdana(int pointSize, bool bold)
{
    QFont f(QStringLiteral("Verdana"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

QFont LineFont()
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPointSize(12);
    return f;
}

QPushButton *Button(QWidget *parent, const char *name, const QString &caption, QRect geometry)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    b->setFont(Verdana(10, false));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QPixmap Instructions(QSize size, const QStringList &lines)
{
    QPixmap pm = Artwork::Blank(size);
    // An empty list leaves the picture blank and also keeps the division by the number of lines
    // from dividing by zero.
    if (lines.isEmpty())
        return pm;
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int lineHeight = size.height() / int(lines.size());
    QFont f(QStringLiteral("Verdana"));
    f.setStyleHint(QFont::SansSerif);
    // Two lines in a height of 32 get 16 pixels each and a font of int(11.52) = 11; the minimum of
    // 8 keeps the size above zero in a very low picture.
    f.setPixelSize(qMax(8, int(lineHeight * 0.72)));
    p.setFont(f);
    p.setPen(QColor(0x10, 0x20, 0x40));
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRect(4, i * lineHeight, size.width() - 8, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   lines.at(i));
    return pm;
}

void SetUpWindow(QDialog *window, const QString &caption)
{
    window->setWindowTitle(caption);
    // A fixed border and no icons: the window closes through its Chiudi button.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setFixedSize(ClientSize);
}

void CentrePanel(QWidget *window, QWidget *panel)
{
    // Works from the sizes at the time of the call, so both must be set first: ClientSize and
    // PanelSize give (14, 15), halves dropped.
    panel->move((window->width() - panel->width()) / 2, (window->height() - panel->height()) / 2);
}

} // namespace LookupLook
