// The change-password window: its checks, what it stores, the refusal of
// passwords the scrambler cannot hold, Enter, and the hand-back to login.
#include "AccessWindows.h"
#include "common/FullDisk.h"

#include "widgets/GradientWidget.h"
#include "widgets/MessageBox.h"

#include <QFile>
#include "storage/SafeFile.h"
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// Drives the change-password window with simulated keys and clicks, then compares the messages
// shown, the contents of the boxes and the raw bytes of the store with what is expected. A test
// first builds an AccessWindows, then prepares the store (or leaves it missing), calls open(),
// fills the three boxes and presses a button. The windows are reached through global pointers such
// as frmPassword and frmCambiaPassword, so nothing may touch them before AccessWindows exists.
// Messages are collected with MessageBox::TakeShown(), which also empties the list, so a later
// call sees only what came after.
const QString kOldWrong = QStringLiteral("Attenzione: vecchia password errata.");
const QString kNotConfirmed = QStringLiteral(
    "Attenzione: la nuova password non è stata confermata correttamente. "
    "E' necessario reinserire entrambi i valori.");
const QString kDone = QStringLiteral("Modifica della password completata con successo.");
// Serves in two ways: undecodableStore() expects exactly this text, while the full-disk and
// unusable-store tests expect it as a prefix, followed by an empty line and the reason.
const QString kChangeError = QStringLiteral(
    "Attenzione: si è verificato un errore durante la procedura di modifica della password. "
    "Si consiglia di reinstallare il software.");

// Opens the window from the login window, as the user does.
void open()
{
    QTest::mouseClick(frmPassword->btnCambiaPassword, Qt::LeftButton);
    QVERIFY(frmCambiaPassword->isVisible());
    AccessWindows::activate(frmCambiaPassword);
}

// Fills the boxes in the order old, new, confirmation. The choice between typing and setText is
// made per box: with "a", "b" and a tab, the first two are typed and only the third is set by the
// program.
void fill(const QString &oldPassword, const QString &newPassword, const QString &confirmation)
{
    // Tab cannot be typed into a box; such texts are set by the program.
    const auto put = [](QLineEdit *box, const QString &text) {
        if (text.contains(QLatin1Char('\t')))
            box->setText(text);
        else
            AccessWindows::type(box, text);
    };
    put(frmCambiaPassword->txtPasswordOld, oldPassword);
    put(frmCambiaPassword->txtPasswordNew, newPassword);
    put(frmCambiaPassword->txtConferma, confirmation);
}

// Reads the file again instead of trusting what the window holds. CryptDecode throws on a bad
// pair, so this is for tests that expect a decodable store.
QString storedPassword() { return CryptDecode(PasswordStore::Read()); }
} // namespace

// QtTest runs the private slots in the order declared here. Where a slot has a partner ending in
// _data, that one runs first to fill the table, and the test then runs once per row with a fresh
// AccessWindows.
class TestCambiaPassword : public QObject
{
    Q_OBJECT

private slots:
    void showingStartsEmpty();
    void okRule_data();
    void okRule();
    void wrongOldPassword_data();
    void wrongOldPassword();
    void confirmationDiffers_data();
    void confirmationDiffers();
    void changeStoresCapitalisedTrimmedText_data();
    void changeStoresCapitalisedTrimmedText();
    void newPasswordOutsideScramblerRefused_data();
    void newPasswordOutsideScramblerRefused();
    void undecodableStore();
    void missingStoreCannotBeChanged();
    void fullDiskKeepsStoreAndSaysSo();
    // Only forwards: the rows live in AccessWindows, and QtTest finds them through the _data name,
    // which must match the test below.
    void unusableStoreIsReported_data() { AccessWindows::unusableStores_data(); }
    void unusableStoreIsReported();
    void chiudiLeavesStoreUntouched();
    void enterWalksTheBoxes();
    void yellowFramesFollowFocus();
};

