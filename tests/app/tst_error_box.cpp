// The application object: an exception escaping an event handler reaches the
// error box and the program goes on; Qt's own texts are Italian; Enter on a
// focused push button presses it.
#include "widgets/MessageBox.h"
#include "app/ui/VelloraApplication.h"
#include "storage/TArchivio.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

class TestErrorBox : public QObject
{
    Q_OBJECT
private slots:
    void escapedExceptionShowsErrorBox();
    void guardedHandlerShowsErrorBox_data();
    void guardedHandlerShowsErrorBox();
    void qtTextsAreItalian();
    void enterOnAFocusedButtonPressesIt_data();
    void enterOnAFocusedButtonPressesIt();
    void enterAnswersAQuestion_data();
    void enterAnswersAQuestion();
};

void TestErrorBox::qtTextsAreItalian()
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(folder + QStringLiteral("/qtbase_it.qm")))
        QSKIP("qt6-translations-l10n is not installed");
    // The standard buttons of Qt's dialogs and message boxes.
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annulla"));
    QCOMPARE(box.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')), QString::fromUtf8("Sì"));
    // A text of the file chooser.
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Open"), QStringLiteral("Apri"));
}

void TestErrorBox::enterOnAFocusedButtonPressesIt_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("autoDefault");
    QTest::addColumn<int>("clicks");
    QTest::newRow("Enter, no dialog default") << int(Qt::Key_Return) << int(Qt::NoModifier) << false << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << 1;
    QTest::newRow("Enter, dialog default: once, not twice") << int(Qt::Key_Return) << int(Qt::NoModifier) << true << 1;
    QTest::newRow("Ctrl+Enter is no press") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false << 0;
    QTest::newRow("another key") << int(Qt::Key_A) << int(Qt::NoModifier) << false << 0;
}

void TestErrorBox::enterOnAFocusedButtonPressesIt()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, autoDefault);
    QFETCH(int, clicks);
    QDialog dialog;
    auto *box = new QLineEdit(&dialog);
    auto *first = new QPushButton(QStringLiteral("Primo"), &dialog);
    auto *second = new QPushButton(QStringLiteral("Secondo"), &dialog);
    first->move(0, 40);
    second->move(0, 80);
    first->setAutoDefault(autoDefault);
    second->setAutoDefault(autoDefault);
    int firstClicks = 0, secondClicks = 0;
    QObject::connect(first, &QPushButton::clicked, [&] { ++firstClicks; });
    QObject::connect(second, &QPushButton::clicked, [&] { ++secondClicks; });
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    second->setFocus();
    QCOMPARE(QApplication::focusWidget(), second);
    QTest::keyClick(second, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(secondClicks, clicks);
    QCOMPARE(firstClicks, 0);
    // Enter in a box is no button's: without a dialog default it presses
    // nothing (with one, the dialog's own rule applies).
    if (!autoDefault) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(secondClicks + firstClicks, clicks);
    }
}

void TestErrorBox::enterAnswersAQuestion_data()
{
    QTest::addColumn<bool>("irreversible");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("ordinary question: Enter is Sì") << false << true;
    QTest::newRow("irreversible question: Enter is No") << true << false;
}

void TestErrorBox::enterAnswersAQuestion()
{
    QFETCH(bool, irreversible);
    QFETCH(bool, confirmed);
    MessageBox::SetTestingMode(false);
    // A real box: Enter is pressed in it as soon as it is on screen (looked
    // for every few milliseconds: a platform may show it some events later).
    QString defaultButton;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&poll, &defaultButton] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        if (box->defaultButton())
            defaultButton = box->defaultButton()->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    poll.start();
    const QString question = QStringLiteral("Eliminare la scheda corrente dall'archivio?");
    const bool answer = irreversible ? MessageBox::ConfirmIrreversible(nullptr, question)
                                     : MessageBox::Confirm(nullptr, question);
    QCOMPARE(answer, confirmed);
    if (irreversible)
        QCOMPARE(defaultButton, QStringLiteral("No"));
}

void TestErrorBox::escapedExceptionShowsErrorBox()
{
    MessageBox::SetTestingMode(true);
    MessageBox::Reset();
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        if (++clicks == 1)
            throw std::runtime_error("File name too long");
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Error);
    QCOMPARE(shown[0].text, QStringLiteral("File name too long"));
    // The program is still working.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, 2);
    QCOMPARE(MessageBox::TakeShown().size(), 0);
    QVERIFY(!QApplication::quitOnLastWindowClosed());
}

void TestErrorBox::guardedHandlerShowsErrorBox_data()
{
    QTest::addColumn<int>("what");
    QTest::addColumn<QString>("text");
    QTest::newRow("standard exception") << 0 << QStringLiteral("Disco pieno");
    QTest::newRow("archive error") << 1 << QStringLiteral("Impossibile aprire l'archivio x.vlr");
    QTest::newRow("anything else") << 2 << QStringLiteral("Si è verificato un errore imprevisto.");
}

// A guarded handler's exception is caught before it reaches Qt's frames:
// the box is shown, the button works on, and (run under LeakSanitizer, see
// tests/CMakeLists.txt) nothing of Qt's mouse handling is left behind.
void TestErrorBox::guardedHandlerShowsErrorBox()
{
    QFETCH(int, what);
    QFETCH(QString, text);
    MessageBox::SetTestingMode(true);
    MessageBox::Reset();
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, VelloraApplication::Guard([&] {
        if (++clicks > 1)
            return;
        if (what == 0)
            throw std::runtime_error("Disco pieno");
        if (what == 1)
            throw ArchiveError(QStringLiteral("Impossibile aprire l'archivio x.vlr"));
        throw 42;
    }));
    QTest::mouseClick(&button, Qt::LeftButton);
    auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Error);
    QCOMPARE(shown[0].text, text);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, 2);
    QVERIFY(MessageBox::TakeShown().isEmpty());
}

int main(int argc, char **argv)
{
    VelloraApplication app(argc, argv);
    TestErrorBox test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_error_box.moc"
