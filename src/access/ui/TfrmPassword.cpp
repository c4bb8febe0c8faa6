/*
 * Keeps the program closed until the right password is typed. An event filter and the signal
 * connections pass what happens in the password box to small handlers, which keep OK in step with
 * the text, show the yellow frame and let Enter act as OK. cmdOKClick compares the typed text with
 * the decoded store and, on a match, hands over to the start window; on a mismatch it empties the
 * box for another try. The other two buttons lead to the change window or close this one, which
 * ends the program.
 */
#include "access/ui/TfrmPassword.h"

#include "widgets/Guard.h"
#include "access/Crypt.h"
#include "access/PasswordStore.h"
#include "access/ui/AccessArtwork.h"
#include "access/ui/TfrmCambiaPassword.h"
#include "widgets/GradientWidget.h"
#include "widgets/MessageBox.h"
#include "widgets/Placement.h"
#include "widgets/PictureButton.h"
#include "widgets/WindowFlow.h"
#include "storage/TextRules.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <limits>

TfrmPassword *frmPassword = nullptr;

namespace {
const QColor kSteelBlue(0x46, 0x82, 0xB4);
// The one-argument QColor takes packed red, green and blue, here 7D, A9 and CD; the leading FF is
// not used as opacity.
const QColor kTitleTop(0xFF7DA9CD);
const QColor kYellow(0xFF, 0xD7, 0x00);
} // namespace

TfrmPassword::TfrmPassword(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral(" Vellora 3.0 - Autenticazione"));
    setFixedSize(520, 340);

    shpSfondo = new GradientWidget(this, kSteelBlue, Qt::white);
    shpSfondo->setObjectName(QStringLiteral("shpSfondo"));
    shpSfondo->setGeometry(10, 10, 500, 320);
    shpSfondo->setBorder(Qt::white, 1);

    shpTitolo = new GradientWidget(shpSfondo, kTitleTop, Qt::white);
    shpTitolo->setObjectName(QStringLiteral("shpTitolo"));
    shpTitolo->setGeometry(10, 10, 480, 96);

    imgLogo = new PictureButton(shpTitolo);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setClickable(false);
    imgLogo->setGeometry(12, 12, 456, 72);
    // Drawn at once, unlike the logo of the change window. The size comes from imgLogo, so
    // setGeometry has to run first: 456 by 72 gives a 72-pixel padlock and a 376-pixel banner.
    imgLogo->setPixmap(PadlockLogo(imgLogo->size(), QStringLiteral("Password"),
                                   {QStringLiteral("L'accesso a Vellora 3.0 è protetto da una password."),
                                    QStringLiteral("Digitala per consultare gli archivi.")}));

    lblRigo05 = new QLabel(QStringLiteral("Immetti la password e premi OK."), shpSfondo);
    lblRigo05->setObjectName(QStringLiteral("lblRigo05"));
    lblRigo05->setFont(CaptionFont());
    lblRigo05->setGeometry(30, 128, 440, 22);

    // The yellow frame lies under the box and shows around it while the box
    // has the focus.
    effPassword = new GradientWidget(shpSfondo, kYellow, kYellow);
    effPassword->setObjectName(QStringLiteral("effPassword"));
    effPassword->setGeometry(26, 156, 338, 44);
    effPassword->hide();

    txtPassword = new QLineEdit(shpSfondo);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setFont(PasswordBoxFont());
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(std::numeric_limits<int>::max());
    txtPassword->setGeometry(30, 160, 330, 36);
    txtPassword->installEventFilter(this);

    cmdOK = new QPushButton(QStringLiteral("OK"), shpSfondo);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(378, 160, 92, 36);
    cmdOK->setCursor(Qt::PointingHandCursor);
    cmdOK->setEnabled(false);

    btnCambiaPassword = new QPushButton(QStringLiteral("Cambia password"), shpSfondo);
    btnCambiaPassword->setObjectName(QStringLiteral("btnCambiaPassword"));
    btnCambiaPassword->setGeometry(30, 262, 160, 34);
    btnCambiaPassword->setCursor(Qt::PointingHandCursor);

    cmdEsci = new QPushButton(QStringLiteral("Esci"), shpSfondo);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    cmdEsci->setGeometry(378, 262, 92, 34);
    cmdEsci->setCursor(Qt::PointingHandCursor);

    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, btnCambiaPassword);
    setTabOrder(btnCambiaPassword, cmdEsci);

    GuardedConnect(txtPassword, &QLineEdit::textChanged, this, &TfrmPassword::txtPasswordChange);
    GuardedConnect(cmdOK, &QPushButton::clicked, this, &TfrmPassword::cmdOKClick);
    GuardedConnect(cmdEsci, &QPushButton::clicked, this, &TfrmPassword::cmdEsciClick);
    GuardedConnect(btnCambiaPassword, &QPushButton::clicked, this, &TfrmPassword::btnCambiaPasswordClick);
}

