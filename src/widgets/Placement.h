#pragma once
#include <QRect>
#include <QSize>

class QWidget;

// Puts a top-level window, frame included, in the middle of the available
// area of its screen.
void CentreOnScreen(QWidget *window);

namespace ScreenFit {

// Where a window whose frame is 'frame' goes so that it lies within the
// screen's 'available' area (the screen less the task bar): the frame is
// shrunk to the area as far as 'minimum' and 'maximum' (the window's own
// limits, frame included) let it, then moved inside. A window still larger
// than the area keeps its title bar on screen, at the area's top-left, so
// that it can always be moved and closed.
QRect Fitted(const QRect &frame, const QSize &minimum, const QSize &maximum, const QRect &available);

// Makes every top-level window the program shows fit its screen when it is
// shown: the windows are drawn for 1016 x 713 points, which a 1366 x 768
// screen at 125 % (1093 x 614 points, less the task bar) does not hold.
// Once per application.
void Install();

} // namespace ScreenFit
