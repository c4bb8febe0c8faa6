/*
 * Runs the IBAN window, built in two steps: the constructor sets the frame, MakeContents the box,
 * the buttons and their connections. An edit passes through ApplyTypingRule; Controlla gives the
 * box's text to VerifyIban and the verdict to ReportVerdict, which may close the window.
 */
#include "checks/ui/TfrmIban.h"

#include "widgets/Guard.h"
#include "base/AppSettings.h"
#include "widgets/GradientWidget.h"
#include "checks/CheckVerdict.h"
#include "checks/ui/CheckWindowParts.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TfrmIban *frmIban = nullptr;

TfrmIban::TfrmIban(QWidget *parent)
    : LaterContentsDialog(parent)
{
    setObjectName(QStringLiteral("frmIban"));
    FrameCheckWindow(this, 500, QStringLiteral(" Controllo IBAN"));
    FormCreate();
    MakeContentsNowOrWhenShown();
}

void TfrmIban::MakeContents()
{
    txtIban = new QLineEdit(this);
    txtIban->setObjectName(QStringLiteral("txtIban"));
    // 27 characters of Courier New 20: the widest box of the three checks.
    const CheckWindowParts parts = BuildCheckWindow(
        this, txtIban, 500, QStringLiteral("IBAN"),
        QStringLiteral("Immettere l'IBAN e premere il pulsante di controllo."), QColor(0xF4, 0xF8, 0xFC));
    imgLogo = parts.imgLogo;
    lblTitolo = parts.lblTitolo;
    // Storing a GradientWidget as a plain QWidget needs its full class, hence the include of
    // widgets/GradientWidget.h.
    shpIban = parts.shpBanda;
    btnControlla = parts.btnControlla;
    btnChiudi = parts.btnChiudi;

    txtIban->installEventFilter(this);
    GuardedConnect(txtIban, &QLineEdit::textEdited, this, &TfrmIban::txtIbanTyping);
    GuardedConnect(btnControlla, &QPushButton::clicked, this, &TfrmIban::btnControllaClick);
    GuardedConnect(btnChiudi, &QPushButton::clicked, this, &TfrmIban::btnChiudiClick);
    // The limit holds for setText too: of a text of 30 characters only the first 27 stay.
    txtIban->setMaxLength(27);
}

void TfrmIban::FormCreate()
{
    AppFormats::Install();
}

void TfrmIban::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

bool TfrmIban::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the key from the line edit; other keys go on to the base class and are
    // typed as usual.
    if (watched == txtIban && event->type() == QEvent::KeyPress
        && txtIbanKeyDown(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TfrmIban::FormShow() { txtIban->setFocus(Qt::OtherFocusReason); }

void TfrmIban::txtIbanTyping() { ApplyTypingRule(txtIban); }

bool TfrmIban::txtIbanKeyDown(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Enter moves the focus to the button and does not itself start the check.
    btnControlla->setFocus(Qt::OtherFocusReason);
    return true;
}

void TfrmIban::btnControllaClick() { ReportVerdict(this, txtIban, VerifyIban(txtIban->text())); }

void TfrmIban::btnChiudiClick() { close(); }
