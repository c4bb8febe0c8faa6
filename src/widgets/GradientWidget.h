#pragma once
#include <QColor>
#include <QWidget>

// A rectangle or window background painted with a vertical gradient and an
// optional border. The same colour top and bottom gives a plain fill.
class GradientWidget : public QWidget
{
    Q_OBJECT
public:
    explicit GradientWidget(QWidget *parent = nullptr, QColor top = Qt::white, QColor bottom = Qt::white);

    void setColors(QColor top, QColor bottom);
    void setBorder(QColor border, int width = 1);
    QColor topColor() const { return m_top; }
    QColor bottomColor() const { return m_bottom; }

signals:
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QColor m_top;
    QColor m_bottom;
    QColor m_border;
    int m_borderWidth = 0;
};

// Paints the vertical gradient of a window's background.
void PaintVerticalGradient(QWidget *widget, QColor top, QColor bottom);
