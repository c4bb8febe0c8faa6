// Start-up order, the start window and the hand-over between windows.
#include "common/TestSupport.h"

#include "base/AppSettings.h"
#include "base/TMisc.h"
#include "widgets/Modal.h"
#include "widgets/PictureButton.h"
#include "app/ui/TfrmAvvio.h"
#include "app/ui/TfrmInfo.h"
#include "app/ui/TfrmSplash.h"
#include "widgets/WindowFlow.h"
#include "app/ui/WindowRegistry.h"
#include "archives/ui/TfrmApriArchivio.h"
#include "output/ListReport.h"
#include "output/RecordFormReport.h"
#include "archives/ui/TfrmApriRegistro.h"
#include "archives/ui/TfrmCreaArchivio.h"

#include <QtTest>

// The windows are created once and shared by all tests, while init() and cleanup() give each test,
// and each data row, a new environment with the start window showing. A test must therefore not
// count on windows being new, only on their being hidden before frmAvvio is shown.
class TestAvvio : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void windowsCreatedInOrder();
    void formatsFixedFromStartUp();
    void tileAndCaptionButtonOpenTheSameWindow_data();
    void tileAndCaptionButtonOpenTheSameWindow();
    void closingWorkingWindowReturnsToStart_data();
    void closingWorkingWindowReturnsToStart();
    void perUseWindowsAreNewEachTime_data();
    void perUseWindowsAreNewEachTime();
    void webStripOpensTheSite();
    void closingStartWindowEndsProgram();
    void exitIconEndsProgram();
    void hidingWindowsDoesNotEndProgram();
    void captionButtonsShareOneFontSize();
    void splashPictureIsLegible();

private:
    // Made in init() and deleted in cleanup(), so it is valid only while a test runs.
    TestEnvironment *m_env = nullptr;
};

void TestAvvio::initTestCase()
{
    // Must come before CreateAll(): set later, it would overwrite the formats that start-up has
    // fixed, and formatsFixedFromStartUp() would see English ones.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    WindowRegistry::CreateAll();
}

void TestAvvio::cleanupTestCase() { WindowRegistry::DestroyAll(); }

void TestAvvio::init()
{
    m_env = new TestEnvironment;
    frmAvvio->show();
}

void TestAvvio::cleanup()
{
    // Hidden, not closed, because closing the start window counts as a request to end the program.
    // Without this, a window left open would spoil the next test's count of visible windows.
    for (QWidget *w : QApplication::topLevelWidgets())
        w->hide();
    delete m_env;
}

void TestAvvio::windowsCreatedInOrder()
{
    // The complete list is compared, so a window added to the registry needs its name here, at its
    // place in the order.
    const QStringList expected = {
        "TfrmPassword", "TfrmAvvio", "TfrmCambiaPassword", "TfrmCodFisc", "TfrmGuida",
        "TfrmIban", "TfrmInfo", "TfrmPartitaIva", "TfrmSplash", "TfrmCreaArchivio",
        "TfrmApriArchivio", "TfrmProprietari", "TfrmAllegaCartella", "TfrmApriCondomino",
        "TfrmTrovaCondomini", "TfrmStampaAnagrafica", "TfrmExpAnagrafica", "TfrmApriRegistro",
        "TfrmExpRegistro"};
    QCOMPARE(WindowRegistry::CreationOrder(), expected);
}

void TestAvvio::formatsFixedFromStartUp()
{
    // The locale was English before the windows were created.
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    // The dates the program shows are the printed reports' footers: day,
    // month, four-digit year, not the English month-first order in force
    // before start-up.
    const QDate date(2026, 3, 7);
    // Day and month differ, so the order shows: month first would give 03/07/2026.
    QCOMPARE(ListReport::Footer(date), QStringLiteral("Stampa eseguita in data 07/03/2026"));
    // Only the beginning is compared; how the time is written after it is left open.
    QVERIFY(RecordFormReport::Footer(QDateTime(date, QTime(9, 5)))
                .startsWith(QStringLiteral("Stampa eseguita in data 07/03/2026 alle ore ")));
    QCOMPARE(QLocale().toString(1.5, 'f', 1), QStringLiteral("1,5"));
}

