#include "checks/ui/TfrmPartitaIva.h"

#include "widgets/Guard.h"
#include "base/AppSettings.h"
#include "widgets/GradientWidget.h"
#include "checks/CheckVerdict.h"
#include "checks/ui/CheckWindowParts.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TfrmPartitaIva *frmPartitaIva = nullptr;

namespace {
constexpr int kDigits = 11;
}

TfrmPartitaIva::TfrmPartitaIva(QWidget *parent)
    : LaterContentsDialog(parent)
{
    setObjectName(QStringLiteral("frmPartitaIva"));
    FrameCheckWindow(this, 240, QStringLiteral(" Controllo partita IVA"));
    FormCreate();
    MakeContentsNowOrWhenShown();
}

void TfrmPartitaIva::MakeContents()
{
    txtPartitaIva = new QLineEdit(this);
    txtPartitaIva->setObjectName(QStringLiteral("txtPartitaIva"));
    const CheckWindowParts parts = BuildCheckWindow(
        this, txtPartitaIva, 240, QStringLiteral("Partita IVA"),
        QStringLiteral("Immettere il numero di partita IVA e premere il pulsante di controllo."), Qt::white);
    imgLogo = parts.imgLogo;
    lblTitolo = parts.lblTitolo;
    shpPartitaIva = parts.shpBanda;
    btnControlla = parts.btnControlla;
    btnChiudi = parts.btnChiudi;

    txtPartitaIva->installEventFilter(this);
    GuardedConnect(btnControlla, &QPushButton::clicked, this, &TfrmPartitaIva::btnControllaClick);
    GuardedConnect(btnChiudi, &QPushButton::clicked, this, &TfrmPartitaIva::btnChiudiClick);
    txtPartitaIva->setMaxLength(kDigits);
}

void TfrmPartitaIva::FormCreate()
{
    AppFormats::Install();
}

void TfrmPartitaIva::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmPartitaIva::ImpostaNumero(const QString &text)
{
    txtPartitaIva->setMaxLength(qMax(kDigits, int(text.size())));
    txtPartitaIva->setText(text);
}

bool TfrmPartitaIva::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtPartitaIva && event->type() == QEvent::KeyPress
        && txtPartitaIvaKeyDown(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool TfrmPartitaIva::txtPartitaIvaKeyDown(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        btnControlla->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Left || key == Qt::Key_Right)
        return false;
    // Tab and Shift+Tab move on to the buttons and Escape closes the window,
    // as in the other two checks: a box that kept them would hold the
    // keyboard user inside it.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape)
        return false;
    const QString text = event->text();
    if (text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')) {
        // A longer number handed over raised the box's limit; typing still
        // never makes the text longer than 11 characters.
        const qsizetype kept = txtPartitaIva->text().size() - txtPartitaIva->selectedText().size();
        return kept >= kDigits;
    }
    // Everything else (letters, blanks, Home, End, Up, Down, shortcut
    // keys) is swallowed: the box does not react to it.
    return true;
}

void TfrmPartitaIva::FormShow() { txtPartitaIva->setFocus(Qt::OtherFocusReason); }

void TfrmPartitaIva::btnControllaClick()
{
    ReportVerdict(this, txtPartitaIva, VerifyPartitaIva(txtPartitaIva->text()));
}

void TfrmPartitaIva::btnChiudiClick() { close(); }