// Opens the same window object twice. The first showing leaves text in the boxes and in lblMemory,
// so the second can be empty only if showing or closing the window resets it.
void TestCambiaPassword::showingStartsEmpty()
{
    AccessWindows w;
    AccessWindows::storePassword(QStringLiteral("vellora"));
    open();
    QCOMPARE(frmCambiaPassword->windowTitle(), QStringLiteral(" Cambia password"));
    fill(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    frmCambiaPassword->lblMemory = QStringLiteral("x");
    // Proves that OK was on before closing; otherwise the disabled check after the second opening
    // would pass without any reset.
    QVERIFY(frmCambiaPassword->cmdOK->isEnabled());
    QTest::mouseClick(frmCambiaPassword->cmdEsci, Qt::LeftButton);

    open();
    QCOMPARE(frmCambiaPassword->txtPasswordOld->text(), QString());
    QCOMPARE(frmCambiaPassword->txtPasswordNew->text(), QString());
    QCOMPARE(frmCambiaPassword->txtConferma->text(), QString());
    QCOMPARE(frmCambiaPassword->lblMemory, QString());
    QVERIFY(!frmCambiaPassword->cmdOK->isEnabled());
    // QWidget::focusWidget() names the child that holds the window's focus, whether or not the
    // window itself is active.
    QCOMPARE(frmCambiaPassword->focusWidget(), frmCambiaPassword->txtPasswordOld);
    for (QLineEdit *box : {frmCambiaPassword->txtPasswordOld, frmCambiaPassword->txtPasswordNew,
                           frmCambiaPassword->txtConferma})
        QCOMPARE(box->echoMode(), QLineEdit::Password);
}

// OK needs something besides blanks and tabs in each of the three boxes. It doesn't compare them:
// "b" and "c" differ and still enable it, because the confirmation is checked only on the click. "
// a " counts as filled since "a" remains after trimming.
void TestCambiaPassword::okRule_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("all three") << "a" << "b" << "c" << true;
    QTest::newRow("old blank") << "  " << "b" << "c" << false;
    QTest::newRow("new empty") << "a" << "" << "c" << false;
    QTest::newRow("confirmation tab") << "a" << "b" << "\t" << false;
    QTest::newRow("blanks around") << " a " << " b" << "c " << true;
}

void TestCambiaPassword::okRule()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(bool, enabled);
    AccessWindows w;
    open();
    fill(oldPassword, newPassword, confirmation);
    QCOMPARE(frmCambiaPassword->cmdOK->isEnabled(), enabled);
    // Only rows that end with OK enabled can show it going off again.
    if (enabled) {
        // Emptying any box, by typing or by the program, disables OK again.
        frmCambiaPassword->txtPasswordNew->selectAll();
        // Backspace on a full selection empties the box in one key press, as a user would do it.
        QTest::keyClick(frmCambiaPassword->txtPasswordNew, Qt::Key_Backspace);
        QVERIFY(!frmCambiaPassword->cmdOK->isEnabled());
        // setText() emits textChanged but not textEdited, so these steps fail if the window
        // follows only the user's own edits.
        frmCambiaPassword->txtPasswordNew->setText(QStringLiteral("b"));
        QVERIFY(frmCambiaPassword->cmdOK->isEnabled());
        frmCambiaPassword->txtConferma->setText(QString());
        QVERIFY(!frmCambiaPassword->cmdOK->isEnabled());
    }
}

// The store holds CAFFÈ. Typed "caffè" becomes "CAFFè", because capitalising leaves accented
// letters alone, and so does not match. The last row types the new password in the old box, which
// must be compared with the store and not with its neighbours.
void TestCambiaPassword::wrongOldPassword_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::newRow("other text") << QStringLiteral("segreta");
    QTest::newRow("small accented letter") << QStringLiteral("caffè");
    QTest::newRow("new password typed as old") << QStringLiteral("nuova");
}

void TestCambiaPassword::wrongOldPassword()
{
    QFETCH(QString, oldPassword);
    AccessWindows w;
    AccessWindows::storePassword(QStringLiteral("CAFFÈ"));
    // Raw bytes rather than the decoded password, so a change in the layout of the file would be
    // noticed too.
    const QByteArray before = ReadAll(PasswordStore::Path());
    open();
    fill(oldPassword, QStringLiteral("nuova"), QStringLiteral("nuova"));
    QTest::mouseClick(frmCambiaPassword->cmdOK, Qt::LeftButton);

    const auto shown = MessageBox::TakeShown();
    // Must come before shown[0] is read: a failed QCOMPARE leaves the test, so an empty list is
    // never indexed.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Plain);
    QCOMPARE(shown[0].text, kOldWrong);
    // Only the wrong box is emptied and takes the focus; the two new entries stay, so the user
    // retypes one value. The empty box is also what turns OK off below.
    QCOMPARE(frmCambiaPassword->txtPasswordOld->text(), QString());
    QCOMPARE(frmCambiaPassword->txtPasswordNew->text(), QStringLiteral("nuova"));
    QCOMPARE(frmCambiaPassword->txtConferma->text(), QStringLiteral("nuova"));
    QVERIFY(!frmCambiaPassword->cmdOK->isEnabled());
    QVERIFY(frmCambiaPassword->txtPasswordOld->hasFocus());
    QVERIFY(frmCambiaPassword->isVisible());
    QCOMPARE(ReadAll(PasswordStore::Path()), before);
}