// Each target appears twice, once for the tile and once for the button beside it. The names are
// the controls' object names and the windows' class names.
void TestAvvio::tileAndCaptionButtonOpenTheSameWindow_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("target");
    QTest::newRow("new archive tile") << "imgCondominio" << "TfrmCreaArchivio";
    QTest::newRow("new archive button") << "btnCondominio" << "TfrmCreaArchivio";
    QTest::newRow("owners tile") << "imgProprietari" << "TfrmApriArchivio";
    QTest::newRow("owners button") << "btnProprietari" << "TfrmApriArchivio";
    QTest::newRow("registry tile") << "imgRegistro" << "TfrmApriRegistro";
    QTest::newRow("registry button") << "btnRegistro" << "TfrmApriRegistro";
}

void TestAvvio::tileAndCaptionButtonOpenTheSameWindow()
{
    QFETCH(QString, control);
    QFETCH(QString, target);
    auto *picture = frmAvvio->findChild<PictureButton *>(control);
    QVERIFY(picture);
    QCOMPARE(picture->cursor().shape(), Qt::PointingHandCursor);
    // Exactly one switched window is visible after the hand-over, and it is
    // shown before the start window is hidden.
    QWidget *targetWindow = nullptr;
    // The target is looked up by class name before the click, which works because the working
    // windows exist, hidden, from start-up.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (QString::fromLatin1(w->metaObject()->className()) == target)
            targetWindow = w;
    QVERIFY(targetWindow);
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(targetWindow->isVisible());
    QVERIFY(!frmAvvio->isVisible());
    // Counts all top-level windows, so a third one left open is noticed as well as a missing
    // hand-over.
    int visible = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        visible += w->isVisible() ? 1 : 0;
    QCOMPARE(visible, 1);
}

void TestAvvio::closingWorkingWindowReturnsToStart_data()
{
    QTest::addColumn<QString>("tile");
    QTest::newRow("new archive") << "imgCondominio";
    QTest::newRow("owners") << "imgProprietari";
    QTest::newRow("registry") << "imgRegistro";
}

void TestAvvio::closingWorkingWindowReturnsToStart()
{
    QFETCH(QString, tile);
    frmAvvio->findChild<PictureButton *>(tile)->click();
    QWidget *open = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            open = w;
    // Without a hand-over the search would find the start window itself, and closing that would
    // test something else.
    QVERIFY(open && open != frmAvvio);
    open->close();
    QVERIFY(frmAvvio->isVisible());
    QVERIFY(!open->isVisible());
    // Compared with 0 and not with a count taken beforehand, so no end request may be on the count
    // when this test begins.
    QCOMPARE(WindowFlow::EndRequests(), 0);
}

void TestAvvio::perUseWindowsAreNewEachTime_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("window");
    QTest::newRow("information") << "imgInfo" << "TfrmInfo";
    QTest::newRow("splash") << "imgCopyright" << "TfrmSplash";
    QTest::newRow("help") << "imgGuida" << "TfrmGuida";
}

void TestAvvio::perUseWindowsAreNewEachTime()
{
    QFETCH(QString, icon);
    QFETCH(QString, window);
    // A QPointer turns null when its dialog is deleted, so the list can tell afterwards whether
    // the windows are gone.
    QList<QPointer<QDialog>> shown;
    // The hook stands in for the modal showing, so nothing waits for a user; it receives the
    // dialog and returns its result.
    Modal::SetHookForTesting([&](QDialog *d) {
        shown.append(d);
        return 0;
    });
    auto *picture = frmAvvio->findChild<PictureButton *>(icon);
    picture->click();
    picture->click();
    QCOMPARE(shown.size(), 2);
    for (const auto &d : shown)
        QVERIFY(d.isNull()); // destroyed when the modal showing ended
    QVERIFY(frmAvvio->isVisible());
    // Each showing had its own window of the right class, owned by the start window.
    QStringList classes;
    QList<QWidget *> owners;
    // Class and owner are read inside the hook, while the dialog is alive; once click() returns it
    // has been destroyed.
    Modal::SetHookForTesting([&](QDialog *d) -> int {
        classes << QString::fromLatin1(d->metaObject()->className());
        owners << d->parentWidget();
        return 0;
    });
    picture->click();
    QCOMPARE(classes, QStringList{window});
    QCOMPARE(owners, QList<QWidget *>{frmAvvio});
}

void TestAvvio::webStripOpensTheSite()
{
    frmAvvio->imgSito->click();
    // One click must ask for exactly one address; the environment records it in opened.
    QCOMPARE(m_env->opened, QStringList{AppSettings::WebSite()});
    QVERIFY(frmAvvio->isVisible());
}

