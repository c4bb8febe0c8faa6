#pragma once
#include <QDateEdit>

// A date box (dd/MM/yyyy, with its calendar) that Tab leaves for the next
// box, as every other box does: Qt's own moves from day to month to year
// first, so a user tabbing through a window would be held in each date for
// three presses. Entered from either side, a date is typed from its day; the
// sections are still reached by typing (a whole day moves on by itself), the
// arrow keys and the calendar.
class DayBox : public QDateEdit
{
    Q_OBJECT
public:
    DayBox(const QDate &date, QWidget *parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent *event) override;
};
