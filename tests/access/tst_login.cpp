// The login window: the check of the typed password, the OK rule, Enter,
// the yellow frame and the hand-overs.
#include "AccessWindows.h"

#include "widgets/GradientWidget.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowFlow.h"
#include "app/ui/WindowRegistry.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// Compared in full, so the window's wording must match to the last character.
const QString kWrong = QStringLiteral("Attenzione: password errata.");
// An undecodable value shows exactly this text. An unusable store shows it as the beginning only,
// followed by an empty line and the reason.
const QString kReadError = QStringLiteral(
    "Attenzione: si è verificato un errore durante la procedura di lettura della password. "
    "Si consiglia di reinstallare il software.");
} // namespace

// Apart from programOpensOnLoginWindow(), the tests build an AccessWindows first and then reach
// the windows through the global frm pointers. They work the box with keys and clicks, take the
// messages shown, and look at which window is visible.
class TestLogin : public QObject
{
    Q_OBJECT

private slots:
    void startsWithOkDisabledAndFocusInBox();
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void missingStoreRefusesEveryPassword_data();
    void missingStoreRefusesEveryPassword();
    void undecodableStore();
    void unusableStoreIsReported_data() { AccessWindows::unusableStores_data(); }
    void unusableStoreIsReported();
    void okRule_data();
    void okRule();
    void enterRunsTheCheckOnlyWithText();
    void yellowFrameFollowsFocus();
    void esciEndsTheProgram();
    void cambiaPasswordHandsOver();
    void programOpensOnLoginWindow();
};

void TestLogin::startsWithOkDisabledAndFocusInBox()
{
    AccessWindows w;
    QCOMPARE(frmPassword->windowTitle(), QStringLiteral(" Vellora 3.0 - Autenticazione"));
    QVERIFY(!frmPassword->cmdOK->isEnabled());
    // focusWidget() names the child that has or will get the focus within its window, so this
    // holds even if the window is not active. hasFocus(), used in other tests, is stricter.
    QCOMPARE(frmPassword->focusWidget(), frmPassword->txtPassword);
    QCOMPARE(frmPassword->txtPassword->echoMode(), QLineEdit::Password);
    // Rules out a short limit on the box, which would cut a long password without a word.
    QVERIFY(frmPassword->txtPassword->maxLength() > 1000);
}

// Blanks around the typed text do not count and the letters a to z match their capitals; the text
// is otherwise taken as it stands.
void TestLogin::accepted_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::newRow("as stored") << QStringLiteral("SEGRETO") << QStringLiteral("SEGRETO");
    QTest::newRow("small letters") << QStringLiteral("SEGRETO") << QStringLiteral("segreto");
    QTest::newRow("mixed case, blanks around") << QStringLiteral("SEGRETO") << QStringLiteral("  SeGreto   ");
    // Folding gives CAFFÈ: c, a, f and f become capitals and È already is one. The same word with
    // a small è is refused, see refused_data().
    QTest::newRow("accented capital typed as is") << QStringLiteral("CAFFÈ") << QStringLiteral("caffÈ");
    QTest::newRow("blank inside kept") << QStringLiteral("DUE PAROLE") << QStringLiteral("due parole");
}

void TestLogin::accepted()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    AccessWindows w;
    AccessWindows::storePassword(stored);
    AccessWindows::type(frmPassword->txtPassword, typed);
    QVERIFY(frmPassword->cmdOK->isEnabled());
    QTest::mouseClick(frmPassword->cmdOK, Qt::LeftButton);

    QVERIFY(MessageBox::TakeShown().isEmpty());
    QVERIFY(frmAvvio->isVisible());
    QVERIFY(!frmPassword->isVisible());
    QCOMPARE(frmPassword->txtPassword->text(), typed); // the box keeps its text
}

void TestLogin::refused_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::newRow("other password") << QStringLiteral("SEGRETO") << QStringLiteral("segret0");
    // Only the plain letters are folded, so this becomes CAFFè, which differs from the stored
    // CAFFÈ in its last letter.
    QTest::newRow("small accented letter not folded") << QStringLiteral("CAFFÈ") << QStringLiteral("caffè");
    QTest::newRow("prefix") << QStringLiteral("SEGRETO") << QStringLiteral("segret");
    QTest::newRow("blank inside") << QStringLiteral("SEGRETO") << QStringLiteral("segr eto");
    // QString::trimmed() would remove U+00A0 as well and let this password in, so the trimming
    // must be narrower than Qt's.
    QTest::newRow("no-break space is not trimmed") << QStringLiteral("SEGRETO") << QStringLiteral("segreto\u00A0");
}

