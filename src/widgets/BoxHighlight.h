#pragma once
#include <QColor>

class QLineEdit;

// The coloured background of a text box: AliceBlue with a SkyBlue border
// while idle, yellow with the same border while it holds the focus.
namespace BoxHighlight {

const QColor IdleFill(0xFFF0F8FF);
const QColor FocusedFill(0xFFFFFF00);
const QColor Border(0xFF87CEEB);

// Paints the idle colours now and follows the box's focus from then on.
void Install(QLineEdit *box);
// The fill currently painted.
QColor Fill(const QLineEdit *box);

} // namespace BoxHighlight