void TestAvvio::closingStartWindowEndsProgram()
{
    const int before = WindowFlow::EndRequests();
    // The count runs on across requests, so the difference is what matters: one close, one
    // request.
    frmAvvio->close();
    QCOMPARE(WindowFlow::EndRequests(), before + 1);
}

void TestAvvio::exitIconEndsProgram()
{
    const int before = WindowFlow::EndRequests();
    QTest::mouseClick(frmAvvio->imgEsci, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(WindowFlow::EndRequests(), before + 1);
}

void TestAvvio::hidingWindowsDoesNotEndProgram()
{
    const int before = WindowFlow::EndRequests();
    frmAvvio->imgCondominio->click();
    // Brings the start window back beside the working one, so that hiding takes the last visible
    // windows away. No window is closed, and hiding alone must not end the program.
    frmAvvio->show();
    for (QWidget *w : QApplication::topLevelWidgets())
        w->hide();
    QCOMPARE(WindowFlow::EndRequests(), before);
}

namespace {
// The rows holding the white caption text of a picture button.
QPair<int, int> WhiteRows(const QPixmap &pm)
{
    const QImage img = pm.toImage();
    int top = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Near white and fully opaque: each channel above 235, which leaves out
            // half-transparent pixels at the edges of letters.
            if (c.alpha() == 255 && c.red() > 235 && c.green() > 235 && c.blue() > 235) {
                // The first matching row fixes top and each later one moves bottom. White in rows
                // 12 to 20 gives {12, 20}; no white at all gives {-1, -1}.
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    return {top, bottom};
}

QPair<int, int> LightnessRange(const QImage &img, const QRect &r)
{
    // Starting from the wrong ends lets the first pixel set both values. One even colour gives two
    // equal numbers, a difference of 0.
    int lo = 255, hi = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const int l = img.pixelColor(x, y).lightness();
            lo = qMin(lo, l);
            hi = qMax(hi, l);
        }
    return {lo, hi};
}
} // namespace

void TestAvvio::captionButtonsShareOneFontSize()
{
    // All capitals: the same font gives the same text height.
    const auto rows = WhiteRows(frmAvvio->btnCondominio->pixmap());
    // Also excludes the {-1, -1} of a caption that was not found; otherwise three buttons without
    // text would pass as equal.
    QVERIFY(rows.first > 0 && rows.second > rows.first);
    QCOMPARE(WhiteRows(frmAvvio->btnProprietari->pixmap()), rows);
    QCOMPARE(WhiteRows(frmAvvio->btnRegistro->pixmap()), rows);
}

// The splash window's two pictures where they belong, drawn (not a blank or
// a blot of one colour: dark and light parts), and not the same picture.
void TestAvvio::splashPictureIsLegible()
{
    TfrmSplash splash;
    QCOMPARE(splash.imgLogo->geometry(), QRect(8, 8, 625, 380));
    QCOMPARE(splash.imgWeb->geometry(), QRect(8, 400, 39, 36));
    const QImage logo = splash.imgLogo->pixmap().toImage();
    const QImage web = splash.imgWeb->pixmap().toImage();
    // The pictures have the very size of their places, so they are shown without scaling.
    QCOMPARE(logo.size(), QSize(625, 380));
    QCOMPARE(web.size(), QSize(39, 36));
    const auto range = LightnessRange(logo, logo.rect());
    // A blank or evenly coloured picture has a difference near 0; more than 100 of the possible
    // 255 needs both dark and light parts.
    QVERIFY2(range.second - range.first > 100, qPrintable(QStringLiteral("%1..%2").arg(range.first).arg(range.second)));
    // The icon: a drawn shape on a clear ground, neither empty nor a block.
    int drawn = 0, opaque = 0;
    for (int y = 0; y < web.height(); ++y)
        for (int x = 0; x < web.width(); ++x) {
            const int alpha = web.pixelColor(x, y).alpha();
            drawn += alpha > 0;
            opaque += alpha == 255;
        }
    // The icon has 39 x 36 = 1404 pixels, and a tenth is 140 in whole numbers, so at least 141
    // must be more than fully clear.
    QVERIFY2(drawn > web.width() * web.height() / 10, qPrintable(QString::number(drawn)));
    // At least one pixel is solid and at least one is fully clear.
    QVERIFY(opaque > 0 && drawn < web.width() * web.height());
    // Scaled to the icon's size first, since images of different sizes are unequal whatever they
    // show.
    QVERIFY(logo.scaled(web.size()) != web);
}

QTEST_MAIN(TestAvvio)
#include "tst_avvio.moc"
