/*
 * Puts off a label's picture: a child object filters the label's events, draws and sets the pixmap
 * at the first Show or Paint, and then deletes itself.
 */
#include "widgets/LaterPicture.h"

#include <QEvent>
#include <QLabel>

namespace {
constexpr char kName[] = "pictureWhenShown";

class PictureWhenShown : public QObject
{
public:
    PictureWhenShown(QLabel *label, std::function<QPixmap()> draw)
        : QObject(label), m_label(label), m_draw(std::move(draw))
    {
        setObjectName(QString::fromLatin1(kName));
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label && (event->type() == QEvent::Show || event->type() == QEvent::Paint)) {
            // Removed first, so that events arriving while the picture is drawn and set do not
            // draw it again.
            m_label->removeEventFilter(this);
            m_label->setPixmap(m_draw());
            // Not a plain delete, since this object's own filter is still running.
            deleteLater();
        }
        return false;
    }

private:
    QLabel *m_label;
    std::function<QPixmap()> m_draw;
};
} // namespace

void SetPictureWhenShown(QLabel *label, std::function<QPixmap()> draw)
{
    // A picture set before and a pending one must not both stay.
    for (QObject *pending : label->findChildren<QObject *>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly)) {
        label->removeEventFilter(pending);
        delete pending;
    }
    // The label is the parent and owns it, so a label that is never shown deletes it undrawn.
    new PictureWhenShown(label, std::move(draw));
}
