/*
 * Puts off adjustSize() until a widget's first Show event. A named child object waits for that
 * event, and both public functions look it up by name to run it early or to avoid adding a second
 * one.
 */
#include "widgets/LaterSize.h"

#include <QEvent>
#include <QWidget>

namespace {
constexpr char kName[] = "adjustSizeWhenShown";

class AdjustWhenShown : public QObject
{
public:
    explicit AdjustWhenShown(QWidget *widget)
        : QObject(widget), m_widget(widget)
    {
        setObjectName(QString::fromLatin1(kName));
        widget->installEventFilter(this);
    }

    void run()
    {
        m_widget->removeEventFilter(this);
        m_widget->adjustSize();
        // Deletion waits for the event loop, and until then the object is still a child that
        // pending() could find by its name.
        deleteLater();
        setObjectName(QString()); // done: no longer pending
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Show)
            run();
        return false;
    }

private:
    QWidget *m_widget;
};

AdjustWhenShown *pending(QWidget *widget)
{
    return widget->findChild<AdjustWhenShown *>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly);
}
} // namespace

void AdjustSizeWhenShown(QWidget *widget)
{
    AdjustWhenShown *waiting = pending(widget);
    if (!widget->isVisible()) {
        // One waiting object is enough: it measures at showing time, so text or font changes made
        // until then count.
        if (!waiting)
            new AdjustWhenShown(widget);
    } else if (waiting) {
        // run() also retires the waiting object, so the widget is not sized again by it later.
        waiting->run();
    } else {
        widget->adjustSize();
    }
}

// After this, showing the widget does not size it again unless AdjustSizeWhenShown is called once
// more.
void AdjustSizeNow(QWidget *widget)
{
    if (AdjustWhenShown *p = pending(widget))
        p->run();
}
