/*
 * Replaces the stored password once the old one has been typed correctly. An event filter and the
 * signal connections lead key, focus and text events of the three boxes to small handlers, which
 * move the focus, show the yellow frames and let applyOkRule switch OK on or off. cmdOKClick then
 * checks the old password, the confirmation and the permitted characters in that order, writes the
 * scrambled result and closes the window. Closing a visible window runs FormClose, which hands
 * control back through the global frmPassword.
 */
#include "access/ui/TfrmCambiaPassword.h"

#include "widgets/Guard.h"
#include "access/Crypt.h"
#include "access/PasswordStore.h"
#include "access/ui/AccessArtwork.h"
#include "access/ui/TfrmPassword.h"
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

TfrmCambiaPassword *frmCambiaPassword = nullptr;

namespace {
const QColor kSteelBlue(0x46, 0x82, 0xB4);
const QColor kYellow(0xFF, 0xD7, 0x00);

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
} // namespace

// CustomizeWindowHint switches off the default title-bar controls and WindowTitleHint brings back
// the title, so no close button is asked for and Chiudi takes its place.
TfrmCambiaPassword::TfrmCambiaPassword(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmCambiaPassword"));
    setWindowTitle(QStringLiteral(" Cambia password"));
    setFixedSize(520, 420);

    shpSfondo = new GradientWidget(this, kSteelBlue, Qt::white);
    shpSfondo->setObjectName(QStringLiteral("shpSfondo"));
    shpSfondo->setGeometry(10, 10, 500, 400);
    shpSfondo->setBorder(Qt::white, 1);

    imgLogo = new PictureButton(shpSfondo);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setClickable(false);
    // Must come before setPixmapLater, whose lambda copies the logo's size at the moment it is
    // created, not when it runs.
    imgLogo->setGeometry(20, 16, 460, 64);
    // Drawn when the window is first shown, not while the program starts.
    imgLogo->setPixmapLater([size = imgLogo->size()] {
        return PadlockLogo(size, QStringLiteral("Cambia password"),
                           {QStringLiteral("Digita la vecchia password,"),
                            QStringLiteral("poi due volte la nuova, e premi OK.")});
    });

    // The pointer fields are references to the window's own members, so the loop below fills in
    // lblRigo05, effPasswordOld, txtPasswordOld and the rest.
    struct Row {
        QLabel *&label;
        const char *labelName;
        const char *caption;
        GradientWidget *&frame;
        const char *frameName;
        QLineEdit *&box;
        const char *boxName;
    };
    const Row rows[] = {
        {lblRigo05, "lblRigo05", "Vecchia password:", effPasswordOld, "effPasswordOld", txtPasswordOld, "txtPasswordOld"},
        {lblRigo06, "lblRigo06", "Nuova password:", effPasswordNew, "effPasswordNew", txtPasswordNew, "txtPasswordNew"},
        {lblRigo07, "lblRigo07", "Conferma nuova password:", effConferma, "effConferma", txtConferma, "txtConferma"},
    };
    // Rows are 84 pixels apart: y is 96, 180 and 264, so the boxes start at 124, 208 and 292. The
    // last is also the top of cmdOK, which keeps the button level with the confirmation box.
    int y = 96;
    for (const Row &row : rows) {
        row.label = new QLabel(QString::fromUtf8(row.caption), shpSfondo);
        row.label->setObjectName(QString::fromLatin1(row.labelName));
        row.label->setFont(CaptionFont());
        row.label->setGeometry(30, y, 440, 22);

        // Created before its box because later siblings lie on top in Qt. It reaches 4 pixels
        // beyond the box on each side, and that rim is what the user sees.
        row.frame = new GradientWidget(shpSfondo, kYellow, kYellow);
        row.frame->setObjectName(QString::fromLatin1(row.frameName));
        row.frame->setGeometry(26, y + 24, 338, 44);
        row.frame->hide();

        row.box = new QLineEdit(shpSfondo);
        row.box->setObjectName(QString::fromLatin1(row.boxName));
        row.box->setFont(PasswordBoxFont());
        row.box->setEchoMode(QLineEdit::Password);
        // QLineEdit stops at 32767 characters by default. With the limit raised, cmdOKClick tests
        // the whole of what was typed or pasted, not a shortened form.
        row.box->setMaxLength(std::numeric_limits<int>::max());
        row.box->setGeometry(30, y + 28, 330, 36);
        row.box->installEventFilter(this);
        y += 84;
    }

    cmdOK = new QPushButton(QStringLiteral("OK"), shpSfondo);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(378, 292, 92, 36);
    cmdOK->setCursor(Qt::PointingHandCursor);
    cmdOK->setEnabled(false);

    cmdEsci = new QPushButton(QStringLiteral("Chiudi"), shpSfondo);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    cmdEsci->setGeometry(378, 346, 92, 34);
    cmdEsci->setCursor(Qt::PointingHandCursor);

    setTabOrder(txtPasswordOld, txtPasswordNew);
    setTabOrder(txtPasswordNew, txtConferma);
    setTabOrder(txtConferma, cmdOK);
    setTabOrder(cmdOK, cmdEsci);

    // Connected last, since a change in one box runs applyOkRule, which reads all three boxes and
    // touches cmdOK.
    GuardedConnect(txtPasswordOld, &QLineEdit::textChanged, this, &TfrmCambiaPassword::txtPasswordOldChange);
    GuardedConnect(txtPasswordNew, &QLineEdit::textChanged, this, &TfrmCambiaPassword::txtPasswordNewChange);
    GuardedConnect(txtConferma, &QLineEdit::textChanged, this, &TfrmCambiaPassword::txtConfermaChange);
    GuardedConnect(cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);
    GuardedConnect(cmdEsci, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdEsciClick);
}

