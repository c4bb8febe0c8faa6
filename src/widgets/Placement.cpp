/*
 * Positions top-level windows on their screen, centring one on request and adjusting others as
 * they are shown. Install puts an event filter on the application; at a Show event the filter
 * measures the window with its frame, asks Fitted for a rectangle, and resizes or moves the window
 * only when that differs. Fitted works on frame sizes, so the filter adds the margins to the
 * limits and takes them off again before resizing.
 */
#include "widgets/Placement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

void CentreOnScreen(QWidget *window)
{
    if (const QScreen *screen = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

namespace ScreenFit {

QRect Fitted(const QRect &frame, const QSize &minimum, const QSize &maximum, const QRect &available)
{
    QRect fitted = frame;
    if (available.isEmpty())
        return fitted;
    const int width = qBound(minimum.width(), qMin(frame.width(), available.width()), maximum.width());
    const int height = qBound(minimum.height(), qMin(frame.height(), available.height()), maximum.height());
    fitted.setSize(QSize(width, height));
    // Inside the area; what cannot fit overflows to the right and below,
    // never above or to the left, where the title bar and menu are.
    if (fitted.right() > available.right())
        fitted.moveRight(available.right());
    if (fitted.bottom() > available.bottom())
        fitted.moveBottom(available.bottom());
    // This check and the next come last so that the top-left corner wins. With an area 574 high
    // from y 0 and a frame at y 20 whose minimum height is 713, moveBottom puts the top at -139
    // and moveTop brings it back to 0.
    if (fitted.left() < available.left())
        fitted.moveLeft(available.left());
    if (fitted.top() < available.top())
        fitted.moveTop(available.top());
    return fitted;
}

namespace {

class Filter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow() || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
            return false;
        const QScreen *screen = window->screen();
        if (!screen)
            return false;
        const QRect frame = window->frameGeometry();
        const QRect client = window->geometry();
        // The frame's own margins, which the window's limits do not count.
        const QSize margins = frame.size() - client.size();
        // Leaves room for the margins, so that adding them back below cannot pass QWIDGETSIZE_MAX.
        const QSize maximum = window->maximumSize().boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) - margins);
        const QRect fitted =
            Fitted(frame, window->minimumSize() + margins, maximum + margins, screen->availableGeometry());
        if (fitted == frame)
            return false;
        if (fitted.size() != frame.size())
            window->resize(fitted.size() - margins);
        window->move(fitted.topLeft());
        return false;
    }
};

} // namespace

void Install()
{
    static Filter *filter = nullptr;
    // Before the application object exists nothing is stored, so a later call can still install.
    if (filter || !qApp)
        return;
    filter = new Filter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace ScreenFit
