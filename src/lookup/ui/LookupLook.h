#pragma once
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QStringList>

class QDialog;
class QPushButton;
class QWidget;

// The look shared by the record list and search windows.
namespace LookupLook {

const QSize ClientSize(862, 560);
const QSize PanelSize(833, 529);
const QColor Top(0xFF4682B4);    // steel blue
const QColor Bottom(Qt::white);
const QColor LineColor(0xFF000000);

// Verdana at the point size, with a sans-serif fallback.
QFont Verdana(int pointSize, bool bold);
// The font of the summary lines: Courier New 12, or another monospaced face
// where it is missing, so the columns line up.
QFont LineFont();

// A push button with the hand cursor and the Verdana caption.
QPushButton *Button(QWidget *parent, const char *name, const QString &caption, QRect geometry);

// A picture with lines of instructions, left-aligned.
QPixmap Instructions(QSize size, const QStringList &lines);

// Window frame of both windows: fixed size, title bar without icons.
void SetUpWindow(QDialog *window, const QString &caption);
// Centres a panel in the window's client area.
void CentrePanel(QWidget *window, QWidget *panel);

} // namespace LookupLook