// Runs before the box handles the event. A press of Enter is stopped here by returning true; other
// keys and the focus changes go on to the box after their handler has run.
bool TfrmPassword::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtPassword) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (txtPasswordKeyDown(static_cast<QKeyEvent *>(event)->key()))
                return true;
            break;
        case QEvent::KeyRelease:
            txtPasswordKeyUp();
            break;
        case QEvent::FocusIn:
            txtPasswordEnter();
            break;
        case QEvent::FocusOut:
            txtPasswordExit();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmPassword::applyOkRule() { cmdOK->setEnabled(!TextRules::Trim(txtPassword->text()).isEmpty()); }

void TfrmPassword::FormShow() { txtPassword->setFocus(Qt::OtherFocusReason); }
void TfrmPassword::txtPasswordChange() { applyOkRule(); }
void TfrmPassword::txtPasswordKeyUp() { applyOkRule(); }

bool TfrmPassword::txtPasswordKeyDown(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // The check is called directly, not through the button, so the condition of applyOkRule is
    // repeated here: a disabled cmdOK would not stop this call.
    if (!TextRules::Trim(txtPassword->text()).isEmpty())
        cmdOKClick();
    // Enter on a blank box is used up too, without a message.
    return true;
}

void TfrmPassword::txtPasswordEnter() { effPassword->show(); }
void TfrmPassword::txtPasswordExit() { effPassword->hide(); }

namespace {
// The message of a failed password check; a store that cannot be used adds its reason
// after a blank line.
QString StoreFailure(const QString &reason = QString())
{
    QString text = QStringLiteral("Attenzione: si è verificato un errore durante la procedura di lettura "
                                  "della password. Si consiglia di reinstallare il software.");
    if (!reason.isEmpty())
        text += QStringLiteral("\r\n\r\n") + reason;
    return text;
}
} // namespace

// Each try reads the store anew, so a password changed in the other window counts from the next
// try. If reading fails, a message is shown and the method returns before granted is looked at,
// leaving the typed text in place.
void TfrmPassword::cmdOKClick()
{
    bool granted = false;
    try {
        const QString stored = TextRules::Trim(CryptDecode(PasswordStore::Read()));
        // "rosa1 " becomes "ROSA1", the form the change window saves, so the letters a to z match
        // in either case.
        const QString typed = PasswordStore::StoredForm(txtPassword->text());
        // An empty password is never accepted, even against a store that
        // holds none: a missing store must keep the program closed.
        granted = !typed.isEmpty() && typed == stored;
    } catch (const PasswordStore::StoreError &e) {
        MessageBox::Show(this, MessageBox::Plain, StoreFailure(e.message()));
        return;
    } catch (const std::exception &) {
        MessageBox::Show(this, MessageBox::Plain, StoreFailure());
        return;
    }
    // Placed after the try block, so an exception while the start window is opened is not reported
    // as a failure to read the password.
    if (granted) {
        WindowFlow::HandOver(WindowFlow::StartWindow(), this);
        return;
    }
    MessageBox::Show(this, MessageBox::Plain, QStringLiteral("Attenzione: password errata."));
    // Clearing disables OK through textChanged; the focus then goes back to the box, since a click
    // on OK may have taken it.
    txtPassword->clear();
    txtPassword->setFocus(Qt::OtherFocusReason);
}

void TfrmPassword::cmdEsciClick() { close(); }

// The typed text is not cleared here; FormClose of the change window does that on the way back.
void TfrmPassword::btnCambiaPasswordClick() { WindowFlow::HandOver(frmCambiaPassword, this); }

void TfrmPassword::paintEvent(QPaintEvent *) { PaintVerticalGradient(this, kSteelBlue, Qt::white); }

void TfrmPassword::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restoring a minimised window gives a spontaneous show, which needs neither centring nor a
    // change of focus.
    if (event->spontaneous())
        return;
    // Later showings, such as the return from the change window, are not centred again, so a
    // window the user has moved is not pulled back.
    if (!m_centred) {
        CentreOnScreen(this);
        m_centred = true;
    }
    FormShow();
}

void TfrmPassword::closeEvent(QCloseEvent *event)
{
    // Qt hides the window after this handler returns, so isVisible still tells whether it was open
    // when the close was asked for.
    event->accept();
    // Closing the visible login window (Esci) ends the program. A hidden one
    // is only closed while the application winds down, and must not hold it.
    if (isVisible())
        WindowFlow::EndProgram();
}
