// The three check windows: what Controlla shows and whether the window
// closes, the typing rules, the VAT key filter, Enter and the box limits.
#include "widgets/MessageBox.h"
#include "checks/ui/TfrmCodFisc.h"
#include "checks/ui/TfrmIban.h"
#include "checks/ui/TfrmPartitaIva.h"
#include "common/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// One check window of a kind, shown and active, as the editor opens it.
struct Window {
    // Owns the window. The other three members point at widgets inside it and are valid no longer
    // than it is.
    std::unique_ptr<QDialog> dialog;
    QLineEdit *box = nullptr;
    QPushButton *controlla = nullptr;
    QPushButton *chiudi = nullptr;

    // The box and the buttons are members of the concrete classes and can't be reached through
    // QDialog, so they are picked out here while the type is still known. Any kind other than cf
    // and iva opens the IBAN window.
    explicit Window(const QString &kind)
    {
        if (kind == QLatin1String("cf")) {
            auto *w = new TfrmCodFisc;
            dialog.reset(w);
            box = w->txtCodFisc, controlla = w->btnControlla, chiudi = w->btnChiudi;
        } else if (kind == QLatin1String("iva")) {
            auto *w = new TfrmPartitaIva;
            dialog.reset(w);
            box = w->txtPartitaIva, controlla = w->btnControlla, chiudi = w->btnChiudi;
        } else {
            auto *w = new TfrmIban;
            dialog.reset(w);
            box = w->txtIban, controlla = w->btnControlla, chiudi = w->btnChiudi;
        }
    }
    // Filling the box with setText does not count as typing, so the text stays as given until a
    // key is pressed. Text longer than the box limit would be cut.
    void open(const QString &text)
    {
        box->setText(text); // as the editor puts it in before showing
        dialog->show();
        dialog->activateWindow();
        // A widget reports focus only while its window is the active one, and the focus checks in
        // these tests depend on that.
        QApplication::setActiveWindow(dialog.get());
    }
};

} // namespace

// Drives the three real windows with simulated clicks and keys, and reads the message boxes they
// raise from the record that MessageBox keeps. The slots create a TestEnvironment before their
// Window, so that the window is destroyed first. The rows name a kind, which lets one test body
// cover the three windows, while the VAT key filter and the return after a length warning have
// slots of their own.
class TestCheckWindows : public QObject
{
    Q_OBJECT

private slots:
    void controlla_data();
    void controlla();
    void lengthWarningKeepsWindowOpenAndFocusInBox();
    void captionsAndLimits_data();
    void captionsAndLimits();
    void typingRule_data();
    void typingRule();
    void vatKeyFilter_data();
    void vatKeyFilter();
    void enterMovesFocusToControlla_data();
    void enterMovesFocusToControlla();
    void enterThenEnterGivesTheVerdict_data();
    void enterThenEnterGivesTheVerdict();
    void chiudiClosesWithoutMessage_data();
    void chiudiClosesWithoutMessage();
};

// A valid code raises an information box, and both a wrong code and a bad length raise a warning.
// The last column separates those two: a verdict closes the window even when it is ERRATO, and a
// length warning leaves it open to be corrected.
void TestCheckWindows::controlla_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("boxKind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("closes");
    const int info = MessageBox::Information, warn = MessageBox::Warning;
    QTest::newRow("cf valid") << "cf" << "MRTMTT91D08F205J" << info
                              << QStringLiteral("Il codice fiscale digitato è VALIDO.") << true;
    QTest::newRow("cf small letters from the editor") << "cf" << "mrtmtt91d08f205j" << info
                                                      << QStringLiteral("Il codice fiscale digitato è VALIDO.") << true;
    QTest::newRow("cf wrong") << "cf" << "MRTMTT91D08F205K" << warn
                              << QStringLiteral("Attenzione: il codice fiscale digitato è ERRATO.") << true;
    QTest::newRow("cf empty") << "cf" << "" << warn
                              << QStringLiteral("Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici.")
                              << false;
    QTest::newRow("iva valid, Napoli 1") << "iva" << "00000000638" << info
                                         << QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nE' stato "
                                                           "rilasciato dall'Ufficio IVA del Comune di Napoli 1.")
                                         << true;
    QTest::newRow("iva valid, no office") << "iva" << "01234567897" << info
                                          << QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nE' stato "
                                                            "rilasciato dall'Ufficio IVA del Comune di .")
                                          << true;
    QTest::newRow("iva wrong") << "iva" << "00000000630" << warn
                               << QStringLiteral("Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\nNon è "
                                                 "quindi possibile fornire informazioni relative all'Ufficio IVA che lo ha "
                                                 "rilasciato.")
                               << true;
    QTest::newRow("iva ten digits") << "iva" << "0000000063" << warn
                                    << QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici.")
                                    << false;
    QTest::newRow("iban valid") << "iban" << "IT60X0542811101000000123456" << info
                                << QStringLiteral("L'IBAN digitato è VALIDO.") << true;
    QTest::newRow("iban San Marino") << "iban" << "SM86U0322509800000000270100" << info
                                     << QStringLiteral("L'IBAN digitato è VALIDO.") << true;
    QTest::newRow("iban wrong") << "iban" << "IT60X0542811101000000123457" << warn
                                << QStringLiteral("Attenzione: l'IBAN digitato è ERRATO!") << true;
    QTest::newRow("iban 26") << "iban" << "IT60X054281110100000012345" << warn
                             << QStringLiteral("Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici.")
                             << false;
}

