// The user guide: the pictures of the real windows, filled with the sample,
// and the PDF that carries them beside their steps.
#include "common/TestSupport.h"

#include "GuideBook.h"
#include "GuidePdf.h"
#include "GuideShots.h"

#include "base/AppSettings.h"
#include "base/ProgramFolder.h"
#include "editor/ui/TfrmProprietari.h"
#include "storage/TArchivio.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Whether every pixel of the picture has one colour.
bool SingleColour(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb first = rgb.pixel(0, 0);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (line[x] != first)
                return false;
    }
    return true;
}

// How many pixels of 'part' differ from the picture at 'at'.
int DifferingPixels(const QImage &picture, const QImage &part, QPoint at)
{
    const QImage a = picture.convertToFormat(QImage::Format_RGB32);
    const QImage b = part.convertToFormat(QImage::Format_RGB32);
    int differ = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (!a.rect().contains(at + QPoint(x, y)) || a.pixel(at + QPoint(x, y)) != b.pixel(x, y))
                ++differ;
    return differ;
}

// What the test saw of each window while its picture was taken.
struct Seen {
    QRect area;                        // the part of the window shown, in points
    QStringList editorBoxes;           // the editor: its 45 boxes
    QStringList archiveRecord;         // the editor: record 1 as the archive holds it
    int boxDiffer = -1;                // the editor: pixels of its owner box unlike the picture
    QSize boxPicture;                  // ... and the box's own picture size
    int rows = -1;                     // a window's table or list: its rows
    QStringList firstRow;              // the cells of its first row
};

} // namespace

class TestGuide : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void everyPictureTaken();
    void picturesAtTheRatio();
    void pictureShowsTheSample_data();
    void pictureShowsTheSample();
    void editorPictureShowsTheRecord();

    void sectionsInTheText_data();
    void sectionsInTheText();
    void picturesInThePdf();
    void picturesOnTheirPages();
    void textBesidePicturesNotOver();
    void missingPictureRefused();
    void unwritableFolderTold();

private:
    QMap<QString, QImage> m_pictures;
    QMap<QString, Seen> m_seen;
    QTemporaryDir m_dir;
    QString m_pdf;
    GuidePdf::Result m_result;
};

void TestGuide::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    m_pictures = GuideShots::Take(error, [this](const QString &key, QWidget *window, const QRect &area,
                                                        const QImage &picture) {
        Seen seen;
        seen.area = area;
        if (auto *editor = qobject_cast<TfrmProprietari *>(window)) {
            seen.editorBoxes = editor->BoxTexts();
            TArchivio archivio;
            archivio.Apri(editor->lblFile, TArchivio::Modo::Lettura);
            TScheda record;
            int numero = 0;
            if (archivio.Leggi(record, numero))
                for (int i = 0; i < TScheda::EditableCount; ++i)
                    seen.archiveRecord << record.Get(i);
            archivio.Chiudi();
            // The owner's box as the box itself draws it, against the
            // picture at the box's place.
            QLineEdit *box = editor->Box(TScheda::Condomino);
            const QImage boxPicture = box->grab().toImage();
            seen.boxPicture = boxPicture.size();
            const QPoint at = (box->mapTo(window, QPoint(0, 0)) - area.topLeft()) * GuideShots::Ratio;
            seen.boxDiffer = DifferingPixels(picture, boxPicture, at);
        }
        const QList<QTableWidget *> tables = window->findChildren<QTableWidget *>(QStringLiteral("grdRisultati"));
        if (!tables.isEmpty() && tables.first()->isVisible()) {
            QTableWidget *table = tables.first();
            seen.rows = table->rowCount();
            for (int column = 0; seen.rows > 0 && column < table->columnCount(); ++column)
                seen.firstRow << (table->item(0, column) ? table->item(0, column)->text() : QString());
        }
        const QList<QTableView *> grids = window->findChildren<QTableView *>(QStringLiteral("grdRecords"));
        if (!grids.isEmpty() && grids.first()->model()) {
            const QAbstractItemModel *model = grids.first()->model();
            seen.rows = model->rowCount();
            for (int column = 0; seen.rows > 0 && column < model->columnCount(); ++column)
                seen.firstRow << model->index(0, column).data().toString();
        }
        for (QWidget *list : window->findChildren<QWidget *>(QStringLiteral("lstRecords")))
            if (list->isVisible())
                if (auto *view = qobject_cast<QAbstractItemView *>(list); view && view->model())
                    seen.rows = view->model()->rowCount();
        m_seen.insert(key, seen);
    });
    QVERIFY2(!m_pictures.isEmpty(), qPrintable(error));
    m_pdf = m_dir.filePath(QStringLiteral("Guida.pdf"));
    QVERIFY2(GuidePdf::Write(m_pdf, GuideBook::Sections(), m_pictures, GuideShots::Ratio, m_result, error),
             qPrintable(error));
}