// The two entries are compared after trimming but before capitalising. "nuova" and "Nuova" would
// both be stored as NUOVA, yet they are refused, while blanks around one of them are accepted in
// changeStoresCapitalisedTrimmedText().
void TestCambiaPassword::confirmationDiffers_data()
{
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::newRow("letter case") << QStringLiteral("nuova") << QStringLiteral("Nuova");
    QTest::newRow("other text") << QStringLiteral("nuova") << QStringLiteral("nuovo");
    QTest::newRow("accent") << QStringLiteral("perché") << QStringLiteral("perche");
}

void TestCambiaPassword::confirmationDiffers()
{
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    AccessWindows w;
    AccessWindows::storePassword(QStringLiteral("vellora"));
    const QByteArray before = ReadAll(PasswordStore::Path());
    open();
    // "Vellora" matches the stored VELLORA once capitalised, so the old password passes and only
    // the confirmation can stop the change.
    fill(QStringLiteral("Vellora"), newPassword, confirmation);
    QTest::mouseClick(frmCambiaPassword->cmdOK, Qt::LeftButton);

    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Plain);
    QCOMPARE(shown[0].text, kNotConfirmed);
    QCOMPARE(frmCambiaPassword->txtPasswordOld->text(), QStringLiteral("Vellora"));
    // The reverse of a wrong old password: both new entries are dropped, since either may hold the
    // slip, and the old one is kept.
    QCOMPARE(frmCambiaPassword->txtPasswordNew->text(), QString());
    QCOMPARE(frmCambiaPassword->txtConferma->text(), QString());
    QVERIFY(frmCambiaPassword->txtPasswordNew->hasFocus());
    QCOMPARE(ReadAll(PasswordStore::Path()), before);
}

// The stored column is the trimmed text with only a to z capitalised, so "però" gives "PERò". The
// otherCase column is what is typed at the login afterwards. Reusing the old password is allowed,
// and 255 characters is the longest text accepted; 256 is refused in the test that follows.
void TestCambiaPassword::changeStoresCapitalisedTrimmedText_data()
{
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("otherCase");
    QTest::newRow("small letters") << "nuova" << "nuova" << "NUOVA" << "NUOVA";
    QTest::newRow("blanks around, differently in each box") << "  nuova 2 " << "nuova 2" << "NUOVA 2" << "Nuova 2";
    QTest::newRow("accented letter kept") << "però" << "però" << "PERò" << "PERò";
    QTest::newRow("same as the old one") << "Vellora" << "Vellora" << "VELLORA" << "vellora";
    QTest::newRow("255 characters") << QString(255, QLatin1Char('k')) << QString(255, QLatin1Char('k'))
                                    << QString(255, QLatin1Char('K')) << QString(255, QLatin1Char('K'));
}

