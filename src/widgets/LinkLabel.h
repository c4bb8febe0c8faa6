#pragma once
#include <QColor>
#include <QLabel>

class PictureButton;

// An underlined link text, dark blue, that turns orange while the mouse
// button is held down on it or on its icon.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    static const QColor Normal;  // dark blue
    static const QColor Pressed; // orange

    explicit LinkLabel(const QString &text, QWidget *parent = nullptr);

    // The icon beside the link presses and clicks like the link itself.
    void AttachIcon(PictureButton *icon);
    void SetColor(const QColor &color);
    QColor Color() const { return m_color; }

    void click();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_color;
    bool m_down = false;
};