void TestLogin::refused()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    AccessWindows w;
    AccessWindows::storePassword(stored);
    // Kept for the last comparison: a refused attempt must leave the store's bytes alone.
    const QByteArray before = ReadAll(PasswordStore::Path());
    AccessWindows::type(frmPassword->txtPassword, typed);
    QTest::mouseClick(frmPassword->cmdOK, Qt::LeftButton);

    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Plain);
    QCOMPARE(shown[0].text, kWrong);
    QVERIFY(frmPassword->isVisible());
    QVERIFY(!frmAvvio->isVisible());
    QCOMPARE(frmPassword->txtPassword->text(), QString());
    // Emptying the box has to bring the OK rule into play again, or OK would stay enabled over an
    // empty box.
    QVERIFY(!frmPassword->cmdOK->isEnabled());
    QVERIFY(frmPassword->txtPassword->hasFocus());
    QCOMPARE(ReadAll(PasswordStore::Path()), before);
}

// Three stores that hold no password. An empty array stands for no file at all, and a Valore in
// another section must not be taken for the password.
void TestLogin::missingStoreRefusesEveryPassword_data()
{
    QTest::addColumn<QByteArray>("store");
    QTest::newRow("no file") << QByteArray();
    QTest::newRow("no section") << QByteArray("[Altro]\nValore=0C55734A2FF744\n");
    QTest::newRow("empty value") << QByteArray("[Accesso]\nValore=\n");
}

void TestLogin::missingStoreRefusesEveryPassword()
{
    QFETCH(QByteArray, store);
    AccessWindows w;
    // The file is closed when f leaves this block, so its bytes are on disk before the first check
    // reads them.
    if (!store.isEmpty()) {
        QFile f(PasswordStore::Path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(store);
    }
    // The single blank is the delicate case: trimmed it is empty, and it must still not count as
    // equal to a password that is missing or empty.
    for (const QString &typed : {QStringLiteral("vellora"), QStringLiteral(" "), QStringLiteral("x")}) {
        frmPassword->txtPassword->setText(typed);
        frmPassword->cmdOKClick(); // also with a blank box, which the OK button would not allow
        // Taking the messages also empties the list, so a size of 1 in each round means one
        // message per attempt.
        const auto shown = MessageBox::TakeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, kWrong);
        QVERIFY(!frmAvvio->isVisible());
    }
    // The check must not create the store: in the "no file" row the file still has to be absent
    // here.
    QCOMPARE(QFile::exists(PasswordStore::Path()), !store.isEmpty());
}

void TestLogin::undecodableStore()
{
    // The store is damaged after the windows exist; the inner block closes the file before the
    // click makes the program read it.
    AccessWindows w;
    {
        QFile f(PasswordStore::Path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Accesso]\nValore=0C55ZZ\n");
    }
    QTest::keyClicks(frmPassword->txtPassword, QStringLiteral("vellora"));
    QTest::mouseClick(frmPassword->cmdOK, Qt::LeftButton);

    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Plain);
    QCOMPARE(shown[0].text, kReadError);
    // Unlike a wrong password, a store that cannot be decoded leaves the typed text in place and
    // OK enabled, so the same text can be tried again.
    QCOMPARE(frmPassword->txtPassword->text(), QStringLiteral("vellora"));
    QVERIFY(frmPassword->cmdOK->isEnabled());
    QVERIFY(frmPassword->isVisible());
    QVERIFY(!frmAvvio->isVisible());
}

void TestLogin::okRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blanks") << QStringLiteral("   ") << false;
    QTest::newRow("tab") << QStringLiteral("\t") << false;
    QTest::newRow("one letter") << QStringLiteral("a") << true;
    QTest::newRow("letter among blanks") << QStringLiteral("  a  ") << true;
    // Counts as text here, in line with refused_data(), where a no-break space is not trimmed
    // either.
    QTest::newRow("no-break space") << QStringLiteral("\u00A0") << true;
}

void TestLogin::okRule()
{
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    AccessWindows w;
    // Set by the program...
    frmPassword->txtPassword->setText(text);
    // setText() emits textChanged but not textEdited, so a rule tied to textEdited alone would
    // fail here.
    QCOMPARE(frmPassword->cmdOK->isEnabled(), enabled);
    // ...and typed after a change by the program.
    frmPassword->txtPassword->setText(QStringLiteral("x"));
    // Going from "x" to empty makes OK switch on and off again, so the typing below starts from a
    // known state and not from one left by setText(text).
    frmPassword->txtPassword->clear();
    QVERIFY(!frmPassword->cmdOK->isEnabled());
    if (text.contains(QLatin1Char('\t')))
        return; // Tab moves the focus; it cannot be typed into the box
    AccessWindows::type(frmPassword->txtPassword, text);
    // Makes sure the keys really arrived as text before the button is judged by it.
    QCOMPARE(frmPassword->txtPassword->text(), text);
    QCOMPARE(frmPassword->cmdOK->isEnabled(), enabled);
}