void TestCambiaPassword::changeStoresCapitalisedTrimmedText()
{
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(QString, stored);
    QFETCH(QString, otherCase);
    AccessWindows w;
    {
        // Another section of the store must survive the change.
        QFile f(PasswordStore::Path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Written by hand with names in capitals, so the change also has to find the section and
        // key whatever their case. The inner block closes the file, which puts the bytes on disk
        // before the window reads them.
        f.write("[Altro]\nChiave=1\n[ACCESSO]\nVALORE=" + CryptEncode(QStringLiteral("VELLORA")).toLatin1() + "\n");
    }
    open();
    // The old password gets the same trimming and capitalising as the new one: " vellora " becomes
    // VELLORA and matches.
    fill(QStringLiteral(" vellora "), newPassword, confirmation);
    QTest::mouseClick(frmCambiaPassword->cmdOK, Qt::LeftButton);

    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Plain);
    QCOMPARE(shown[0].text, kDone);
    QCOMPARE(storedPassword(), stored);
    // Stricter than the decoded comparison above, because CryptDecode also accepts small
    // hexadecimal digits, while the store must hold exactly what CryptEncode gives.
    QCOMPARE(PasswordStore::Read(), CryptEncode(stored));
    QVERIFY(QString::fromUtf8(ReadAll(PasswordStore::Path())).contains(QStringLiteral("[Altro]")));

    // Back on the login window, with an empty box and the focus in it.
    QVERIFY(!frmCambiaPassword->isVisible());
    QVERIFY(frmPassword->isVisible());
    QCOMPARE(frmPassword->txtPassword->text(), QString());
    // The login window has not been activated yet, so its own focusWidget() is asked instead of
    // hasFocus(), which needs an active window.
    QCOMPARE(frmPassword->focusWidget(), frmPassword->txtPassword);

    // The login accepts the new password typed in either case.
    AccessWindows::activate(frmPassword);
    AccessWindows::type(frmPassword->txtPassword, otherCase);
    QTest::keyClick(frmPassword->txtPassword, Qt::Key_Return);
    // The success message was already taken above, so an empty list means that the login itself
    // raised nothing.
    QVERIFY(MessageBox::TakeShown().isEmpty());
    QVERIFY(frmAvvio->isVisible());
}

// Two limits are tested. Length is the first: a blank plus 256 letters is still 256 after
// trimming, one too many. The second is character codes above U+00FF, of which the scrambler keeps
// only the low byte: "100€" would come back with U+00AC in place of the euro sign.
void TestCambiaPassword::newPasswordOutsideScramblerRefused_data()
{
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("warningMentions");
    QTest::newRow("256 characters") << QString(256, QLatin1Char('a')) << QStringLiteral("255 caratteri");
    QTest::newRow("256 characters after trimming") << QStringLiteral(" ") + QString(256, QLatin1Char('b'))
                                                   << QStringLiteral("255 caratteri");
    QTest::newRow("Greek letter") << QStringLiteral("parolaΩ") << QStringLiteral("caratteri non ammessi");
    QTest::newRow("euro sign") << QStringLiteral("100€") << QStringLiteral("caratteri non ammessi");
    QTest::newRow("emoji") << QStringLiteral("ciao\U0001F600") << QStringLiteral("caratteri non ammessi");
}

void TestCambiaPassword::newPasswordOutsideScramblerRefused()
{
    QFETCH(QString, newPassword);
    QFETCH(QString, warningMentions);
    AccessWindows w;
    AccessWindows::storePassword(QStringLiteral("vellora"));
    const QByteArray before = ReadAll(PasswordStore::Path());
    open();
    // setText() hands over the exact text, including the emoji, which takes two QChars, so it is
    // the check on OK that must refuse it.
    frmCambiaPassword->txtPasswordOld->setText(QStringLiteral("vellora"));
    frmCambiaPassword->txtPasswordNew->setText(newPassword);
    frmCambiaPassword->txtConferma->setText(newPassword);
    QTest::mouseClick(frmCambiaPassword->cmdOK, Qt::LeftButton);

    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    // The only refusal in these tests expected as a Warning; the wrong old password and the failed
    // confirmation are Plain.
    QCOMPARE(shown[0].kind, MessageBox::Warning);
    QVERIFY2(shown[0].text.startsWith(QStringLiteral("Attenzione: la nuova password ")), qPrintable(shown[0].text));
    QVERIFY2(shown[0].text.contains(warningMentions), qPrintable(shown[0].text));
    // The message must also say that the password was not changed, which the byte comparison below
    // confirms.
    QVERIFY(shown[0].text.contains(QStringLiteral("non è stata modificata")));
    QCOMPARE(ReadAll(PasswordStore::Path()), before);
    QVERIFY(frmCambiaPassword->isVisible());
    QCOMPARE(frmCambiaPassword->txtPasswordNew->text(), QString());
    QCOMPARE(frmCambiaPassword->txtConferma->text(), QString());
    QVERIFY(frmCambiaPassword->txtPasswordNew->hasFocus());
}

