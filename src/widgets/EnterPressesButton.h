#pragma once
#include <QObject>

// Enter (or the keypad's Enter) on a focused push button presses it, as on
// the desktop the program comes from. Qt only does that for a dialog's
// default buttons, and the check windows turn those off so that Enter in
// their box does not run the check at once.
class EnterPressesButton : public QObject
{
    Q_OBJECT
public:
    // Installs one filter on the application; repeated calls do nothing.
    // Called at start-up, and by the windows whose Enter key moves the focus
    // to a button, so that they behave alike wherever they are built.
    static void Install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