// Each picture a section names is taken, and shows something: a window that
// was never drawn grabs as one flat colour.
void TestGuide::everyPictureTaken()
{
    const QStringList keys = GuideBook::ShotKeys(GuideBook::Sections());
    QVERIFY(keys.size() >= 15);
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    for (const QString &key : keys) {
        QVERIFY2(m_pictures.contains(key), qPrintable(key));
        const QImage &picture = m_pictures[key];
        QVERIFY2(picture.width() >= 300 && picture.height() >= 200, qPrintable(key));
        QVERIFY2(!SingleColour(picture), qPrintable(key));
    }
}

// Sharp in print: every picture has twice the pixels of its window.
void TestGuide::picturesAtTheRatio()
{
    for (auto it = m_seen.cbegin(); it != m_seen.cend(); ++it) {
        QVERIFY2(m_pictures.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(m_pictures[it.key()].size(), it->area.size() * GuideShots::Ratio);
    }
}

// The windows were filled from the sample before they were grabbed: the
// deleted record in the tools, the CSV rows read for import, the history,
// the lists and grids of the sample condominium.
void TestGuide::pictureShowsTheSample_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("rows");     // -1: any number
    QTest::addColumn<int>("column");   // of the first row
    QTest::addColumn<QString>("text"); // its text there
    QTest::newRow("deleted records") << "strumenti-eliminate" << 1 << 1 << "Galli Pietro";
    QTest::newRow("import") << "strumenti-importa" << 3 << 1 << "Donati Elisa";
    QTest::newRow("record list") << "elenco" << 5 << -1 << "";
    QTest::newRow("search results") << "trova-risultati" << 4 << -1 << "";
    QTest::newRow("owners export") << "esporta-anagrafica" << 5 << 1 << "Bellini Marta";
    QTest::newRow("registry export") << "esporta-registro" << 5 << 1 << "Bellini Marta";
    // Newest first: the deletion three days ago, on top of the record's
    // first entry two months ago.
    QTest::newRow("archive history") << "storico-archivio" << -1 << 3 << "eliminata";
}

void TestGuide::pictureShowsTheSample()
{
    QFETCH(QString, key);
    QFETCH(int, rows);
    QFETCH(int, column);
    QFETCH(QString, text);
    QVERIFY(m_seen.contains(key));
    const Seen &seen = m_seen[key];
    if (rows >= 0)
        QCOMPARE(seen.rows, rows);
    else
        QVERIFY(seen.rows > 1);
    if (column >= 0)
        QCOMPARE(seen.firstRow.value(column), text);
}