// Sees the boxes' events before the boxes do, since the constructor installed this window as their
// filter. Returning true stops a key press that its handler has used; other events go on to the
// box, so typing and focus work as usual.
bool TfrmCambiaPassword::eventFilter(QObject *watched, QEvent *event)
{
    // Routes the events of the three boxes to the handler of each.
    struct Handlers {
        QLineEdit *box;
        void (TfrmCambiaPassword::*keyUp)();
        bool (TfrmCambiaPassword::*keyDown)(int);
        void (TfrmCambiaPassword::*enter)();
        void (TfrmCambiaPassword::*exit)();
    };
    const Handlers all[] = {
        {txtPasswordOld, &TfrmCambiaPassword::txtPasswordOldKeyUp, &TfrmCambiaPassword::txtPasswordOldKeyDown,
         &TfrmCambiaPassword::txtPasswordOldEnter, &TfrmCambiaPassword::txtPasswordOldExit},
        {txtPasswordNew, &TfrmCambiaPassword::txtPasswordNewKeyUp, &TfrmCambiaPassword::txtPasswordNewKeyDown,
         &TfrmCambiaPassword::txtPasswordNewEnter, &TfrmCambiaPassword::txtPasswordNewExit},
        {txtConferma, &TfrmCambiaPassword::txtConfermaKeyUp, &TfrmCambiaPassword::txtConfermaKeyDown,
         &TfrmCambiaPassword::txtConfermaEnter, &TfrmCambiaPassword::txtConfermaExit},
    };
    for (const Handlers &h : all) {
        if (watched != h.box)
            continue;
        switch (event->type()) {
        case QEvent::KeyPress:
            if ((this->*h.keyDown)(static_cast<QKeyEvent *>(event)->key()))
                return true;
            break;
        case QEvent::KeyRelease:
            (this->*h.keyUp)();
            break;
        case QEvent::FocusIn:
            (this->*h.enter)();
            break;
        case QEvent::FocusOut:
            (this->*h.exit)();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// With the old and new password typed and the confirmation still blank, OK stays disabled. Nothing
// is compared here; wrong or unequal passwords are found in cmdOKClick.
void TfrmCambiaPassword::applyOkRule()
{
    cmdOK->setEnabled(!TextRules::Trim(txtPasswordOld->text()).isEmpty()
                      && !TextRules::Trim(txtPasswordNew->text()).isEmpty()
                      && !TextRules::Trim(txtConferma->text()).isEmpty());
}

// textChanged also fires for pasted text and when clear() empties a filled box, so OK goes off
// again after a refused attempt.
void TfrmCambiaPassword::txtPasswordOldChange() { applyOkRule(); }
void TfrmCambiaPassword::txtPasswordOldKeyUp() { applyOkRule(); }
void TfrmCambiaPassword::txtPasswordNewChange() { applyOkRule(); }
void TfrmCambiaPassword::txtPasswordNewKeyUp() { applyOkRule(); }
void TfrmCambiaPassword::txtConfermaChange() { applyOkRule(); }
void TfrmCambiaPassword::txtConfermaKeyUp() { applyOkRule(); }

// Enter only walks the three boxes in a ring; it never runs the change.
bool TfrmCambiaPassword::txtPasswordOldKeyDown(int key)
{
    if (!isEnter(key))
        return false;
    txtPasswordNew->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TfrmCambiaPassword::txtPasswordNewKeyDown(int key)
{
    if (!isEnter(key))
        return false;
    txtConferma->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TfrmCambiaPassword::txtConfermaKeyDown(int key)
{
    if (!isEnter(key))
        return false;
    txtPasswordOld->setFocus(Qt::OtherFocusReason);
    return true;
}

void TfrmCambiaPassword::txtPasswordOldEnter() { effPasswordOld->show(); }
void TfrmCambiaPassword::txtPasswordOldExit() { effPasswordOld->hide(); }
void TfrmCambiaPassword::txtPasswordNewEnter() { effPasswordNew->show(); }
void TfrmCambiaPassword::txtPasswordNewExit() { effPasswordNew->hide(); }
void TfrmCambiaPassword::txtConfermaEnter() { effConferma->show(); }
void TfrmCambiaPassword::txtConfermaExit() { effConferma->hide(); }

namespace {
// The message of a failed password change; a store that cannot be used adds its reason
// after a blank line.
QString StoreFailure(const QString &reason = QString())
{
    QString text = QStringLiteral("Attenzione: si è verificato un errore durante la procedura di modifica "
                                  "della password. Si consiglia di reinstallare il software.");
    if (!reason.isEmpty())
        text += QStringLiteral("\r\n\r\n") + reason;
    return text;
}
} // namespace

// The first check that fails shows its message, empties the boxes concerned and returns, with the
// window still open and the store untouched.
void TfrmCambiaPassword::cmdOKClick()
{
    try {
        const QString stored = TextRules::Trim(CryptDecode(PasswordStore::Read()));
        // Typed text is converted just as a password being saved, so the case of a to z does not
        // matter: " rosa1 " becomes "ROSA1". An accented letter keeps its case: "perché" gives
        // "PERCHé".
        const QString oldPassword = PasswordStore::StoredForm(txtPasswordOld->text());
        // A missing store reads as the empty password, which must not let an
        // empty old password through.
        if (oldPassword.isEmpty() || oldPassword != stored) {
            MessageBox::Show(this, MessageBox::Plain, QStringLiteral("Attenzione: vecchia password errata."));
            txtPasswordOld->clear();
            txtPasswordOld->setFocus(Qt::OtherFocusReason);
            return;
        }

        // The confirmation must repeat the new password exactly, letter case
        // included, although the stored form is capitalised.
        if (TextRules::Trim(txtPasswordNew->text()) != TextRules::Trim(txtConferma->text())) {
            // "Rosa" and "rosa" end up here although both would be stored as "ROSA".
            MessageBox::Show(this, MessageBox::Plain,
                             QStringLiteral("Attenzione: la nuova password non è stata confermata correttamente. "
                                            "E' necessario reinserire entrambi i valori."));
            txtPasswordNew->clear();
            txtConferma->clear();
            txtPasswordNew->setFocus(Qt::OtherFocusReason);
            return;
        }

        // The scrambler keeps only 255 characters' worth of 8-bit codes; a
        // password outside that would be stored but never matched again, and
        // the user would be locked out.
        const QString newPassword = PasswordStore::StoredForm(txtPasswordNew->text());
        // Stays empty when the password is acceptable. The length is tested first, so a password
        // that is both too long and has foreign characters gets the length message.
        QString refusal;
        // Both tests look at the stored form, so blanks typed at either end do not count towards
        // the length.
        if (CryptDomain::TooLong(newPassword))
            refusal = QStringLiteral("Attenzione: la nuova password non può superare i 255 caratteri. "
                                     "La password non è stata modificata: sceglierne una più corta.");
        else if (CryptDomain::HasCharacterOutside(newPassword))
            refusal = QStringLiteral("Attenzione: la nuova password contiene caratteri non ammessi (sono ammessi "
                                     "solo lettere, cifre, lettere accentate e simboli dell'alfabeto latino). "
                                     "La password non è stata modificata: sceglierne un'altra.");
        if (!refusal.isEmpty()) {
            MessageBox::Show(this, MessageBox::Warning, refusal);
            txtPasswordNew->clear();
            txtConferma->clear();
            txtPasswordNew->setFocus(Qt::OtherFocusReason);
            return;
        }

        // Emptiness of the new password is not tested here; applyOkRule keeps OK disabled while
        // its box is blank. Write throws on failure, so the success message below is reached only
        // after the value has been saved.
        PasswordStore::Write(TextRules::Trim(CryptEncode(newPassword)));
    } catch (const PasswordStore::StoreError &e) {
        // StoreError derives from std::exception, so its handler has to come first; the general
        // one would catch it too and lose the reason.
        MessageBox::Show(this, MessageBox::Plain, StoreFailure(e.message()));
        return;
    } catch (const std::exception &) {
        MessageBox::Show(this, MessageBox::Plain, StoreFailure());
        return;
    }
    MessageBox::Show(this, MessageBox::Plain, QStringLiteral("Modifica della password completata con successo."));
    close();
}

void TfrmCambiaPassword::cmdEsciClick() { close(); }

// Emptying the boxes drops what an earlier visit left and, through textChanged, disables OK again.
// The focus then starts at the old password.
void TfrmCambiaPassword::FormShow()
{
    txtPasswordOld->clear();
    txtPasswordNew->clear();
    txtConferma->clear();
    lblMemory.clear();
    txtPasswordOld->setFocus(Qt::OtherFocusReason);
}

// Empties the login box before the handover, so that window does not come back with an earlier
// entry, and gives it the focus afterwards. Without a login window there is nothing to hand back
// to.
void TfrmCambiaPassword::FormClose()
{
    if (!frmPassword)
        return;
    frmPassword->txtPassword->clear();
    frmPassword->lblMemory.clear();
    WindowFlow::HandOver(frmPassword, this);
    frmPassword->txtPassword->setFocus(Qt::OtherFocusReason);
}

void TfrmCambiaPassword::paintEvent(QPaintEvent *) { PaintVerticalGradient(this, kSteelBlue, Qt::white); }

void TfrmCambiaPassword::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Running FormShow then would wipe half-typed passwords.
    if (event->spontaneous())
        return;
    if (!m_centred) {
        CentreOnScreen(this);
        m_centred = true;
    }
    FormShow();
}

void TfrmCambiaPassword::closeEvent(QCloseEvent *event)
{
    // Accepting does not hide the window yet: Qt does that after this handler returns, so
    // isVisible below is still true for an open window.
    event->accept();
    // Only a visible window hands back to the login window; a hidden one is
    // closed only while the application winds down.
    if (isVisible())
        FormClose();
}
