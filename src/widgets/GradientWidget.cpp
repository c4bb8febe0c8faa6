/*
 * Fills a widget from top to bottom with a two-colour gradient, either as a widget of its own with
 * an optional border or, through the free function, on another widget's background. The setters
 * store their values and call update(), so the change appears at the next paint.
 */
#include "widgets/GradientWidget.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

GradientWidget::GradientWidget(QWidget *parent, QColor top, QColor bottom)
    : QWidget(parent), m_top(top), m_bottom(bottom)
{
    // Without tracking, Qt sends move events only while a button is held, and mouseMoved would
    // miss plain hovering.
    setMouseTracking(true);
}

void GradientWidget::setColors(QColor top, QColor bottom)
{
    m_top = top;
    m_bottom = bottom;
    update();
}

void GradientWidget::setBorder(QColor border, int width)
{
    m_border = border;
    m_borderWidth = width;
    update();
}

void GradientWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, m_top);
    g.setColorAt(1, m_bottom);
    p.fillRect(rect(), g);
    if (m_borderWidth > 0) {
        QPen pen(m_border, m_borderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const int h = m_borderWidth / 2;
        // The pen straddles the outline, so the inset keeps it inside the widget. At 100 pixels
        // wide, a border of 3 runs from 1 to 98 and covers 0 to 99; a border of 2 runs from 1 to
        // 99.
        p.drawRect(rect().adjusted(h, h, -h - 1 + (m_borderWidth % 2 ? 0 : 1), -h - 1 + (m_borderWidth % 2 ? 0 : 1)));
    }
}

void GradientWidget::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved();
    event->accept(); // the hint of this widget, not of the one under it

}

// Call it from the widget's own paintEvent: Qt lets a painter open on a widget only there.
void PaintVerticalGradient(QWidget *widget, QColor top, QColor bottom)
{
    QPainter p(widget);
    QLinearGradient g(0, 0, 0, widget->height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(widget->rect(), g);
}
