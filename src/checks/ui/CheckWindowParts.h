#pragma once
#include <QColor>
#include <QString>

class GradientWidget;
class PictureButton;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
struct CheckVerdict;

// The layout the three check windows share: a steel-blue-to-white window,
// a light panel with the logo, the title line and a band holding the code box
// and Controlla, and Chiudi under the panel.
struct CheckWindowParts {
    GradientWidget *shpSfondo = nullptr;
    GradientWidget *panPannello = nullptr;
    PictureButton *imgLogo = nullptr;
    QLabel *lblTitolo = nullptr;
    GradientWidget *shpBanda = nullptr;
    QPushButton *btnControlla = nullptr;
    QPushButton *btnChiudi = nullptr;
};

// Sets the window's caption, kind and fixed size, which follows the width
// of its box.
void FrameCheckWindow(QDialog *window, int boxWidth, const QString &caption);

// Lays out the framed window around box (created by the caller, placed here
// in the band, boxWidth pixels wide).
CheckWindowParts BuildCheckWindow(QDialog *window, QLineEdit *box, int boxWidth, const QString &logoTitle,
                                  const QString &title, QColor panelColor);

// Shows the verdict's message in the box of its kind. A length warning puts
// the focus back into box and keeps the window open; a verdict closes it.
void ReportVerdict(QDialog *window, QLineEdit *box, const CheckVerdict &verdict);

// The typing rule of the tax code and IBAN boxes: the text the user has just
// changed, with blanks removed at both ends and a..z upper-cased; the cursor
// stays where it was in the remaining text.
void ApplyTypingRule(QLineEdit *box);
