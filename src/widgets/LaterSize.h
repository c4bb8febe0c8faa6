#pragma once

class QWidget;

// Sizes the widget to its contents (QWidget::adjustSize) only when it is
// first shown: a label's size comes from its text measured in its font, and
// measuring loads that font, which is slow. The windows are all made at
// start-up and most are shown much later or never. A widget already on
// screen is sized at once.
void AdjustSizeWhenShown(QWidget *widget);

// Does a pending AdjustSizeWhenShown now, for code that needs the size
// before the widget has been shown; nothing when none is pending.
void AdjustSizeNow(QWidget *widget);
