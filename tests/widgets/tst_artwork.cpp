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
    // The size is tested before the width, so the search ends at 6 even when the text is still too
    // wide there. A start below 6 skips the loop and is raised to 6 by the return.
    while (pixels > 6 && advance(pixels) > width)
        --pixels;
    return qMax(6, pixels);
}

// Uses the same family and style hint as the search above, so that a size found by fitting can be
// turned into a font that draws the same pixels. The size is not clamped here, so callers must
// pass one above zero.
QFont Sans(int pixels, bool bold)
{
    QFont f(QStringLiteral("Verdana"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The width of what is drawn in a band of rows of a picture.
int InkWidth(const QImage &image, int top, int bottom)
{
    // The start values lie outside the image on opposite sides, so the first pixel found sets
    // both, and a band without ink leaves right below left.
    int left = image.width(), right = -1;
    // The row bottom itself is not read, so one band can end where the next begins.
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
    // Both edge columns count: ink from column 3 to column 10 is 8 wide. An empty band gives 0.
    return right < left ? 0 : right - left + 1;
}
} // namespace

// The first two tests run over rows from their _data slots; the last two count how often a drawing
// callback runs.
class TestArtwork : public QObject
{
    Q_OBJECT
private slots:
    void fittingPixelsIsTheLargestThatFits_data();
    void fittingPixelsIsTheLargestThatFits();
    void bannerInTheWindowsFonts_data();
    void bannerInTheWindowsFonts();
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
    // Even 6 pixels are too wide for 20, and 6 is still the answer: the smallest size is a floor,
    // not a promise that the text fits.
    QTest::newRow("nothing fits: the smallest") << title << 30 << 20;
    QTest::newRow("already the smallest") << caption << 6 << 10;
    // There is plenty of room, but a start of 3 is raised to 6.
    QTest::newRow("below the smallest") << caption << 3 << 1000;
    QTest::newRow("accents and symbols") << QString::fromUtf8("Città, proprietà e € di più") << 48 << 150;
}

void TestArtwork::fittingPixelsIsTheLargestThatFits()
{
    QFETCH(QString, text);
    QFETCH(int, pixels);
    QFETCH(int, width);
    // Bold text is usually wider, so the two weights can end at different sizes. The expected size
    // is measured on the spot, because it depends on the fonts of the system.
    for (const bool bold : {true, false}) {
        const int expected = ScanFromTheTop(text, pixels, width, bold);
        QCOMPARE(Artwork::FittingPixels(text, pixels, width, bold), expected);
    }
}

// A banner of 400 x 80 with two lines: the title has 36 rows (fonts up to
// 25 pixels), each line 22 (up to 15 pixels), and 392 pixels of width.
void TestArtwork::bannerInTheWindowsFonts_data()
{
    const QString title = QStringLiteral("Password");
    const QString line = QStringLiteral("L'accesso a Vellora 3.0 è protetto da una password.");
    // The sizes are worked out at run time with the limits given above, so the first row matches
    // the banner's own choice on whatever font the system supplies.
    const QFont fittingTitle = Sans(Artwork::FittingPixels(title, 25, 392, true), true);
    const QFont fittingLine = Sans(Artwork::FittingPixels(line, 15, 392, false), false);
    QTest::addColumn<QFont>("titleFont");
    QTest::addColumn<QFont>("lineFont");
    QTest::addColumn<bool>("asTheFitting"); // drawn as the banner without fonts
    QTest::newRow("the fonts the banner would choose") << fittingTitle << fittingLine << true;
    // 40 pixels exceed the 25 that the title band allows, so the banner must fall back to its own
    // fitting and give the same picture as without fonts.
    QTest::newRow("a title font too tall for its band") << Sans(40, true) << fittingLine << true;
    QTest::newRow("a line too wide in its font") << fittingTitle << Sans(15, true) << true;
    // Smaller than the banner's own choice, whatever the fonts of the system.
    QTest::newRow("smaller fonts that fit") << Sans(fittingTitle.pixelSize() - 4, true)
                                            << Sans(qMax(6, fittingLine.pixelSize() - 3), false) << false;
}

void TestArtwork::bannerInTheWindowsFonts()
{
    QFETCH(QFont, titleFont);
    QFETCH(QFont, lineFont);
    QFETCH(bool, asTheFitting);
    const QString title = QStringLiteral("Password");
    const QStringList lines = {QStringLiteral("L'accesso a Vellora 3.0 è protetto da una password."),
                               QStringLiteral("Digitala per consultare gli archivi.")};
    const QImage plain = Artwork::Banner({400, 80}, title, lines).toImage();
    const QImage given = Artwork::Banner({400, 80}, title, lines, titleFont, lineFont).toImage();
    QCOMPARE(given.size(), plain.size());
    // Compares the pictures pixel by pixel; the row with smaller fonts expects them to differ.
    QCOMPARE(given == plain, asTheFitting);
    const qreal ratio = given.devicePixelRatio();
    // The image is measured in device pixels while the 36 rows of the title band are logical ones:
    // at a ratio of 2 the band ends at row 72 of 160.
    const int titleBottom = int(36 * ratio), bottom = given.height();
    const int titleInk = InkWidth(given, 0, titleBottom), plainTitleInk = InkWidth(plain, 0, titleBottom);
    const int linesInk = InkWidth(given, titleBottom, bottom), plainLinesInk = InkWidth(plain, titleBottom, bottom);
    // Two blank pictures would be equal as well, so ink is required in both bands.
    QVERIFY(titleInk > 0 && linesInk > 0);
    // Comparing with a QByteArray compares the text of the tag; two plain char pointers would
    // compare addresses.
    if (QTest::currentDataTag() == QByteArray("smaller fonts that fit")) {
        // Both texts drawn in the smaller fonts given.
        QVERIFY2(titleInk < plainTitleInk, qPrintable(QStringLiteral("%1 / %2").arg(titleInk).arg(plainTitleInk)));
        QVERIFY2(linesInk < plainLinesInk, qPrintable(QStringLiteral("%1 / %2").arg(linesInk).arg(plainLinesInk)));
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
    // Showing the window also shows its child label before show() returns, so the count can be
    // checked at once without waiting.
    window.show();
    QCOMPARE(drawn, 1);
    QCOMPARE(label->pixmap().size(), QSize(30, 20));
    // Neither a second show nor a repaint may run the callback again.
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
    // The first callback must be dropped, not run and overwritten: its counter stays at 0.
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
    // A window that is not yet exposed may not be painted, so the test waits before it forces a
    // repaint.
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    button.repaint();
    // The exposure may have painted the button already; together with the repaint that must still
    // make one drawing.
    QCOMPARE(drawn, 1);
    QCOMPARE(button.pixmap().size(), QSize(40, 40));
    QCOMPARE(drawn, 1);

    // Asked for before any painting: drawn then. A picture set directly
    // drops a pending one.
    PictureButton hidden;
    hidden.setPixmapLater([] { return QPixmap(9, 9); });
    // This button is never shown, so asking for the picture is what runs the callback.
    QCOMPARE(hidden.pixmap().size(), QSize(9, 9));
    bool called = false;
    hidden.setPixmapLater([&called] {
        called = true;
        return QPixmap(1, 1);
    });
    // The order matters: the direct picture comes after the pending one and wins. Reading it back
    // must not run the dropped callback either.
    hidden.setPixmap(QPixmap(3, 3));
    QCOMPARE(hidden.pixmap().size(), QSize(3, 3));
    QVERIFY(!called);
}

// Widgets, fonts and pixmaps need a full QApplication, which this macro creates.
QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
