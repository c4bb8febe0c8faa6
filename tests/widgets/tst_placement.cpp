// Windows fit the screen they are shown on: a screen smaller than the
// program's windows (a 1366 x 768 laptop at 125 %) shrinks what may shrink
// and never hides a title bar above or left of the screen.
#include "widgets/Placement.h"

#include <QScreen>
#include <QWidget>
#include <QtTest>

class TestPlacement : public QObject
{
    Q_OBJECT
private slots:
    void fitted_data();
    void fitted();
    void shownWindowsFitTheScreen_data();
    void shownWindowsFitTheScreen();
};

void TestPlacement::fitted_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("fitted");
    const QSize any(0, 0);
    const QSize unlimited(16777215, 16777215);
    // 1366 x 768 at 125 %: 1093 x 614 points, less a task bar of 40.
    const QRect laptop(0, 0, 1093, 574);
    QTest::newRow("fits: left alone")
        << QRect(40, 30, 500, 400) << any << unlimited << laptop << QRect(40, 30, 500, 400);
    QTest::newRow("main window on a small laptop")
        << QRect(38, -10, 1032, 752) << any << unlimited << laptop << QRect(38, 0, 1032, 574);
    QTest::newRow("wider and taller than the screen")
        << QRect(-50, -50, 1400, 900) << any << unlimited << laptop << QRect(0, 0, 1093, 574);
    QTest::newRow("off the right and bottom edges: moved back")
        << QRect(900, 500, 400, 300) << any << unlimited << laptop << QRect(693, 274, 400, 300);
    QTest::newRow("fixed size taller than the screen: title bar at the top")
        << QRect(200, 100, 1016, 713) << QSize(1016, 713) << QSize(1016, 713) << laptop << QRect(77, 0, 1016, 713);
    QTest::newRow("shrinks only down to its minimum")
        << QRect(0, 0, 1032, 752) << QSize(800, 600) << unlimited << laptop << QRect(0, 0, 1032, 600);
    QTest::newRow("area not at the origin (task bar on the left)")
        << QRect(0, 0, 1200, 700) << any << unlimited << QRect(60, 0, 1033, 574) << QRect(60, 0, 1033, 574);
}

void TestPlacement::fitted()
{
    QFETCH(QRect, frame);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    QFETCH(QRect, available);
    QFETCH(QRect, fitted);
    QCOMPARE(ScreenFit::Fitted(frame, minimum, maximum, available), fitted);
}

void TestPlacement::shownWindowsFitTheScreen_data()
{
    QTest::addColumn<bool>("fixed");
    QTest::newRow("resizable window") << false;
    QTest::newRow("fixed-size window") << true;
}

// The real filter, on the test's screen: any window larger than it.
void TestPlacement::shownWindowsFitTheScreen()
{
    QFETCH(bool, fixed);
    ScreenFit::Install();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize large = available.size() + QSize(200, 150);
    QWidget window;
    if (fixed)
        window.setFixedSize(large);
    else
        window.resize(large);
    window.move(available.topLeft() + QPoint(100, 80));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect frame = window.frameGeometry();
    // Never above or left of the area, where the title bar would be lost.
    QVERIFY2(frame.top() >= available.top() && frame.left() >= available.left(),
             qPrintable(QStringLiteral("%1,%2").arg(frame.left()).arg(frame.top())));
    if (fixed) {
        QCOMPARE(window.size(), large); // cannot shrink: it keeps its size
        QCOMPARE(frame.topLeft(), available.topLeft());
    } else {
        QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())));
    }
}

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