// A store that can be read but not decoded is reported as a failed change, not as a wrong old
// password. All three boxes keep their text, since nothing the user typed was at fault.
void TestCambiaPassword::undecodableStore()
{
    AccessWindows w;
    {
        QFile f(PasswordStore::Path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The value splits into the pairs "0C" and "5è" (C3 A8 is è in UTF-8). The second is not
        // hexadecimal, so decoding fails after a good start.
        f.write("[Accesso]\nValore=0C5\xC3\xA8\n");
    }
    const QByteArray before = ReadAll(PasswordStore::Path());
    open();
    fill(QStringLiteral("vellora"), QStringLiteral("nuova"), QStringLiteral("nuova"));
    QTest::mouseClick(frmCambiaPassword->cmdOK, Qt::LeftButton);

    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Plain);
    QCOMPARE(shown[0].text, kChangeError);
    QCOMPARE(frmCambiaPassword->txtPasswordOld->text(), QStringLiteral("vellora"));
    QCOMPARE(frmCambiaPassword->txtPasswordNew->text(), QStringLiteral("nuova"));
    QCOMPARE(frmCambiaPassword->txtConferma->text(), QStringLiteral("nuova"));
    QVERIFY(frmCambiaPassword->isVisible());
    QCOMPARE(ReadAll(PasswordStore::Path()), before);
}

// A missing store reads as an empty value, which must match no old password; otherwise anyone
// could set a new one by deleting the file. The refusal must not create the file either.
void TestCambiaPassword::missingStoreCannotBeChanged()
{
    AccessWindows w;
    open();
    fill(QStringLiteral("vellora"), QStringLiteral("nuova"), QStringLiteral("nuova"));
    QTest::mouseClick(frmCambiaPassword->cmdOK, Qt::LeftButton);
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, kOldWrong);
    QVERIFY(!QFile::exists(PasswordStore::Path()));

    // Not even with a blank old password pushed through by the program.
    frmCambiaPassword->txtPasswordOld->setText(QStringLiteral("  "));
    // Called directly because a blank old password keeps OK disabled. Trimmed, the two blanks
    // equal the empty value of the missing store, so a plain comparison would let them through.
    frmCambiaPassword->cmdOKClick();
    // value(0) gives a default entry when the list is empty, so a missing message fails the
    // comparison instead of indexing out of range.
    QCOMPARE(MessageBox::TakeShown().value(0).text, kOldWrong);
    QVERIFY(!QFile::exists(PasswordStore::Path()));
}

void TestCambiaPassword::chiudiLeavesStoreUntouched()
{
    AccessWindows w;
    AccessWindows::storePassword(QStringLiteral("vellora"));
    const QByteArray before = ReadAll(PasswordStore::Path());
    // Leftovers in the login window, text and lblMemory alike, which must be gone when the user
    // comes back to it.
    AccessWindows::type(frmPassword->txtPassword, QStringLiteral("qualcosa"));
    frmPassword->lblMemory = QStringLiteral("traccia");
    open();
    // Valid entries that OK would accept, so the unchanged store shows that closing discards them.
    fill(QStringLiteral("vellora"), QStringLiteral("nuova"), QStringLiteral("nuova"));
    QTest::mouseClick(frmCambiaPassword->cmdEsci, Qt::LeftButton);

    QVERIFY(MessageBox::TakeShown().isEmpty());
    QCOMPARE(ReadAll(PasswordStore::Path()), before);
    QVERIFY(!frmCambiaPassword->isVisible());
    QVERIFY(frmPassword->isVisible());
    // Closing leads back to the login and must not count as having logged in.
    QVERIFY(!frmAvvio->isVisible());
    QCOMPARE(frmPassword->txtPassword->text(), QString());
    QCOMPARE(frmPassword->lblMemory, QString());
    QVERIFY(!frmPassword->cmdOK->isEnabled());
    QCOMPARE(frmPassword->focusWidget(), frmPassword->txtPassword);
}

void TestCambiaPassword::enterWalksTheBoxes()
{
    AccessWindows w;
    AccessWindows::storePassword(QStringLiteral("vellora"));
    const QByteArray before = ReadAll(PasswordStore::Path());
    open();
    fill(QStringLiteral("vellora"), QStringLiteral("nuova"), QStringLiteral("nuova"));
    // Fixes the starting box, whichever one fill() left focused.
    frmCambiaPassword->txtPasswordOld->setFocus();

    // Each key goes to the widget that has the focus at that moment, so a wrong step also upsets
    // the ones after it. Key_Return is the main key and Key_Enter the one on the keypad; both must
    // move on, and the third box leads back to the first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(frmCambiaPassword->txtPasswordNew->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QVERIFY(frmCambiaPassword->txtConferma->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(frmCambiaPassword->txtPasswordOld->hasFocus());

    // Enter never runs the change, even with OK enabled.
    QVERIFY(frmCambiaPassword->cmdOK->isEnabled());
    QVERIFY(MessageBox::TakeShown().isEmpty());
    QCOMPARE(ReadAll(PasswordStore::Path()), before);
    QVERIFY(frmCambiaPassword->isVisible());
}

