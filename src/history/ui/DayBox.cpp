/*
 * A date edit that Tab treats as a single field.
 */
#include "history/ui/DayBox.h"

#include <QFocusEvent>

DayBox::DayBox(const QDate &date, QWidget *parent) : QDateEdit(date, parent)
{
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
}

bool DayBox::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

void DayBox::focusInEvent(QFocusEvent *event)
{
    // The base class goes first, so that its own choice of section cannot replace the day.
    QDateEdit::focusInEvent(event);
    setSelectedSection(QDateTimeEdit::DaySection);
}
