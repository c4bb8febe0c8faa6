/*
 * Draws a pixmap stretched over the whole widget and turns left-button presses and releases into
 * signals. The picture is given either at once or as a function that pixmap() runs on first need,
 * and paintEvent gets it that way too. A press sets m_down, and the release reads it to decide
 * whether a click took place.
 */
#include "widgets/PictureButton.h"

#include <QMouseEvent>
#include <QPainter>

PictureButton::PictureButton(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

void PictureButton::setPixmap(const QPixmap &pixmap)
{
    // A drawing still pending would otherwise replace this picture at the next pixmap() call.
    m_draw = nullptr;
    m_pixmap = pixmap;
    update();
}

void PictureButton::setPixmapLater(std::function<QPixmap()> draw)
{
    m_pixmap = QPixmap();
    m_draw = std::move(draw);
    update();
}

const QPixmap &PictureButton::pixmap() const
{
    if (m_draw) {
        m_pixmap = m_draw();
        m_draw = nullptr;
    }
    return m_pixmap;
}

void PictureButton::setClickable(bool clickable)
{
    m_clickable = clickable;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void PictureButton::click()
{
    if (!m_clickable || !isEnabled())
        return;
    emit pressed();
    emit released();
    emit clicked();
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!pixmap().isNull())
        p.drawPixmap(rect(), m_pixmap);
    if (!isEnabled())
        p.fillRect(rect(), QColor(255, 255, 255, 110));
}

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_clickable)
        return QWidget::mousePressEvent(event);
    m_down = true;
    emit pressed();
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_clickable)
        return QWidget::mouseReleaseEvent(event);
    const bool wasDown = m_down;
    m_down = false;
    emit released();
    // A click needs press and release inside: dragging out before letting go gives pressed and
    // released but no clicked.
    if (wasDown && rect().contains(event->position().toPoint()))
        emit clicked();
}

void PictureButton::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved();
    event->accept(); // the hint of this widget, not of the one under it

}
