// CentredPanel: the fixed-size content panel of a large window stays
// centred while the window is larger, and can be reached whole, by scroll
// bars, the wheel and the keyboard focus, while the window is smaller.
#include "widgets/CentredPanel.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace {
constexpr QSize kPanel(400, 300);

// A window with a 400 x 300 panel, a box in the panel's top-left and one in
// its bottom-right corner.
struct PanelWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget *panel = new QWidget(window.get());
    QLineEdit *first = new QLineEdit(panel);
    QLineEdit *last = new QLineEdit(panel);
    CentredPanel *centred;
    PanelWindow()
    {
        panel->resize(kPanel);
        first->setGeometry(10, 10, 100, 24);
        last->setGeometry(290, 266, 100, 24);
        centred = new CentredPanel(window.get(), panel);
    }
    bool Shown(QScrollBar *bar) const { return bar && bar->isVisibleTo(window.get()); }
    // The part of the window the bars leave free.
    QRect Free() const
    {
        QRect r = window->rect();
        if (Shown(centred->Vertical()))
            r.setRight(centred->Vertical()->x() - 1);
        if (Shown(centred->Horizontal()))
            r.setBottom(centred->Horizontal()->y() - 1);
        return r;
    }
    QRect InWindow(QWidget *box) const { return QRect(box->mapTo(window.get(), QPoint(0, 0)), box->size()); }
};

int Extent() { return qApp->style()->pixelMetric(QStyle::PM_ScrollBarExtent); }
} // namespace

class TestCentredPanel : public QObject
{
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void everyCornerCanBeReached_data();
    void everyCornerCanBeReached();
    void focusBringsTheBoxIntoView();
    void wheelScrolls();
    void panelGivenItsSizeLater();
};

void TestCentredPanel::layout_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("across"); // horizontal bar shown
    QTest::addColumn<bool>("down");   // vertical bar shown
    QTest::addColumn<QPoint>("panelAt");
    const int e = Extent();
    QTest::newRow("larger: centred") << QSize(600, 500) << false << false << QPoint(100, 100);
    QTest::newRow("just its size") << kPanel << false << false << QPoint(0, 0);
    QTest::newRow("narrower: centred in what the bar leaves")
        << QSize(300, 500) << true << false << QPoint(0, (500 - e - 300) / 2);
    QTest::newRow("lower") << QSize(600, 200) << false << true << QPoint((600 - e - 400) / 2, 0);
    QTest::newRow("smaller both ways") << QSize(300, 200) << true << true << QPoint(0, 0);
    // Only a little lower: the vertical bar takes width the panel needed.
    QTest::newRow("lower by a little, the bar makes it narrower")
        << QSize(400, 290) << true << true << QPoint(0, 0);
    QTest::newRow("wide enough for the panel and the bar")
        << QSize(400 + e, 290) << false << true << QPoint(0, 0);
}

void TestCentredPanel::layout()
{
    QFETCH(QSize, window);
    QFETCH(bool, across);
    QFETCH(bool, down);
    QFETCH(QPoint, panelAt);
    PanelWindow w;
    w.window->resize(window);
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    QCOMPARE(w.Shown(w.centred->Horizontal()), across);
    QCOMPARE(w.Shown(w.centred->Vertical()), down);
    QCOMPARE(w.panel->pos(), panelAt);
    // Back to a large window: the bars go and the panel is centred again.
    w.window->resize(800, 700);
    QVERIFY(!w.Shown(w.centred->Horizontal()));
    QVERIFY(!w.Shown(w.centred->Vertical()));
    QCOMPARE(w.panel->pos(), QPoint(200, 200));
}

void TestCentredPanel::everyCornerCanBeReached_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("smaller both ways") << QSize(250, 180);
    QTest::newRow("narrower") << QSize(200, 600);
    QTest::newRow("lower") << QSize(700, 150);
}

// With the bars at either end, the panel's first and last box lie in the
// free part of the window.
void TestCentredPanel::everyCornerCanBeReached()
{
    QFETCH(QSize, window);
    PanelWindow w;
    w.window->resize(window);
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    for (QScrollBar *bar : {w.centred->Horizontal(), w.centred->Vertical()})
        if (w.Shown(bar))
            bar->setValue(bar->minimum());
    QVERIFY(w.Free().contains(w.InWindow(w.first)));
    QVERIFY(!w.Free().contains(w.InWindow(w.last)));
    for (QScrollBar *bar : {w.centred->Horizontal(), w.centred->Vertical()})
        if (w.Shown(bar))
            bar->setValue(bar->maximum());
    QVERIFY(w.Free().contains(w.InWindow(w.last)));
    // Never scrolled past the panel: at the end of a bar, the panel's far
    // edge meets the free area's.
    if (w.Shown(w.centred->Horizontal()))
        QCOMPARE(w.panel->geometry().right(), w.Free().right());
    if (w.Shown(w.centred->Vertical()))
        QCOMPARE(w.panel->geometry().bottom(), w.Free().bottom());
}

void TestCentredPanel::focusBringsTheBoxIntoView()
{
    PanelWindow w;
    w.window->resize(250, 180);
    w.window->show();
    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    w.first->setFocus();
    QVERIFY(w.Free().contains(w.InWindow(w.first)));
    // Tab to the box out of view: it comes into view.
    QVERIFY(!w.Free().contains(w.InWindow(w.last)));
    QTest::keyClick(w.first, Qt::Key_Tab);
    QVERIFY(w.last->hasFocus());
    QVERIFY(w.Free().contains(w.InWindow(w.last)));
    // And back.
    QTest::keyClick(w.last, Qt::Key_Backtab);
    QVERIFY(w.first->hasFocus());
    QVERIFY(w.Free().contains(w.InWindow(w.first)));
}

void TestCentredPanel::wheelScrolls()
{
    PanelWindow w;
    w.window->resize(250, 180);
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    QScrollBar *down = w.centred->Vertical();
    QCOMPARE(down->value(), 0);
    // One notch down over the panel, where no box takes the wheel.
    const QPoint at = w.panel->mapTo(w.window.get(), QPoint(200, 100));
    QWheelEvent notch(at, w.window->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.window.get(), &notch);
    QVERIFY(down->value() > 0);
    QCOMPARE(w.panel->y(), -down->value());
}

// A window that sizes its panel after making it (the export windows).
void TestCentredPanel::panelGivenItsSizeLater()
{
    PanelWindow w;
    w.window->resize(500, 400);
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    QCOMPARE(w.panel->pos(), QPoint(50, 50));
    w.panel->resize(600, 300);
    QVERIFY(w.Shown(w.centred->Horizontal()));
    QVERIFY(!w.Shown(w.centred->Vertical()));
    w.panel->resize(300, 200);
    QVERIFY(!w.Shown(w.centred->Horizontal()));
    QCOMPARE(w.panel->pos(), QPoint(100, 100));
}

QTEST_MAIN(TestCentredPanel)
#include "tst_centred_panel.moc"