// Takes one window through a single press of Controlla, then checks the box raised, the window and
// the text.
void TestCheckWindows::controlla()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(int, boxKind);
    QFETCH(QString, message);
    QFETCH(bool, closes);
    TestEnvironment env;
    Window w(kind);
    w.open(text);
    // The answer of the box does not matter: Cancel acts like OK.
    MessageBox::QueueAnswer(MessageBox::Cancel);
    // The check, its message box and any closing of the window are over when the click returns, so
    // the answer has to be queued before it and the results can be read straight after.
    QTest::mouseClick(w.controlla, Qt::LeftButton);

    const auto shown = MessageBox::TakeShown();
    // Exactly one box: a second message after the verdict would fail here.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(int(shown[0].kind), boxKind);
    QCOMPARE(shown[0].text, message);
    QCOMPARE(w.dialog->isVisible(), !closes);
    QCOMPARE(w.box->text(), text); // the check changes nothing in the box
}

// Covers both halves of a correction in the same window: the warning for 15 characters, then the
// verdict once the 16th is typed.
void TestCheckWindows::lengthWarningKeepsWindowOpenAndFocusInBox()
{
    TestEnvironment env;
    Window w(QStringLiteral("cf"));
    w.open(QStringLiteral("RSSMRA80A01H501"));
    // The focus is taken out of the box first. Otherwise the later check that the box has it could
    // pass without the warning having moved it back.
    w.controlla->setFocus();
    QTest::mouseClick(w.controlla, Qt::LeftButton);
    // Taking the record also empties it, so the second box below is again counted as one.
    QCOMPARE(MessageBox::TakeShown().size(), 1);
    QVERIFY(w.dialog->isVisible());
    QVERIFY(w.box->hasFocus());

    // A corrected entry is then checked and the window closes.
    QTest::keyClick(w.box, Qt::Key_End);
    // The typed u becomes U through the typing rule and completes the 16 characters, with U the
    // right check letter.
    QTest::keyClicks(w.box, QStringLiteral("u"));
    QCOMPARE(w.box->text(), QStringLiteral("RSSMRA80A01H501U"));
    QTest::mouseClick(w.controlla, Qt::LeftButton);
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Information);
    QVERIFY(!w.dialog->isVisible());
}

// The captions start with a blank, which the comparison requires. The limits are the lengths the
// verdicts ask for.
void TestCheckWindows::captionsAndLimits_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("limit");
    QTest::newRow("cf") << "cf" << " Controllo codice fiscale" << 16;
    QTest::newRow("iva") << "iva" << " Controllo partita IVA" << 11;
    QTest::newRow("iban") << "iban" << " Controllo IBAN" << 27;
}

// Opens the window empty, so that the typed characters alone fill the box up to its limit.
void TestCheckWindows::captionsAndLimits()
{
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(int, limit);
    TestEnvironment env;
    Window w(kind);
    w.open(QString());
    QCOMPARE(w.dialog->windowTitle(), caption);
    QCOMPARE(w.box->maxLength(), limit);
    QCOMPARE(w.dialog->focusWidget(), w.box);
    QCOMPARE(w.controlla->text(), QStringLiteral("Controlla"));
    QCOMPARE(w.chiudi->text(), QStringLiteral("Chiudi"));
    // Typing past the limit is refused.
    QTest::keyClicks(w.box, QString(limit + 3, QLatin1Char('1')));
    // Digits are used because all three boxes take them, the filtered VAT box too. For the tax
    // code 19 are typed and the first 16 stay.
    QCOMPARE(w.box->text(), QString(limit, QLatin1Char('1')));
}

