/*
 * An application-wide event filter that turns Return or Enter on a focused, enabled push button
 * into a click and swallows that key press.
 */
#include "widgets/EnterPressesButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

void EnterPressesButton::Install()
{
    // QPointer turns null when the application deletes the filter, so a later application object
    // gets a new one.
    static QPointer<EnterPressesButton> installed;
    if (installed || !qApp)
        return;
    installed = new EnterPressesButton(qApp);
    qApp->installEventFilter(installed);
}

bool EnterPressesButton::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *button = qobject_cast<QPushButton *>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Enter with Ctrl, Alt or Meta goes on to the button untouched.
    if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return false;
    // Held down, the key presses the button once.
    if (!key->isAutoRepeat())
        button->click();
    return true;
}