// The editor's picture is of the first record, loaded: its boxes hold the
// archive's texts, and the owner's box is in the picture as drawn.
void TestGuide::editorPictureShowsTheRecord()
{
    QVERIFY(m_seen.contains(QStringLiteral("editor")));
    const Seen &seen = m_seen[QStringLiteral("editor")];
    QCOMPARE(seen.archiveRecord.size(), TScheda::EditableCount);
    QVERIFY(!seen.archiveRecord.at(TScheda::Condomino).isEmpty());
    QVERIFY(!seen.archiveRecord.at(TScheda::CodFisc).isEmpty());
    QCOMPARE(seen.editorBoxes, seen.archiveRecord);
    QVERIFY(seen.boxPicture.width() > 50);
    QCOMPARE(seen.boxDiffer, 0);
}

void TestGuide::sectionsInTheText_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("login") << "Accesso al programma";
    QTest::newRow("start") << "La schermata iniziale";
    QTest::newRow("new archive") << "Creare l'archivio di un condominio";
    QTest::newRow("chooser") << "Aprire un archivio";
    QTest::newRow("editor") << "La scheda del proprietario";
    QTest::newRow("list and search") << "Elenco delle schede e ricerca";
    QTest::newRow("checks") << "Controllo di codice fiscale, partita IVA e IBAN";
    QTest::newRow("delete and restore") << "Eliminare e ripristinare una scheda";
    QTest::newRow("tools") << "Strumenti archivio";
    QTest::newRow("exports") << "Esportazione archivio proprietari e immobili in Excel";
    QTest::newRow("copies") << "Copie di sicurezza";
    QTest::newRow("history") << "Storico delle modifiche";
    QTest::newRow("password") << "Cambiare la password";
}

// The text of the PDF, as a reader extracts it, holds each section's title,
// and every section of the book is among those looked for.
void TestGuide::sectionsInTheText()
{
    QFETCH(QString, title);
    QByteArray read;
    QVERIFY(PdfToText(m_pdf, {}, &read));
    // The ligatures of the page (the "fi" of "fiscale" drawn as one glyph)
    // read as their letters.
    const QString text = QString::fromUtf8(read).normalized(QString::NormalizationForm_KC).simplified();
    QVERIFY2(text.contains(title), qPrintable(title));
    bool inBook = false;
    for (const GuideBook::Section &section : GuideBook::Sections())
        inBook = inBook || section.title == title;
    QVERIFY(inBook);
    QVERIFY(text.contains(QStringLiteral("password ") + AppSettings::InitialPassword()));
}

// Every picture is in the PDF once, with all its pixels (sharp in print), and
// the file stays small.
void TestGuide::picturesInThePdf()
{
    QVERIFY(QFileInfo(m_pdf).size() < 4 * 1024 * 1024);
    const QString out = m_dir.filePath(QStringLiteral("immagini"));
    QVERIFY(QDir().mkpath(out));
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-png"), m_pdf, out + QStringLiteral("/img")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    // Pixel for pixel, as the windows were grabbed.
    const QStringList files = QDir(out).entryList({QStringLiteral("img-*.png")}, QDir::Files, QDir::Name);
    const QStringList keys = GuideBook::ShotKeys(GuideBook::Sections());
    QCOMPARE(files.size(), keys.size());
    for (int i = 0; i < files.size(); ++i) {
        const QImage image(out + QLatin1Char('/') + files[i]);
        QCOMPARE(image.size(), m_pictures[keys[i]].size());
        QVERIFY2(!SingleColour(image), qPrintable(keys[i]));
        QCOMPARE(DifferingPixels(image, m_pictures[keys[i]], QPoint(0, 0)), 0);
    }
}

