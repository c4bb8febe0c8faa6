// An exception escaping an event handler reaches the error box and the
// program goes on.
#include "app/ui/MessageBox.h"
#include "app/ui/VelloraApplication.h"

#include <QPushButton>
#include <QtTest>
#include <stdexcept>

class TestErrorBox : public QObject
{
    Q_OBJECT
private slots:
    void escapedExceptionShowsErrorBox();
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

int main(int argc, char **argv)
{
    VelloraApplication app(argc, argv);
    TestErrorBox test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_error_box.moc"
