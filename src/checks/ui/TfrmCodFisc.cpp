/*
 * Runs the tax code window: the constructor frames it, and MakeContents makes the box and the two
 * buttons and connects them to the slots here. Controlla hands the box's text as it then stands to
 * VerifyCodFisc, and the result to ReportVerdict. The slots use widgets that MakeContents sets, so
 * none may run before it.
 */
#include "checks/ui/TfrmCodFisc.h"

#include "widgets/Guard.h"
#include "base/AppSettings.h"
#include "widgets/GradientWidget.h"
#include "checks/CheckVerdict.h"
#include "checks/ui/CheckWindowParts.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TfrmCodFisc *frmCodFisc = nullptr;

TfrmCodFisc::TfrmCodFisc(QWidget *parent)
    : LaterContentsDialog(parent)
{
    setObjectName(QStringLiteral("frmCodFisc"));
    // The same 300 goes to BuildCheckWindow in MakeContents; the two must agree, since the
    // window's fixed size follows the box width.
    FrameCheckWindow(this, 300, QStringLiteral(" Controllo codice fiscale"));
    FormCreate();
    MakeContentsNowOrWhenShown();
}

void TfrmCodFisc::MakeContents()
{
    txtCodFisc = new QLineEdit(this);
    txtCodFisc->setObjectName(QStringLiteral("txtCodFisc"));
    const CheckWindowParts parts = BuildCheckWindow(
        this, txtCodFisc, 300, QStringLiteral("Codice fiscale"),
        QStringLiteral("Immettere il codice fiscale e premere il pulsante di controllo."), QColor(0xF4, 0xF8, 0xFC));
    imgLogo = parts.imgLogo;
    lblTitolo = parts.lblTitolo;
    shpCodFisc = parts.shpBanda;
    shpCodFisc->setObjectName(QStringLiteral("shpCodFisc"));
    btnControlla = parts.btnControlla;
    btnChiudi = parts.btnChiudi;

    txtCodFisc->installEventFilter(this);
    // textEdited fires for the user's changes but not for setText, so a code put in by the program
    // does not pass through the typing rule.
    GuardedConnect(txtCodFisc, &QLineEdit::textEdited, this, &TfrmCodFisc::txtCodFiscTyping);
    GuardedConnect(btnControlla, &QPushButton::clicked, this, &TfrmCodFisc::btnControllaClick);
    GuardedConnect(btnChiudi, &QPushButton::clicked, this, &TfrmCodFisc::btnChiudiClick);
    txtCodFisc->setMaxLength(16);
}

void TfrmCodFisc::FormCreate()
{
    AppFormats::Install();
}

void TfrmCodFisc::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, as when a minimised window is
    // restored; the focus then stays where the user left it.
    if (!event->spontaneous())
        FormShow();
}

bool TfrmCodFisc::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtCodFisc && event->type() == QEvent::KeyPress
        && txtCodFiscKeyDown(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TfrmCodFisc::FormShow() { txtCodFisc->setFocus(Qt::OtherFocusReason); }

void TfrmCodFisc::txtCodFiscTyping() { ApplyTypingRule(txtCodFisc); }

bool TfrmCodFisc::txtCodFiscKeyDown(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    btnControlla->setFocus(Qt::OtherFocusReason);
    return true;
}

void TfrmCodFisc::btnControllaClick() { ReportVerdict(this, txtCodFisc, VerifyCodFisc(txtCodFisc->text())); }

void TfrmCodFisc::btnChiudiClick() { close(); }
