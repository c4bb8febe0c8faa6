/*
 * Colours a line edit through its style sheet and repaints it as an event filter sees the focus
 * come and go. The fill is also stored in a dynamic property, which Fill reads, so changes of
 * colour must go through paint.
 */
#include "widgets/BoxHighlight.h"

#include <QEvent>
#include <QLineEdit>

namespace BoxHighlight {

namespace {
const char *kFillProperty = "velloraFill";

void paint(QLineEdit *box, const QColor &fill)
{
    box->setProperty(kFillProperty, fill);
    box->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; border: 1px solid %2; padding: 0 2px; }")
                           .arg(fill.name(), Border.name()));
}

class FocusFollower : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = static_cast<QLineEdit *>(watched);
        if (event->type() == QEvent::FocusIn)
            paint(box, FocusedFill);
        else if (event->type() == QEvent::FocusOut)
            paint(box, IdleFill);
        // The box must still receive the event itself.
        return false;
    }
};
} // namespace

void Install(QLineEdit *box)
{
    paint(box, IdleFill);
    // Parented to the box, the filter is deleted with it.
    box->installEventFilter(new FocusFollower(box));
}

QColor Fill(const QLineEdit *box) { return box->property(kFillProperty).value<QColor>(); }

} // namespace BoxHighlight
