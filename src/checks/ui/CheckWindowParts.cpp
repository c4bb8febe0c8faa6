/*
 * Lays out the window that the identifier checks share, and holds its behaviour after a check and
 * while text is entered. The caller supplies the dialog and the text box; the frame and the
 * contents are made by separate functions that derive their sizes from the same box width, so both
 * must be given the same value. A verdict is then shown as a message, and its outcome decides
 * whether the dialog closes.
 */
#include "checks/ui/CheckWindowParts.h"

#include "widgets/Artwork.h"
#include "widgets/EnterPressesButton.h"
#include "widgets/GradientWidget.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"
#include "checks/CheckVerdict.h"
#include "storage/TextRules.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {
const QColor kSteelBlue(0x46, 0x82, 0xB4);

// The icon takes a square as high as the logo and the banner the rest after a gap of 8: at 528 by
// 56 the banner starts at 64 and is 464 wide.
QPixmap logo(QSize size, const QString &title)
{
    QPixmap pm = Artwork::Blank(size);
    QPainter p(&pm);
    const int side = size.height();
    p.drawPixmap(0, 0, Artwork::Icon(QSize(side, side), Artwork::Symbol::Check));
    p.drawPixmap(side + 8, 0, Artwork::Banner(QSize(size.width() - side - 8, side), title));
    return pm;
}
} // namespace

namespace {
// 170 is the room around the box in the band: 16 before it, 16 between box and button, 122 for the
// button and 16 after it.
int bandWidthFor(int boxWidth) { return boxWidth + 170; }
// The 40 keeps at least 20 on each side of the band. A box of 300 gives a band of 470 and the
// minimum panel of 560; a box of 400 gives 570 and 610.
int panelWidthFor(int boxWidth) { return qMax(560, bandWidthFor(boxWidth) + 40); }
} // namespace

void FrameCheckWindow(QDialog *window, int boxWidth, const QString &caption)
{
    window->setWindowTitle(caption);
    // Call this before the window is shown, since setWindowFlags() hides a visible widget. With
    // CustomizeWindowHint only the hints named here apply, so the title bar gets no close button.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::MSWindowsFixedSizeDialogHint);
    window->setFixedSize(panelWidthFor(boxWidth) + 40, 300);
}

CheckWindowParts BuildCheckWindow(QDialog *window, QLineEdit *box, int boxWidth, const QString &logoTitle,
                                  const QString &title, QColor panelColor)
{
    const int bandWidth = bandWidthFor(boxWidth);
    const int panelWidth = panelWidthFor(boxWidth);
    const int width = panelWidth + 40;

    CheckWindowParts parts;
    parts.shpSfondo = new GradientWidget(window, kSteelBlue, Qt::white);
    parts.shpSfondo->setObjectName(QStringLiteral("shpSfondo"));
    parts.shpSfondo->setGeometry(0, 0, width, 300);

    parts.panPannello = new GradientWidget(parts.shpSfondo, panelColor, panelColor);
    parts.panPannello->setObjectName(QStringLiteral("panPannello"));
    parts.panPannello->setGeometry(20, 16, panelWidth, 214);
    parts.panPannello->setBorder(QColor(0xCD, 0xDF, 0xEE));

    parts.imgLogo = new PictureButton(parts.panPannello);
    parts.imgLogo->setObjectName(QStringLiteral("imgLogo"));
    parts.imgLogo->setClickable(false);
    parts.imgLogo->setGeometry(16, 12, panelWidth - 32, 56);
    // Size and title are captured by value, so the function can run after this one has returned.
    // The size is read after setGeometry(), which makes it the final one.
    parts.imgLogo->setPixmapLater([size = parts.imgLogo->size(), logoTitle] { return logo(size, logoTitle); });

    parts.lblTitolo = new QLabel(title, parts.panPannello);
    parts.lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    QFont arial(QStringLiteral("Arial"));
    arial.setStyleHint(QFont::SansSerif);
    arial.setPointSize(12);
    parts.lblTitolo->setFont(arial);
    parts.lblTitolo->setGeometry(16, 80, panelWidth - 32, 28);

    parts.shpBanda = new GradientWidget(parts.panPannello, kSteelBlue, Qt::white);
    parts.shpBanda->setObjectName(QStringLiteral("shpBanda"));
    parts.shpBanda->setGeometry((panelWidth - bandWidth) / 2, 120, bandWidth, 76);

    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPointSize(20);
    courier.setBold(true);
    // The box moves into the band, which owns it from here on and places it in its own
    // coordinates. setParent() hides a widget, hence the show() below.
    box->setParent(parts.shpBanda);
    box->setFont(courier);
    box->setGeometry(16, 16, boxWidth, 44);
    box->show();

    parts.btnControlla = new QPushButton(QStringLiteral("Controlla"), parts.shpBanda);
    parts.btnControlla->setObjectName(QStringLiteral("btnControlla"));
    parts.btnControlla->setGeometry(boxWidth + 32, 18, 122, 40);
    parts.btnControlla->setCursor(Qt::PointingHandCursor);

    parts.btnChiudi = new QPushButton(QStringLiteral("Chiudi"), parts.shpSfondo);
    parts.btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    parts.btnChiudi->setGeometry(width - 20 - 122, 246, 122, 36);
    parts.btnChiudi->setCursor(Qt::PointingHandCursor);

    // Enter in the box is handled by the windows themselves (it moves the
    // focus to Controlla); no button may take it as the dialog's default.
    // Enter on a focused button then presses that button.
    parts.btnControlla->setAutoDefault(false);
    parts.btnChiudi->setAutoDefault(false);
    EnterPressesButton::Install();

    // The tab order can only link widgets of one window, so this must come after the box has been
    // moved into the band.
    QWidget::setTabOrder(box, parts.btnControlla);
    QWidget::setTabOrder(parts.btnControlla, parts.btnChiudi);
    return parts;
}

// Valid and wrong codes both end in accept(), so the dialog's result does not tell them apart. A
// length warning returns earlier, leaving the window open with the focus back in the box for a
// correction.
void ReportVerdict(QDialog *window, QLineEdit *box, const CheckVerdict &verdict)
{
    switch (verdict.outcome) {
    case CheckVerdict::LengthWarning:
        MessageBox::Show(window, MessageBox::Warning, verdict.message);
        box->setFocus(Qt::OtherFocusReason);
        return;
    case CheckVerdict::Valid:
        MessageBox::Show(window, MessageBox::Information, verdict.message);
        break;
    case CheckVerdict::Wrong:
        MessageBox::Show(window, MessageBox::Warning, verdict.message);
        break;
    }
    window->accept();
}

void ApplyTypingRule(QLineEdit *box)
{
    const QString typed = box->text();
    const QString upper = TextRules::UpperAZ(typed);
    const QString fixed = TextRules::Trim(upper);
    // Text already in its final form is left alone: setText() would move the cursor to the end and
    // clear the undo history.
    if (fixed == typed)
        return;
    qsizetype leading = 0;
    while (leading < upper.size() && upper.at(leading).unicode() <= 32)
        ++leading;
    // The cursor stays beside the same character once the leading blanks are gone: two blanks and
    // "ab" with the cursor at 3 become "AB" with the cursor at 1. The bounds serve a cursor that
    // stood among the blanks removed at either end.
    const qsizetype cursor = qBound<qsizetype>(0, box->cursorPosition() - leading, fixed.size());
    box->setText(fixed);
    box->setCursorPosition(int(cursor));
}
