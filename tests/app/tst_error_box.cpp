// An exception escaping an event handler reaches the error box and the
// program goes on.
#include "app/ui/MessageBox.h"
#include "app/ui/VelloraApplication.h"
#include "storage/TArchivio.h"

#include <QPushButton>
#include <QtTest>
#include <stdexcept>

class TestErrorBox : public QObject
{
    Q_OBJECT
private slots:
    void escapedExceptionShowsErrorBox();
    void guardedHandlerShowsErrorBox_data();
    void guardedHandlerShowsErrorBox();
};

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