void TestCambiaPassword::yellowFramesFollowFocus()
{
    AccessWindows w;
    open();
    // The two arrays run in parallel: frames[i] belongs to boxes[i], so their order must stay the
    // same.
    QWidget *frames[] = {frmCambiaPassword->effPasswordOld, frmCambiaPassword->effPasswordNew,
                         frmCambiaPassword->effConferma};
    QLineEdit *boxes[] = {frmCambiaPassword->txtPasswordOld, frmCambiaPassword->txtPasswordNew,
                          frmCambiaPassword->txtConferma};
    for (int focused = 0; focused < 3; ++focused) {
        // Moving the focus shows exactly one frame. All three are checked at each step, so a frame
        // left on by the previous box is caught.
        boxes[focused]->setFocus();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(frames[i]->isVisible(), i == focused);
    }
    // With the focus on a button, no box has it and no frame may remain.
    frmCambiaPassword->cmdEsci->setFocus();
    for (QWidget *frame : frames)
        QVERIFY(!frame->isVisible());
}

// The store lies on a disk without a free byte: the change fails, says so
// (never "completata con successo"), and the old password still opens.
void TestCambiaPassword::fullDiskKeepsStoreAndSaysSo()
{
    AccessWindows w;
    // Set up over the test folder before the store is written, so that the store lies on this
    // disk.
    FullDisk disk(w.env.folder());
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));
    AccessWindows::storePassword(QStringLiteral("vellora"));
    const QByteArray before = ReadAll(PasswordStore::Path());
    // Comes after storePassword(), which needs room for the old store; from here on the change
    // finds none.
    QVERIFY(disk.fill());

    open();
    fill(QStringLiteral("vellora"), QStringLiteral("nuova"), QStringLiteral("nuova"));
    QTest::mouseClick(frmCambiaPassword->cmdOK, Qt::LeftButton);

    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Plain);
    // The fixed text comes first, then an empty line, then the system's own reason, which the next
    // check looks for.
    QVERIFY2(shown[0].text.startsWith(kChangeError + QStringLiteral("\r\n\r\n")), qPrintable(shown[0].text));
    QVERIFY2(shown[0].text.contains(FullDisk::SystemText()), qPrintable(shown[0].text));
    QVERIFY(frmCambiaPassword->isVisible());
    QCOMPARE(frmCambiaPassword->txtPasswordNew->text(), QStringLiteral("nuova"));
    // Unchanged bytes show that the old store was not cut short or emptied before the write
    // failed.
    QCOMPARE(ReadAll(PasswordStore::Path()), before);
    QCOMPARE(storedPassword(), QStringLiteral("VELLORA"));
}

void TestCambiaPassword::unusableStoreIsReported()
{
    QFETCH(QString, kind);
    AccessWindows w;
    const QString reason = AccessWindows::makeUnusableStore(kind);
    // Needed for the check below: contains() is true for an empty string, so an empty reason would
    // match any message.
    QVERIFY(!reason.isEmpty());
    open();
    fill(QStringLiteral("vellora"), QStringLiteral("nuova"), QStringLiteral("nuova"));
    QTest::mouseClick(frmCambiaPassword->cmdOK, Qt::LeftButton);

    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.startsWith(kChangeError + QStringLiteral("\r\n\r\n")), qPrintable(shown[0].text));
    QVERIFY2(shown[0].text.contains(reason), qPrintable(shown[0].text));
    QVERIFY(frmCambiaPassword->isVisible());
    // The failed change must leave the same kind of thing at the path: a regular file for "large",
    // a directory for "folder", something else for the other rows. The casts to int let a mismatch
    // print its values.
    QCOMPARE(int(SafeFile::KindOf(PasswordStore::Path())),
             int(kind == QLatin1String("large") ? SafeFile::Kind::Regular
                 : kind == QLatin1String("folder") ? SafeFile::Kind::Directory : SafeFile::Kind::Other));
}

// QTEST_MAIN supplies main() with the application object the windows need. The moc include after
// it is required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestCambiaPassword)
#include "tst_cambiapassword.moc"
