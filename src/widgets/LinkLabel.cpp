#include "widgets/LinkLabel.h"

#include "widgets/LaterSize.h"
#include "widgets/PictureButton.h"

#include <QMouseEvent>

const QColor LinkLabel::Normal(0xFF00008B);
const QColor LinkLabel::Pressed(0xFFFFA500);

LinkLabel::LinkLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(14);
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    SetColor(Normal);
}

void LinkLabel::SetColor(const QColor &color)
{
    // The text colour through the palette: a style sheet would put every
    // link of the windows made at start-up through the style-sheet style.
    m_color = color;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void LinkLabel::AttachIcon(PictureButton *icon)
{
    connect(icon, &PictureButton::pressed, this, [this] { SetColor(Pressed); });
    connect(icon, &PictureButton::released, this, [this] { SetColor(Normal); });
    connect(icon, &PictureButton::clicked, this, &LinkLabel::click);
}

void LinkLabel::click()
{
    SetColor(Normal);
    emit clicked();
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(event);
    m_down = true;
    SetColor(Pressed);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QLabel::mouseReleaseEvent(event);
    SetColor(Normal);
    // Whether the button came up over the link depends on the link's size,
    // which a window not shown yet may not have worked out.
    AdjustSizeNow(this);
    const bool wasDown = m_down;
    m_down = false;
    if (wasDown && rect().contains(event->position().toPoint()))
        click();
}
