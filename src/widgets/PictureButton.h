#pragma once
#include <QPixmap>
#include <QWidget>
#include <functional>

// A picture that may react to the mouse: the clickable pictures and picture
// buttons of the windows (a drawn caption inside the picture). Clickable ones
// show the hand cursor.
class PictureButton : public QWidget
{
    Q_OBJECT
public:
    explicit PictureButton(QWidget *parent = nullptr);

    void setPixmap(const QPixmap &pixmap);
    // The picture drawn only when first needed (painted or asked for): a
    // window made at start-up and shown much later pays for it then.
    void setPixmapLater(std::function<QPixmap()> draw);
    const QPixmap &pixmap() const;
    void setClickable(bool clickable);
    bool isClickable() const { return m_clickable; }
    // The caption drawn in the picture, for readers of the window (and tests).
    void setCaption(const QString &caption) { m_caption = caption; }
    QString caption() const { return m_caption; }

    // Simulates a complete click (press and release inside).
    void click();

signals:
    void clicked();
    void pressed();
    void released();
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    mutable QPixmap m_pixmap;
    mutable std::function<QPixmap()> m_draw; // set until the picture is drawn
    QString m_caption;
    bool m_clickable = true;
    bool m_down = false;
};
