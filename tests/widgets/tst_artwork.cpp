// The pictures: text sizes (the largest font that fits, found without trying
// every size) and pictures drawn only once they are needed.
#include "widgets/Artwork.h"
#include "widgets/LaterPicture.h"
#include "widgets/PictureButton.h"

#include <QLabel>

#include <QFont>
#include <QFontMetrics>
#include <QtTest>

namespace {
// The plain search from the top, one size at a time.
int ScanFromTheTop(const QString &text, int pixels, int width, bool bold)
{
    const auto advance = [&](int size) {
        QFont f(QStringLiteral("Verdana"));
        f.setStyleHint(QFont::SansSerif);
        f.setPixelSize(qMax(6, size));
        f.setBold(bold);
        return QFontMetrics(f).horizontalAdvance(text);
    };
    while (pixels > 6 && advance(pixels) > width)
        --pixels;
    return qMax(6, pixels);
}
} // namespace

class TestArtwork : public QObject
{
    Q_OBJECT
private slots:
    void fittingPixelsIsTheLargestThatFits_data();
    void fittingPixelsIsTheLargestThatFits();
    void labelPictureDrawnOnceWhenShown();
    void buttonPictureDrawnOnceWhenNeeded();
};

void TestArtwork::fittingPixelsIsTheLargestThatFits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("width");
    const QString title = QStringLiteral("Anagrafe condominiale: archivio dei proprietari e degli immobili");
    const QString caption = QStringLiteral("Schede di proprietari e immobili");
    QTest::newRow("fits at full size") << QStringLiteral("Vellora 3.0") << 30 << 800;
    QTest::newRow("long title in a strip") << title << 15 << 953;
    QTest::newRow("long title, half the room") << title << 40 << 420;
    QTest::newRow("caption on a button") << caption << 29 << 294;
    QTest::newRow("caption, just too wide") << caption << 20 << 200;
    QTest::newRow("nothing fits: the smallest") << title << 30 << 20;
    QTest::newRow("already the smallest") << caption << 6 << 10;
    QTest::newRow("below the smallest") << caption << 3 << 1000;
    QTest::newRow("accents and symbols") << QString::fromUtf8("Città, proprietà e € di più") << 48 << 150;
}

void TestArtwork::fittingPixelsIsTheLargestThatFits()
{
    QFETCH(QString, text);
    QFETCH(int, pixels);
    QFETCH(int, width);
    for (const bool bold : {true, false}) {
        const int expected = ScanFromTheTop(text, pixels, width, bold);
        QCOMPARE(Artwork::FittingPixels(text, pixels, width, bold), expected);
    }
}

void TestArtwork::labelPictureDrawnOnceWhenShown()
{
    QWidget window;
    auto *label = new QLabel(&window);
    int drawn = 0;
    SetPictureWhenShown(label, [&drawn] {
        ++drawn;
        return Artwork::Icon({30, 20}, Artwork::Symbol::Info);
    });
    QCOMPARE(drawn, 0);
    QVERIFY(label->pixmap().isNull());
    window.show();
    QCOMPARE(drawn, 1);
    QCOMPARE(label->pixmap().size(), QSize(30, 20));
    window.hide();
    window.show();
    label->repaint();
    QCOMPARE(drawn, 1);

    // A second picture given before showing replaces the first one.
    QWidget other;
    auto *second = new QLabel(&other);
    int first = 0;
    SetPictureWhenShown(second, [&first] {
        ++first;
        return QPixmap(5, 5);
    });
    SetPictureWhenShown(second, [] { return QPixmap(7, 7); });
    other.show();
    QCOMPARE(first, 0);
    QCOMPARE(second->pixmap().size(), QSize(7, 7));
}

void TestArtwork::buttonPictureDrawnOnceWhenNeeded()
{
    PictureButton button;
    button.resize(40, 40);
    int drawn = 0;
    button.setPixmapLater([&drawn] {
        ++drawn;
        return QPixmap(40, 40);
    });
    QCOMPARE(drawn, 0);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    button.repaint();
    QCOMPARE(drawn, 1);
    QCOMPARE(button.pixmap().size(), QSize(40, 40));
    QCOMPARE(drawn, 1);

    // Asked for before any painting: drawn then. A picture set directly
    // drops a pending one.
    PictureButton hidden;
    hidden.setPixmapLater([] { return QPixmap(9, 9); });
    QCOMPARE(hidden.pixmap().size(), QSize(9, 9));
    bool called = false;
    hidden.setPixmapLater([&called] {
        called = true;
        return QPixmap(1, 1);
    });
    hidden.setPixmap(QPixmap(3, 3));
    QCOMPARE(hidden.pixmap().size(), QSize(3, 3));
    QVERIFY(!called);
}

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