// The cursor is checked along with the text, because a rule that rewrites the text can easily lose
// the typing position.
void TestCheckWindows::typingRule_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("cursorAfter");
    QTest::newRow("cf small letters") << "cf" << "" << 0 << "rssmra80a01h501u" << "RSSMRA80A01H501U" << 16;
    // A blank at either end goes as soon as it is typed.
    QTest::newRow("cf blanks at the ends") << "cf" << "" << 0 << "  rss  " << "RSS" << 3;
    // The blank is removed again and the cursor returns to 0, where the next letter would have
    // gone without it.
    QTest::newRow("cf blank typed at the start") << "cf" << "RSS" << 0 << " " << "RSS" << 0;
    // The blank goes in at 3 and stays, since it has letters on both sides. The m then lands after
    // it as M, leaving the cursor at 5.
    QTest::newRow("cf blank inside kept") << "cf" << "RSSMRA" << 3 << " m" << "RSS MMRA" << 5;
    QTest::newRow("iban small letters") << "iban" << "" << 0 << "it60x0542811101000000123456"
                                        << "IT60X0542811101000000123456" << 27;
    // The cursor must be at 5, just after the new X. Rewriting the text with setText alone would
    // leave it at the end, at 9.
    QTest::newRow("iban letter inside") << "iban" << "IT60X054" << 4 << "x" << "IT60XX054" << 5;
    // The VAT box has no typing rule, only its key filter.
    QTest::newRow("iva digits only") << "iva" << "" << 0 << "0a1" << "01" << 2;
}

// The keys are sent one by one, so the rule runs after each of them and not once on the finished
// text.
void TestCheckWindows::typingRule()
{
    QFETCH(QString, kind);
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, cursorAfter);
    TestEnvironment env;
    Window w(kind);
    w.open(start);
    // Set by the program, the text is not changed by the typing rule.
    QCOMPARE(w.box->text(), start);
    // setText leaves the cursor at the end, so it is placed only after the window has been opened
    // with its text.
    w.box->setCursorPosition(cursor);
    QTest::keyClicks(w.box, typed);
    QCOMPARE(w.box->text(), shown);
    QCOMPARE(w.box->cursorPosition(), cursorAfter);
}

// Several rows end with a digit, because the place where it lands shows whether the key before it
// moved the cursor.
void TestCheckWindows::vatKeyFilter_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QList<int>>("keys"); // Qt key codes; digits and letters as their characters
    QTest::addColumn<QString>("result");
    QTest::newRow("digits pass") << "" << 0 << QList<int>{'0', '1', '2'} << "012";
    QTest::newRow("letters and blank swallowed") << "12" << 2 << QList<int>{'A', ' ', '3', 'Z'} << "123";
    QTest::newRow("backspace") << "123" << 3 << QList<int>{Qt::Key_Backspace} << "12";
    // Left moves the cursor from 3 to 2, so the 9 goes in before the 3.
    QTest::newRow("left then digit") << "123" << 3 << QList<int>{Qt::Key_Left, '9'} << "1293";
    QTest::newRow("left, delete") << "123" << 3 << QList<int>{Qt::Key_Left, Qt::Key_Delete} << "12";
    QTest::newRow("right") << "123" << 0 << QList<int>{Qt::Key_Right, '7'} << "1723";
    // Home has no effect and the 4 is added at the end. Had it reached the box, the result would
    // be 4123.
    QTest::newRow("home swallowed") << "123" << 3 << QList<int>{Qt::Key_Home, '4'} << "1234";
    QTest::newRow("end swallowed") << "123" << 0 << QList<int>{Qt::Key_End, '4'} << "4123";
    QTest::newRow("up and down swallowed") << "123" << 1 << QList<int>{Qt::Key_Up, Qt::Key_Down, '0'} << "1023";
}

// Sends the keys of a row in order to one VAT box and compares what is left in it.
void TestCheckWindows::vatKeyFilter()
{
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(QList<int>, keys);
    QFETCH(QString, result);
    TestEnvironment env;
    Window w(QStringLiteral("iva"));
    w.open(start);
    w.box->setCursorPosition(cursor);
    for (int key : keys) {
        // Digits, capital letters and the blank have Qt key codes equal to their characters, so
        // they are sent as typed text, letters made small by adding 32 (A, 65, becomes a, 97).
        // Arrows, Backspace and the like lie far above that range and go out as keys.
        if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || key == ' ')
            QTest::keyClick(w.box, char(key == ' ' || key < 'A' ? key : key + 32));
        else
            QTest::keyClick(w.box, Qt::Key(key));
    }
    QCOMPARE(w.box->text(), result);
}