// Each picture lies whole within the page's body, in the order of the book,
// and no two overlap.
void TestGuide::picturesOnTheirPages()
{
    const QStringList keys = GuideBook::ShotKeys(GuideBook::Sections());
    QCOMPARE(m_result.pictures.size(), keys.size());
    const QRectF body = GuidePdf::Body().adjusted(-0.01, -0.01, 0.01, 0.01);
    int lastPage = 1;
    for (int i = 0; i < m_result.pictures.size(); ++i) {
        const GuidePdf::Placed &placed = m_result.pictures[i];
        QCOMPARE(placed.shot, keys[i]);
        QVERIFY2(body.contains(placed.rect), qPrintable(placed.shot));
        QVERIFY(placed.page >= lastPage && placed.page <= m_result.pages);
        lastPage = placed.page;
        for (int j = 0; j < i; ++j)
            if (m_result.pictures[j].page == placed.page)
                QVERIFY2(!m_result.pictures[j].rect.intersects(placed.rect), qPrintable(placed.shot));
    }
    QByteArray read;
    QVERIFY(PdfToText(m_pdf, {}, &read));
    QCOMPARE(read.count('\f'), m_result.pages);
}

// No word of the text is drawn over a picture, and every word lies within
// the page's body (the page number below it).
void TestGuide::textBesidePicturesNotOver()
{
    QByteArray read;
    QVERIFY(PdfToText(m_pdf, {QStringLiteral("-bbox")}, &read));
    const QString html = QString::fromUtf8(read);
    const QStringList pages = html.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1);
    QCOMPARE(pages.size(), m_result.pages);
    const qreal pt = 72 / 25.4; // points in a millimetre
    const QRectF body = GuidePdf::Body();
    // Half a point of rounding at the edges.
    const QRectF page =
        QRectF(body.left() * pt, body.top() * pt, body.width() * pt, (body.height() + 8) * pt).adjusted(-0.5, -0.5, 0.5, 0.5);
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)<"));
    int words = 0;
    for (int n = 0; n < pages.size(); ++n) {
        QList<QRectF> pictures;
        for (const GuidePdf::Placed &placed : m_result.pictures)
            if (placed.page == n + 1)
                pictures << QRectF(placed.rect.topLeft() * pt, placed.rect.size() * pt);
        for (auto it = word.globalMatch(pages[n]); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
            ++words;
            QVERIFY2(page.contains(box), qPrintable(QStringLiteral("pagina %1: %2").arg(n + 1).arg(m.captured(5))));
            for (const QRectF &picture : pictures)
                QVERIFY2(!picture.adjusted(0.5, 0.5, -0.5, -0.5).intersects(box),
                         qPrintable(QStringLiteral("pagina %1: %2").arg(n + 1).arg(m.captured(5))));
        }
    }
    QVERIFY(words > 1000);
}

// A guide that cannot be made whole leaves the previous one as it was.
void TestGuide::missingPictureRefused()
{
    QMap<QString, QImage> pictures = m_pictures;
    pictures.remove(QStringLiteral("copia"));
    const QString pdf = m_dir.filePath(QStringLiteral("vecchia.pdf"));
    {
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("vecchia guida");
    }
    GuidePdf::Result result;
    QString error;
    QVERIFY(!GuidePdf::Write(pdf, GuideBook::Sections(), pictures, GuideShots::Ratio, result, error));
    QVERIFY(error.contains(QStringLiteral("\"copia\"")));
    QCOMPARE(ReadAll(pdf), QByteArray("vecchia guida"));
}

void TestGuide::unwritableFolderTold()
{
    const QString pdf = m_dir.filePath(QStringLiteral("non esiste/Guida.pdf"));
    GuidePdf::Result result;
    QString error;
    QVERIFY(!GuidePdf::Write(pdf, GuideBook::Sections(), m_pictures, GuideShots::Ratio, result, error));
    QVERIFY2(error.startsWith(pdf + QStringLiteral(": ")), qPrintable(error));
    QVERIFY(error.size() > pdf.size() + 2);
    QVERIFY(!QFileInfo::exists(pdf));
}

int main(int argc, char *argv[])
{
    // The pictures are taken on the screen the guide maker uses.
    QTemporaryDir screen;
    GuideShots::UsePictureScreen(screen.filePath(QStringLiteral("schermo.json")));
    QApplication app(argc, argv);
    TestGuide test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_guide.moc"