// Three attempts in one window, each going on from the state the last one left: blanks do nothing,
// a wrong password is reported and cleared, the right one opens the start window.
void TestLogin::enterRunsTheCheckOnlyWithText()
{
    AccessWindows w;
    AccessWindows::storePassword(QStringLiteral("segreto"));

    QTest::keyClicks(frmPassword->txtPassword, QStringLiteral("  "));
    QTest::keyClick(frmPassword->txtPassword, Qt::Key_Return);
    QVERIFY(MessageBox::TakeShown().isEmpty());
    QCOMPARE(frmPassword->txtPassword->text(), QStringLiteral("  "));

    // The two blanks are still in the box, as Enter did nothing with them.
    frmPassword->txtPassword->clear();
    QTest::keyClicks(frmPassword->txtPassword, QStringLiteral("sbagliata"));
    QTest::keyClick(frmPassword->txtPassword, Qt::Key_Enter); // the keypad's Enter
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, kWrong);
    QCOMPARE(frmPassword->txtPassword->text(), QString());

    // No clear() is needed: the refusal has emptied the box. The capital S also shows that case
    // does not matter after a failed attempt.
    QTest::keyClicks(frmPassword->txtPassword, QStringLiteral("Segreto"));
    QTest::keyClick(frmPassword->txtPassword, Qt::Key_Return);
    QVERIFY(MessageBox::TakeShown().isEmpty());
    QVERIFY(frmAvvio->isVisible());
    QVERIFY(!frmPassword->isVisible());
}

// The frame is visible exactly while the box has the focus, so the focus is moved away and back to
// see both changes.
void TestLogin::yellowFrameFollowsFocus()
{
    AccessWindows w;
    QVERIFY(frmPassword->txtPassword->hasFocus());
    QVERIFY(frmPassword->effPassword->isVisible());
    frmPassword->btnCambiaPassword->setFocus();
    QVERIFY(!frmPassword->effPassword->isVisible());
    frmPassword->txtPassword->setFocus();
    QVERIFY(frmPassword->effPassword->isVisible());
}

void TestLogin::esciEndsTheProgram()
{
    AccessWindows w;
    const int before = WindowFlow::EndRequests();
    QTest::mouseClick(frmPassword->cmdEsci, Qt::LeftButton);
    // The button also makes the window disappear; the two together must count as one request, not
    // two.
    QCOMPARE(WindowFlow::EndRequests(), before + 1);
    QVERIFY(!frmPassword->isVisible());
    QVERIFY(!frmAvvio->isVisible());
    // Closing the window again while the program winds down asks nothing more.
    frmPassword->close();
    QCOMPARE(WindowFlow::EndRequests(), before + 1);
}

void TestLogin::cambiaPasswordHandsOver()
{
    AccessWindows w;
    QTest::mouseClick(frmPassword->btnCambiaPassword, Qt::LeftButton);
    QVERIFY(frmCambiaPassword->isVisible());
    QVERIFY(!frmPassword->isVisible());
    QVERIFY(!frmAvvio->isVisible());
}

void TestLogin::programOpensOnLoginWindow()
{
    // Here the windows come from the registry, as in the program. env is declared first and
    // DestroyAll() runs before it goes, so the windows do not outlive their environment.
    TestEnvironment env;
    WindowRegistry::CreateAll();
    WindowRegistry::ShowFirst();
    QVERIFY(frmPassword->isVisible());
    QVERIFY(!frmAvvio->isVisible());
    QVERIFY(!frmCambiaPassword->isVisible());
    WindowRegistry::DestroyAll();
}

// A FIFO must not hang the check, /dev/zero must not be read without end; the
// usual message is followed by what is wrong with the store.
void TestLogin::unusableStoreIsReported()
{
    QFETCH(QString, kind);
    AccessWindows w;
    const QString reason = AccessWindows::makeUnusableStore(kind);
    // An empty reason would make the contains() check below true for every message.
    QVERIFY(!reason.isEmpty());
    QTest::keyClicks(frmPassword->txtPassword, QStringLiteral("vellora"));
    QTest::mouseClick(frmPassword->cmdOK, Qt::LeftButton);

    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Plain);
    QVERIFY2(shown[0].text.startsWith(kReadError + QStringLiteral("\r\n\r\n")), qPrintable(shown[0].text));
    QVERIFY2(shown[0].text.contains(reason), qPrintable(shown[0].text));
    // The path is turned to the platform's separators, because that is how the message has to show
    // it.
    QVERIFY2(shown[0].text.contains(QDir::toNativeSeparators(PasswordStore::Path())), qPrintable(shown[0].text));
    QVERIFY(frmPassword->isVisible());
    QVERIFY(!frmAvvio->isVisible());
}

// Starts a QApplication, which widgets need, and runs the private slots in the order they are
// declared.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