void TestCheckWindows::enterMovesFocusToControlla_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("cf") << "cf";
    QTest::newRow("iva") << "iva";
    QTest::newRow("iban") << "iban";
}

// Covers the keys that must work in the box whatever its filter or typing rule does: Enter, Tab
// and Escape.
void TestCheckWindows::enterMovesFocusToControlla()
{
    QFETCH(QString, kind);
    TestEnvironment env;
    Window w(kind);
    // Three characters are too few for any of the kinds, so if Enter ran the check a length
    // warning would be recorded.
    w.open(QStringLiteral("123"));
    QVERIFY(w.box->hasFocus());
    QTest::keyClick(w.box, Qt::Key_Return);
    QVERIFY(w.controlla->hasFocus());
    // Enter itself runs no check.
    QVERIFY(MessageBox::TakeShown().isEmpty());
    QVERIFY(w.dialog->isVisible());
    // Tab moves on from every box, the VAT box too, and Escape closes the
    // window.
    w.box->setFocus();
    // The VAT filter swallows Home, End, letters and more, but it has to let Tab through or the
    // keyboard user could not leave the box.
    QTest::keyClick(w.box, Qt::Key_Tab);
    QVERIFY(w.controlla->hasFocus());
    QVERIFY(!w.box->hasFocus());
    w.box->setFocus();
    // Escape is sent to the box and not to the dialog, so it also has to pass the box's key
    // handling before the dialog closes on it.
    QTest::keyClick(w.box, Qt::Key_Escape);
    QVERIFY(!w.dialog->isVisible());
}

// Has a row for each way it can end: a valid code, a wrong one that still closes the window, and a
// short one that leaves it open.
void TestCheckWindows::enterThenEnterGivesTheVerdict_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<bool>("closes");
    QTest::newRow("cf valid") << "cf" << "RSSMRA80A01H501U" << int(MessageBox::Information) << true;
    QTest::newRow("cf too short") << "cf" << "RSSMRA" << int(MessageBox::Warning) << false;
    QTest::newRow("iva valid") << "iva" << "00000000638" << int(MessageBox::Information) << true;
    QTest::newRow("iva wrong") << "iva" << "00000000630" << int(MessageBox::Warning) << true;
    QTest::newRow("iban valid") << "iban" << "IT60X0542811101000000123456" << int(MessageBox::Information) << true;
}

// Goes from the text to the verdict by keyboard alone: the first Enter moves to Controlla and the
// second one presses it.
void TestCheckWindows::enterThenEnterGivesTheVerdict()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(int, verdict);
    QFETCH(bool, closes);
    TestEnvironment env;
    Window w(kind);
    w.open(text);
    QVERIFY(w.box->hasFocus());
    // The key goes to whichever widget has the focus, as a real key press would. Sending it to a
    // fixed widget would hide a focus that went astray.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.controlla);
    // Looks at the record between the two keys, so a check run too early by the first one is
    // caught here and not counted as the second one's verdict.
    QVERIFY(MessageBox::ShownSoFar().isEmpty());
    // The second key is the Enter of the numeric pad, which Qt reports as Key_Enter and not
    // Key_Return. Both have to work.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(int(shown[0].kind), verdict);
    QCOMPARE(w.dialog->isVisible(), !closes);
}

// Rows belong to the test function being prepared, not to the function that adds them, so the list
// of the three kinds can be shared.
void TestCheckWindows::chiudiClosesWithoutMessage_data() { enterMovesFocusToControlla_data(); }

void TestCheckWindows::chiudiClosesWithoutMessage()
{
    QFETCH(QString, kind);
    TestEnvironment env;
    Window w(kind);
    // This text would raise a message in every window: a verdict for the VAT number and a length
    // warning for the other two. An empty record therefore shows that Chiudi ran no check.
    w.open(QStringLiteral("00000000638"));
    QTest::mouseClick(w.chiudi, Qt::LeftButton);
    QVERIFY(!w.dialog->isVisible());
    QVERIFY(MessageBox::TakeShown().isEmpty());
}

// The windows are widgets and need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestCheckWindows)
#include "tst_checkwindows.moc"
