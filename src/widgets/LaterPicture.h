#pragma once
#include <QPixmap>
#include <functional>

class QLabel;

// Gives the label its picture only when the label is first shown or painted,
// drawn then: the windows are all made at start-up, most are shown much
// later or never, and their drawn pictures (text set in fitted fonts) are
// the dearest part of making them.
void SetPictureWhenShown(QLabel *label, std::function<QPixmap()> draw);
