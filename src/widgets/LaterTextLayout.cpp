#include "widgets/LaterTextLayout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
constexpr char kName[] = "textLayoutWhenShown";

// Waits for the first showing or painting of one box whose font change was
// held back, and hands the change to it then, before the box draws anything.
class PendingFontChange : public QObject
{
public:
    explicit PendingFontChange(QWidget *box) : QObject(box), m_box(box)
    {
        setObjectName(QString::fromLatin1(kName));
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box && (event->type() == QEvent::Show || event->type() == QEvent::Paint)) {
            m_box->removeEventFilter(this);
            setObjectName(QString()); // done: no longer pending
            QEvent change(QEvent::FontChange);
            QCoreApplication::sendEvent(m_box, &change);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_box;
};

// Seen by every object of the application: holds back the font changes of
// line edits and plain text boxes not on screen.
class HoldFontChanges : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FontChange)
            return false;
        auto *box = qobject_cast<QWidget *>(watched);
        if (!box || box->isVisible() || (!qobject_cast<QLineEdit *>(box) && !qobject_cast<QPlainTextEdit *>(box)))
            return false;
        if (!box->findChild<PendingFontChange *>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly))
            new PendingFontChange(box);
        return true;
    }
};
} // namespace

TextLayoutWhenShown::TextLayoutWhenShown() : m_filter(new HoldFontChanges)
{
    QCoreApplication::instance()->installEventFilter(m_filter);
}

TextLayoutWhenShown::~TextLayoutWhenShown()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(m_filter);
    delete m_filter;
}
