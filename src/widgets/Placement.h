#pragma once

class QWidget;

// Puts a top-level window, frame included, in the middle of the available
// area of its screen.
void CentreOnScreen(QWidget *window);
