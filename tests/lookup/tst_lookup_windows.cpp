// The record list window and the search window: filling, finding, the
// search pages, the Enter chains and highlights, and what a double click
// loads into the record editor.
#include "widgets/GradientWidget.h"
#include "widgets/MessageBox.h"
#include "widgets/PrintDialog.h"
#include "common/Fixtures.h"
#include "common/TestSupport.h"
#include "editor/ui/TfrmProprietari.h"
#include "lookup/SummaryLine.h"
#include "lookup/ui/RecordListPage.h"
#include "lookup/ui/LookupDialog.h"
#include "lookup/ui/LookupLook.h"
#include "lookup/ui/RecordListView.h"
#include "lookup/ui/TfrmApriCondomino.h"
#include "lookup/ui/TfrmTrovaCondomini.h"
#include "storage/TextRules.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QtTest>

using FilterMap = QMap<int, QString>; // filter index -> text
Q_DECLARE_METATYPE(FilterMap)

namespace {

QString U(const char *utf8) { return QString::fromUtf8(utf8); }

const QString kEmptyList = QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.");
const QString kAccess = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");

QStringList Owners(const RecordListView *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(TextRules::Trim(list->text(i).left(30)));
    return out;
}

// A user's double click: the first click of the pair (press and release),
// then the double-click event itself (all that QTest::mouseDClick sends to a
// widget).
void DoubleClickAt(RecordListView *list, QPoint at)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void DoubleClickRow(RecordListView *list, int row)
{
    list->scrollToRow(row);
    DoubleClickAt(list, QPoint(40, list->rowRect(row).center().y()));
}

// Archive used by most tests (file order):
// 1 ROSSI MARIO, Via Roma 1   2 BIANCHI ANNA (hidden)   3 verdi luca, note GARAGE
// 4 ROSSI MARIO, Via Roma 3   5 Èrcole Neri             6 zanchi, Milano
QList<TScheda> Standard()
{
    return {MakeScheda({{"Condomino", "ROSSI MARIO"}, {"ViaImmobile", "Via Roma 1"}, {"Citta", "Milano"}}),
            MakeScheda({{"Condomino", "BIANCHI ANNA"}, {"Citta", "Milano"}, {"Visibile", "NO"}}),
            MakeScheda({{"Condomino", "verdi luca"}, {"Note", "box e GARAGE"}, {"Citta", "Roma"}}),
            MakeScheda({{"Condomino", "ROSSI MARIO"}, {"ViaImmobile", "Via Roma 3"}, {"Citta", "Milano"}}),
            MakeScheda({{"Condomino", U("Èrcole Neri")}, {"Citta", "Roma"}}),
            MakeScheda({{"Condomino", "zanchi"}, {"Citta", "Milano"}, {"Visibile", "no"}})};
}

} // namespace

class TestLookupWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listWindowAsCreated();
    void listShowsVisibleRecordsSorted();
    void listOfMissingOrLockedArchive();
    void listAfterAReadFailureSaysSo();
    void stampaPrintsTheListAsShown_data();
    void stampaPrintsTheListAsShown();
    void findWithTrovaButton();
    void findOnEmptyListShowsMessage();
    void enterInFindBoxMovesToTrova_data();
    void enterInFindBoxMovesToTrova();
    void doubleClickLoadsItsOwnRecord_data();
    void doubleClickLoadsItsOwnRecord();
    void doubleClickAfterTheFileChanged_data();
    void doubleClickAfterTheFileChanged();
    void doubleClickWithoutSelectionLoadsNothing();
    void chiudiEmptiesTheList();
    void refillReplacesLinesAndNumbers();
    void linesPaintedAsTheStyleDoes_data();
    void linesPaintedAsTheStyleDoes();

    void searchWindowAsCreated();
    void enterChainAndHighlights();
    void search_data();
    void search();
    void searchFailureStaysOnFilterPage_data();
    void searchFailureStaysOnFilterPage();
    void searchDoubleClickNeedsCallerMark_data();
    void searchDoubleClickNeedsCallerMark();
    void searchCloseHidesNoticeAndEmptiesList();
    void keyboardOnBothWindows_data();
    void keyboardOnBothWindows();

    void picturesDrawnWhenShown_data();
    void picturesDrawnWhenShown();

private:
    QString archive() const { return env->path(QStringLiteral("Condominio Aurora.vlr")); }
    template <typename W> W *showWindow()
    {
        auto *w = new W(ed);
        w->SetEditor(ed);
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            qWarning("window not active");
        return w;
    }

    TestEnvironment *env = nullptr;
    TfrmProprietari *ed = nullptr;
};

void TestLookupWindows::init()
{
    env = new TestEnvironment;
    MessageBox::TakeShown();
    ed = new TfrmProprietari;
    frmProprietari = ed;
    ed->lblFile = QStringLiteral("  ") + archive() + QStringLiteral(" "); // read trimmed
    ed->lblNome->setText(QStringLiteral("Condominio Aurora"));
}

void TestLookupWindows::cleanup()
{
    frmProprietari = nullptr;
    delete ed; // deletes the windows it owns
    ed = nullptr;
    delete env;
    env = nullptr;
}

// ---------------------------------------------------------------------------
// Record list window

void TestLookupWindows::listWindowAsCreated()
{
    WriteArchive(archive(), Standard());
    std::unique_ptr<TfrmApriCondomino> w(showWindow<TfrmApriCondomino>());
    QCOMPARE(w->windowTitle(), QStringLiteral(" Apri scheda condomino"));
    QCOMPARE(w->size(), QSize(862, 560));
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(w->panContainer->geometry(), QRect(14, 15, 833, 529));
    QCOMPARE(w->btnTrova->text(), QStringLiteral("Trova"));
    QCOMPARE(w->btnChiudi->text(), QStringLiteral("Chiudi"));
    QCOMPARE(w->btnStampa->text(), QStringLiteral("Stampa"));
    QCOMPARE(w->btnStampa->geometry(), QRect(675, 488, 150, 30));
    QCOMPARE(w->lblRigo03->text(), QStringLiteral("Fare doppio clic su una voce in elenco per richiamare la scheda"));
    QCOMPARE(w->lstRecords->geometry(), QRect(16, 176, 801, 273));
    QCOMPARE(w->btnTrova->cursor().shape(), Qt::PointingHandCursor);

    // Columns line up: a monospaced face, whatever Courier New maps to.
    QCOMPARE(w->lstRecords->font().family(), QStringLiteral("Courier New"));
    QVERIFY(QFontInfo(w->lstRecords->font()).fixedPitch());
    QCOMPARE(w->lstRecords->palette().color(QPalette::Text), QColor(0xFF000000));
    // Every line is 1600 pixels wide, so the list scrolls sideways.
    QVERIFY(w->lstRecords->count() > 0);
    QCOMPARE(w->lstRecords->rowRect(0).width(), 1600);
    QCOMPARE(w->lstRecords->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(w->lstRecords->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(w->lstRecords->horizontalScrollBar()->maximum() > 0);
    QCOMPARE(QApplication::focusWidget(), w->txtTrova);
}

void TestLookupWindows::listShowsVisibleRecordsSorted()
{
    WriteArchive(archive(), Standard());
    std::unique_ptr<TfrmApriCondomino> w(showWindow<TfrmApriCondomino>());
    QCOMPARE(Owners(w->lstRecords), (QStringList{"ROSSI MARIO", "ROSSI MARIO", "verdi luca", "zanchi", U("Èrcole Neri")}));
    QCOMPARE(w->lstRecords->text(2), SummaryLine(Standard()[2]));
    QCOMPARE(w->lstRecords->currentRow(), -1);
    QVERIFY(w->txtTrova->text().isEmpty());
    QVERIFY(MessageBox::TakeShown().isEmpty());
}

void TestLookupWindows::listOfMissingOrLockedArchive()
{
    {
        std::unique_ptr<TfrmApriCondomino> w(showWindow<TfrmApriCondomino>());
        // Silently empty, the window stays open, and nothing is created.
        QCOMPARE(w->lstRecords->count(), 0);
        QVERIFY(MessageBox::TakeShown().isEmpty());
        QVERIFY(w->isVisible());
        QVERIFY(!QFileInfo::exists(archive()));
    }
    // An archive on read-only media is listed.
    WriteArchive(archive(), Standard());
    QVERIFY(MakeUnwritable(archive()));
    std::unique_ptr<TfrmApriCondomino> w(showWindow<TfrmApriCondomino>());
    MakeWritable(archive());
    QCOMPARE(w->lstRecords->count(), 5);
    QVERIFY(MessageBox::TakeShown().isEmpty());
}

// A read that fails part-way leaves the lines read before it, sorted, and
// the user is told that the list is short of some records, and why.
void TestLookupWindows::listAfterAReadFailureSaysSo()
{
    ArchiveFailingPartWay failing(archive());
    QVERIFY(failing.active());
    std::unique_ptr<TfrmApriCondomino> w(showWindow<TfrmApriCondomino>());
    QVERIFY(failing.fired());
    const QStringList owners = Owners(w->lstRecords);
    const int kept = int(owners.size());
    QVERIFY2(kept > 0 && kept < ArchiveFailingPartWay::Count, qPrintable(QString::number(kept)));
    for (int i = 0; i < kept; ++i)
        QCOMPARE(owners[i], ArchiveFailingPartWay::Owner(kept - i));

    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Error);
    const QStringList paragraphs = shown[0].text.split(QStringLiteral("\r\n\r\n"));
    QCOMPARE(paragraphs.size(), 3);
    QCOMPARE(paragraphs[0], U("Attenzione: non è stato possibile leggere l'archivio per intero."));
    QCOMPARE(paragraphs[1], U("L'elenco mostra soltanto le schede lette prima dell'errore."));
    QVERIFY2(!paragraphs[2].trimmed().isEmpty(), qPrintable(shown[0].text)); // the reason
    QVERIFY(w->isVisible());
    QCOMPARE(QApplication::focusWidget(), w->txtTrova);
}

// Stampa prints the window's lines as they stand, under the window's title.
void TestLookupWindows::stampaPrintsTheListAsShown_data()
{
    QTest::addColumn<bool>("search");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("owners");
    QTest::newRow("record list") << false << "Condominio Aurora"
                                 << QStringList{"ROSSI MARIO", "ROSSI MARIO", "verdi luca", "zanchi", U("Èrcole Neri")};
    QTest::newRow("search results") << true << "Riepilogo schede condomini" << QStringList{"verdi luca", U("Èrcole Neri")};
}

void TestLookupWindows::stampaPrintsTheListAsShown()
{
    QFETCH(bool, search);
    QFETCH(QString, title);
    QFETCH(QStringList, owners);
    WriteArchive(archive(), Standard());
    std::unique_ptr<QDialog> window;
    QPushButton *stampa = nullptr;
    if (search) {
        auto *w = showWindow<TfrmTrovaCondomini>();
        window.reset(w);
        w->txtFiltri[2]->setText(QStringLiteral("Roma"));
        QTest::mouseClick(w->btnCerca, Qt::LeftButton);
        stampa = w->btnStampa;
    } else {
        auto *w = showWindow<TfrmApriCondomino>();
        window.reset(w);
        stampa = w->btnStampa;
    }
    // A cancelled dialog prints nothing; an accepted one prints the list.
    const QString pdf = env->path("elenco.pdf");
    PrintDialog::QueueAnswer(QString());
    stampa->click();
    QVERIFY(!QFileInfo::exists(pdf));
    PrintDialog::QueueAnswer(pdf);
    stampa->click();
    QCOMPARE(PrintDialog::TimesShown(), 2);
    QVERIFY(QFileInfo::exists(pdf));
    QVERIFY(window->isVisible());
    QByteArray layout;
    QVERIFY(PdfToText(pdf, {QStringLiteral("-layout")}, &layout));
    const QString text = QString::fromUtf8(layout);
    QVERIFY2(text.contains(title), qPrintable(text));
    qsizetype at = 0;
    for (const QString &owner : owners) {
        const qsizetype next = text.indexOf(owner, at);
        QVERIFY2(next >= 0, qPrintable(owner));
        at = next + 1;
    }
    QVERIFY(!text.contains(QStringLiteral("BIANCHI")));
}

void TestLookupWindows::findWithTrovaButton()
{
    WriteArchive(archive(), Standard());
    std::unique_ptr<TfrmApriCondomino> w(showWindow<TfrmApriCondomino>());
    // Lines: 0 ROSSI, 1 ROSSI, 2 verdi, 3 zanchi, 4 Èrcole.
    QTest::keyClicks(w->txtTrova, QStringLiteral("Milano"));
    QList<int> rows;
    for (int i = 0; i < 4; ++i) {
        w->btnTrova->click();
        rows.append(w->lstRecords->currentRow());
    }
    QCOMPARE(rows, (QList<int>{0, 1, 3, 0}));
    QVERIFY(w->lstRecords->hasChosenLine());

    // A new text starts again from the top, even below the current line.
    w->lstRecords->setCurrentRow(4);
    w->txtTrova->setText(QStringLiteral("  c.f."));
    w->btnTrova->click();
    QCOMPARE(w->lstRecords->currentRow(), 0);

    // Only a..z are folded: "città" finds the column, "CITTÀ" nothing.
    w->txtTrova->setText(U("CITTÀ"));
    w->lstRecords->setCurrentRow(3);
    w->btnTrova->click();
    QCOMPARE(w->lstRecords->currentRow(), 3);
    w->txtTrova->setText(U("città"));
    w->btnTrova->click();
    QCOMPARE(w->lstRecords->currentRow(), 0);
    QVERIFY(MessageBox::TakeShown().isEmpty());
}

void TestLookupWindows::findOnEmptyListShowsMessage()
{
    WriteArchive(archive(), {MakeScheda({{"Condomino", "NASCOSTO"}, {"Visibile", "NO"}})});
    std::unique_ptr<TfrmApriCondomino> w(showWindow<TfrmApriCondomino>());
    QCOMPARE(w->lstRecords->count(), 0);
    w->txtTrova->setText(QStringLiteral("nascosto"));
    w->btnTrova->click();
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Plain);
    QCOMPARE(shown[0].text, kEmptyList);
    // The last find text is unchanged, so the same text is still a new find.
    QVERIFY(w->panContainer->lastFind.isEmpty());
}

void TestLookupWindows::enterInFindBoxMovesToTrova_data()
{
    QTest::addColumn<bool>("search");
    QTest::addColumn<QString>("find");
    QTest::addColumn<int>("row");
    QTest::newRow("record list") << false << "verdi" << 2;
    QTest::newRow("search results") << true << "neri" << 1;
}

void TestLookupWindows::enterInFindBoxMovesToTrova()
{
    QFETCH(bool, search);
    QFETCH(QString, find);
    QFETCH(int, row);
    WriteArchive(archive(), Standard());
    std::unique_ptr<QDialog> window;
    RecordListPage *page = nullptr;
    if (search) {
        auto *w = showWindow<TfrmTrovaCondomini>();
        window.reset(w);
        w->txtFiltri[2]->setText(QStringLiteral("Roma"));
        QTest::mouseClick(w->btnCerca, Qt::LeftButton);
        page = w->panContainer;
    } else {
        auto *w = showWindow<TfrmApriCondomino>();
        window.reset(w);
        page = w->panContainer;
    }
    page->txtTrova->setFocus();
    QTest::keyClicks(page->txtTrova, find);
    QTest::keyClick(page->txtTrova, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), page->btnTrova);
    QCOMPARE(page->lstRecords->currentRow(), -1); // Enter alone finds nothing
    // Enter on the focused button presses it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(page->lstRecords->currentRow(), row);
    QVERIFY(window->isVisible());
}

void TestLookupWindows::doubleClickLoadsItsOwnRecord_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("via");

    // The two ROSSI MARIO lines are identical; each opens its own record.
    QTest::newRow("first identical line") << 0 << 1 << "Via Roma 1";
    QTest::newRow("second identical line") << 1 << 4 << "Via Roma 3";
    QTest::newRow("a line of its own") << 2 << 3 << "";
}

void TestLookupWindows::doubleClickLoadsItsOwnRecord()
{
    QFETCH(int, row);
    QFETCH(int, record);
    QFETCH(QString, via);
    WriteArchive(archive(), Standard());
    std::unique_ptr<TfrmApriCondomino> w(showWindow<TfrmApriCondomino>());
    DoubleClickRow(w->lstRecords, row);
    QCOMPARE(ed->lblPosizione, QString::number(record));
    QCOMPARE(ed->Box(TScheda::ViaImmobile)->text(), via);
    QCOMPARE(ed->Box(TScheda::Condomino)->text(), Standard()[record - 1].Get(TScheda::Condomino));
    QVERIFY(!w->isVisible()); // the loader closes the window
}

// Another workstation changes the archive after the list was filled; a
// double click then loads the line's record by its number, as it is now, and
// tells when it is not what the line showed. It never closes the window
// with nothing loaded and nothing said.
void TestLookupWindows::doubleClickAfterTheFileChanged_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("record");   // the record loaded, 0 none
    QTest::addColumn<QString>("citta"); // its town in the editor
    QTest::addColumn<int>("kind");     // of the message, -1 none
    QTest::addColumn<QString>("text"); // how the message begins

    // Rows in list order: ROSSI (1), ROSSI (4), verdi (3), zanchi (6), Èrcole (5).
    QTest::newRow("its record changed: loaded as it is now, and said")
        << "record 1 changed" << 0 << 1 << "Torino" << int(MessageBox::Information)
        << U("Attenzione: la scheda scelta è stata modificata nel frattempo da un'altra postazione.");
    QTest::newRow("another record changed: its own loaded, nothing said")
        << "record 1 changed" << 1 << 4 << "Milano" << -1 << QString();
    QTest::newRow("its record deleted meanwhile: nothing loaded, and said")
        << "record 1 deleted" << 0 << 0 << "" << int(MessageBox::Warning)
        << U("Attenzione: la scheda scelta è stata eliminata nel frattempo da un'altra postazione");
    QTest::newRow("its record no longer there: nothing loaded, and said")
        << "archive cut to 3 records" << 4 << 0 << "" << int(MessageBox::Warning)
        << U("Attenzione: la scheda scelta non si trova più in archivio");
    QTest::newRow("archive unreadable: nothing loaded, and said why")
        << "a folder instead of the archive" << 0 << 0 << "" << int(MessageBox::Error)
        << U("Attenzione: non è stato possibile leggere la scheda scelta dall'archivio.\r\n\r\n");
}

void TestLookupWindows::doubleClickAfterTheFileChanged()
{
    QFETCH(QString, change);
    QFETCH(int, row);
    QFETCH(int, record);
    QFETCH(QString, citta);
    QFETCH(int, kind);
    QFETCH(QString, text);
    WriteArchive(archive(), Standard());
    ed->Box(TScheda::Condomino)->setText(QStringLiteral("IN CORSO"));
    std::unique_ptr<TfrmApriCondomino> w(showWindow<TfrmApriCondomino>());

    if (change == "record 1 changed") {
        QList<TScheda> changed = Standard();
        changed[0] = MakeScheda({{"Condomino", "ROSSI MARIO"}, {"Citta", "Torino"}});
        WriteArchive(archive(), changed);
    } else if (change == "record 1 deleted") {
        QList<TScheda> changed = Standard();
        changed[0].Set(TScheda::Visibile, QStringLiteral("NO"));
        WriteArchive(archive(), changed);
    } else if (change == "archive cut to 3 records") {
        WriteArchive(archive(), Standard().mid(0, 3));
    } else {
        QVERIFY(QFile::remove(archive()));
        QVERIFY(QDir().mkdir(archive()));
    }
    DoubleClickRow(w->lstRecords, row);
    QVERIFY(!w->isVisible()); // the loader closes the window

    auto shown = MessageBox::TakeShown();
    // A record that is loaded takes the place of the typed "IN CORSO": the
    // editor asks first (the tests' answer: No, let it go).
    if (record != 0) {
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown[0].kind, MessageBox::Question);
        shown.removeFirst();
    }
    if (kind < 0) {
        QVERIFY(shown.isEmpty());
    } else {
        QCOMPARE(shown.size(), 1);
        QCOMPARE(int(shown[0].kind), kind);
        QVERIFY2(shown[0].text.startsWith(text), qPrintable(shown[0].text));
        QVERIFY(shown[0].text.size() > text.size());
    }
    if (record == 0) {
        QVERIFY(ed->lblPosizione.isEmpty());
        QCOMPARE(ed->Box(TScheda::Condomino)->text(), QStringLiteral("IN CORSO"));
    } else {
        QCOMPARE(ed->lblPosizione, QString::number(record));
        QCOMPARE(ed->Box(TScheda::Condomino)->text(), QStringLiteral("ROSSI MARIO"));
        QCOMPARE(ed->Box(TScheda::Citta)->text(), citta);
    }
}

void TestLookupWindows::doubleClickWithoutSelectionLoadsNothing()
{
    WriteArchive(archive(), Standard());
    ed->Box(TScheda::Condomino)->setText(QStringLiteral("IN CORSO"));
    std::unique_ptr<TfrmApriCondomino> w(showWindow<TfrmApriCondomino>());
    QCOMPARE(w->lstRecords->selectionModel()->selectedIndexes().size(), 0);
    // Below the last line, where no item is.
    DoubleClickAt(w->lstRecords, QPoint(40, w->lstRecords->viewport()->height() - 5));
    QVERIFY(!w->isVisible());
    QCOMPARE(ed->Box(TScheda::Condomino)->text(), QStringLiteral("IN CORSO"));
    QVERIFY(ed->lblPosizione.isEmpty());
}

void TestLookupWindows::chiudiEmptiesTheList()
{
    WriteArchive(archive(), Standard());
    std::unique_ptr<TfrmApriCondomino> w(showWindow<TfrmApriCondomino>());
    QVERIFY(w->lstRecords->count() > 0);
    w->btnChiudi->click();
    QVERIFY(!w->isVisible());
    QCOMPARE(w->lstRecords->count(), 0);
    QVERIFY(ed->lblPosizione.isEmpty());
}

// A second filling of the same page leaves nothing of the first: texts and
// record numbers as the model hands them to the view, no current line, and
// the find step works on the new lines.
void TestLookupWindows::refillReplacesLinesAndNumbers()
{
    RecordListPage page(nullptr, QStringLiteral("Prova"), Qt::white);
    page.Fill({{QStringLiteral("ALFA"), 7}, {QStringLiteral("BETA"), 3}, {QStringLiteral("GAMMA"), 9}});
    page.lstRecords->setCurrentRow(2);
    QVERIFY(page.lstRecords->hasChosenLine());

    page.Fill({{QStringLiteral("DELTA"), 12}, {QStringLiteral("ALFA"), 5}});
    const QAbstractItemModel *model = page.lstRecords->model();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(page.lstRecords->count(), 2);
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("DELTA"));
    QCOMPARE(model->index(0, 0).data(RecordListPage::RecordRole).toInt(), 12);
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("ALFA"));
    QCOMPARE(model->index(1, 0).data(RecordListPage::RecordRole).toInt(), 5);
    QVERIFY(!model->index(2, 0).data().isValid());
    QCOMPARE(page.lstRecords->currentRow(), -1);
    QVERIFY(!page.lstRecords->hasChosenLine());
    QCOMPARE(page.Lines(), (QStringList{"DELTA", "ALFA"}));

    page.txtTrova->setText(QStringLiteral("alfa"));
    page.Find();
    QCOMPARE(page.lstRecords->currentRow(), 1);
    QVERIFY(page.lstRecords->hasChosenLine());
    page.Find(); // the only match stays current
    QCOMPARE(page.lstRecords->currentRow(), 1);
    page.txtTrova->setText(QStringLiteral("gamma")); // a line of the first filling only
    page.Find();
    QCOMPARE(page.lstRecords->currentRow(), 1); // nothing found: the current line stays

    page.Clear();
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(page.lstRecords->currentRow(), -1);
    QVERIFY(page.Lines().isEmpty());
}

// The list paints its lines itself, more cheaply than the style's item
// painting; the pixels must be those the style paints for a plain text item
// of the same width.
void TestLookupWindows::linesPaintedAsTheStyleDoes_data()
{
    QTest::addColumn<int>("current"); // -1: none
    QTest::addColumn<bool>("focus");
    QTest::addColumn<int>("scroll");
    QTest::newRow("no current line") << -1 << false << 0;
    QTest::newRow("current line selected") << 1 << false << 0;
    QTest::newRow("current line, list focused") << 2 << true << 0;
    QTest::newRow("scrolled sideways") << 1 << true << 700;
    // Only the characters in sight are drawn: scrolled by less than a
    // character, by a few, and to where the lines end.
    QTest::newRow("scrolled by a pixel") << 0 << false << 1;
    QTest::newRow("scrolled by part of a character") << 3 << true << 5;
    QTest::newRow("scrolled by a few characters") << 4 << false << 333;
    QTest::newRow("scrolled to the end") << 3 << false << -1; // -1: as far as it goes
}

void TestLookupWindows::linesPaintedAsTheStyleDoes()
{
    QFETCH(int, current);
    QFETCH(bool, focus);
    QFETCH(int, scroll);

    // The style's own painting, as the list widget had it.
    class WideDelegate : public QStyledItemDelegate
    {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
        {
            return {RecordListView::ItemWidth, QStyledItemDelegate::sizeHint(option, index).height()};
        }
    };

    QList<ListLine> lines;
    int n = 0;
    for (const TScheda &s : Standard())
        lines.append({SummaryLine(s), ++n});
    lines.append({SummaryLine(MakeScheda({{"Condomino", U("Élite Àgata")}, {"Quota", U("€ 12")}, {"Rata", U("€ 50,00")}})), ++n});
    // The code page's quotes, dashes and signs, all through the line.
    lines.append({SummaryLine(MakeScheda({{"Condomino", U("D’Amico “Nino” — Œuvre")},
                                          {"Citta", U("Sant‘Elia ‚ƒ„…†‡ˆ‰Š‹Ž")},
                                          {"Rata", U("•–—˜™š›œžŸ € 1.000")}})), ++n});
    // A control character and a soft hyphen (no room inside a line) in a
    // field: drawn whole, as the style draws them.
    lines.append({SummaryLine(MakeScheda({{"Condomino", U("TAB\tDENTRO")}, {"Rata", U("1\t2")}})), ++n});
    lines.append({SummaryLine(MakeScheda({{"Condomino", U("PARA\u00ADCADUTE")}, {"Rata", U("3\u00AD4")}})), ++n});
    // Wider than the item: the style elides it.
    lines.append({SummaryLine(MakeScheda({{"Condomino", "LUNGO"}, {"Rata", QString(60, QLatin1Char('9'))}})), ++n});

    QWidget window;
    window.resize(1700, 700);
    QLineEdit elsewhere(&window); // holds the focus while the lists are not to
    elsewhere.setGeometry(900, 0, 100, 22);
    RecordListView list(&window);
    QListView reference(&window);
    reference.setModel(list.model());
    reference.setItemDelegate(new WideDelegate(&reference));
    reference.setUniformItemSizes(true);
    reference.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QPalette pal = list.palette();
    pal.setColor(QPalette::Text, LookupLook::LineColor);
    for (QListView *view : {static_cast<QListView *>(&list), &reference}) {
        view->setFont(LookupLook::LineFont());
        view->setPalette(pal);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    list.setGeometry(0, 0, 801, 273);
    reference.setGeometry(0, 300, 801, 273);
    list.SetLines(lines);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    const auto shot = [&](QListView *view) -> QImage {
        if (current >= 0)
            view->selectionModel()->setCurrentIndex(view->model()->index(current, 0),
                                                    QItemSelectionModel::ClearAndSelect);
        if (focus)
            view->setFocus();
        else
            elsewhere.setFocus();
        QScrollBar *bar = view->horizontalScrollBar();
        const int to = scroll < 0 ? bar->maximum() : scroll;
        bar->setValue(to);
        if (to <= 0 && scroll != 0)
            return {};
        if (bar->value() != to || view->hasFocus() != focus)
            return {};
        return view->viewport()->grab().toImage();
    };
    const QImage mine = shot(&list);
    const QImage style = shot(&reference);
    QVERIFY(!mine.isNull());
    QCOMPARE(mine.size(), style.size());
    QVERIFY(mine == style);
}

// ---------------------------------------------------------------------------
// Search window

void TestLookupWindows::searchWindowAsCreated()
{
    std::unique_ptr<TfrmTrovaCondomini> w(showWindow<TfrmTrovaCondomini>());
    QCOMPARE(w->windowTitle(), QStringLiteral(" Trova condomini in archivio"));
    QCOMPARE(w->size(), QSize(862, 560));
    QVERIFY(w->panAvvio->isVisible());
    QVERIFY(!w->panContainer->isVisible());
    QCOMPARE(w->panAvvio->geometry(), QRect(14, 15, 833, 529));
    QCOMPARE(w->panContainer->geometry(), QRect(14, 15, 833, 529));
    QCOMPARE(w->lblConta, QStringLiteral("0"));
    QCOMPARE(w->lblTrovate->text(), QStringLiteral("Il presente riepilogo contiene 0 schede"));
    QCOMPARE(w->lblTrovate->geometry(), QRect(168, 494, 497, 22));
    QCOMPARE(w->lblAttendere->text(), QStringLiteral("Ricerca schede in corso. Attendere..."));
    QVERIFY(!w->lblAttendere->isVisible());
    QCOMPARE(w->btnAnnulla->text(), QStringLiteral("Chiudi"));
    QCOMPARE(w->btnAnnulla->geometry(), QRect(8, 488, 150, 30));
    QCOMPARE(w->btnCerca->text(), QStringLiteral("Cerca"));
    QCOMPARE(w->btnCerca->geometry(), QRect(675, 488, 150, 30));
    QCOMPARE(QApplication::focusWidget(), w->txtCondomino);

    const QStringList captions{"Cognome e nome condomino:", "Codice fiscale:", U("Città di residenza:"),
                               "Indirizzo immobile:", "Titolo di possesso:", "Comproprietari:",
                               "Comune catastale:", "Destinazione d'uso:", "Persone abitanti nell'immobile:",
                               "Note:"};
    for (int i = 0; i < SearchFilter::Count; ++i) {
        QLineEdit *box = w->txtFiltri[std::size_t(i)];
        auto *caption = w->findChild<QLabel *>(QStringLiteral("lbl") + box->objectName().mid(3));
        QVERIFY2(caption, qPrintable(box->objectName()));
        QCOMPARE(caption->text(), captions[i]);
        QCOMPARE(box->size(), QSize(320, 22));
        QCOMPARE(box->maxLength(), 32767); // no length limit
        // Odd filters on the left, even ones on the right, row by row.
        if (i % 2 == 1)
            QVERIFY(box->x() > w->txtFiltri[std::size_t(i - 1)]->x());
        if (i >= 2)
            QVERIFY(box->y() > w->txtFiltri[std::size_t(i - 2)]->y());
        QCOMPARE(w->effCampo[std::size_t(i)]->geometry(), box->geometry().adjusted(-4, -4, 4, 4));
    }
    QCOMPARE(w->txtFiltri[9], w->txtNote);
}

void TestLookupWindows::enterChainAndHighlights()
{
    std::unique_ptr<TfrmTrovaCondomini> w(showWindow<TfrmTrovaCondomini>());
    QCOMPARE(QApplication::focusWidget(), w->txtCondomino);
    for (int step = 0; step < SearchFilter::Count; ++step) {
        const int i = step % SearchFilter::Count;
        for (int j = 0; j < SearchFilter::Count; ++j)
            QCOMPARE(w->effCampo[std::size_t(j)]->isVisible(), j == i);
        QTest::keyClick(w->txtFiltri[std::size_t(i)], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->txtFiltri[std::size_t((i + 1) % SearchFilter::Count)]);
    }
    // After txtNote the chain is back at the start, and nothing was searched.
    QCOMPARE(QApplication::focusWidget(), w->txtCondomino);
    QVERIFY(w->panAvvio->isVisible());
    // Tab follows the same order.
    QTest::keyClick(w->txtCondomino, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w->txtCodFisc);
    QVERIFY(w->effCampo[1]->isVisible());
    QVERIFY(!w->effCampo[0]->isVisible());
}

void TestLookupWindows::search_data()
{
    QTest::addColumn<FilterMap>("filters");
    QTest::addColumn<QStringList>("owners");
    QTest::addColumn<QString>("threshold");

    QTest::newRow("all blank: every visible record")
        << FilterMap{} << QStringList{"ROSSI MARIO", "ROSSI MARIO", "verdi luca", "zanchi", U("Èrcole Neri")} << "0";
    QTest::newRow("one filter, case of a-z ignored") << FilterMap{{9, "garage"}} << QStringList{"verdi luca"} << "1";
    QTest::newRow("two filters")
        << FilterMap{{0, "i"}, {2, "roma"}} << QStringList{"verdi luca", U("Èrcole Neri")} << "2";
    QTest::newRow("trailing blank")
        << FilterMap{{0, "rossi "}} << QStringList{"ROSSI MARIO", "ROSSI MARIO"} << "1";
    QTest::newRow("blank-only filter")
        << FilterMap{{3, "   "}} << QStringList{"ROSSI MARIO", "ROSSI MARIO", "verdi luca", "zanchi", U("Èrcole Neri")}
        << "0";
    QTest::newRow("hidden record matching every filter")
        << FilterMap{{0, "BIANCHI ANNA"}, {2, "Milano"}} << QStringList{} << "2";
}

void TestLookupWindows::search()
{
    QFETCH(FilterMap, filters);
    QFETCH(QStringList, owners);
    QFETCH(QString, threshold);
    WriteArchive(archive(), Standard());
    std::unique_ptr<TfrmTrovaCondomini> w(showWindow<TfrmTrovaCondomini>());
    for (auto it = filters.begin(); it != filters.end(); ++it)
        w->txtFiltri[std::size_t(it.key())]->setText(it.value());
    QTest::mouseClick(w->btnCerca, Qt::LeftButton);

    QCOMPARE(Owners(w->lstRecords), owners);
    QCOMPARE(w->lblConta, threshold);
    QCOMPARE(w->lblTrovate->text(), QStringLiteral("Il presente riepilogo contiene %1 schede").arg(owners.size()));
    QVERIFY(w->panContainer->isVisible());
    QVERIFY(!w->panAvvio->isVisible());
    QCOMPARE(QApplication::focusWidget(), w->txtTrova);
    QVERIFY(MessageBox::TakeShown().isEmpty());

    // The result page finds like the record list, or says it is empty.
    w->txtTrova->setText(QStringLiteral("i"));
    w->btnTrova->click();
    const auto shown = MessageBox::TakeShown();
    if (owners.isEmpty()) {
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, kEmptyList);
    } else {
        QVERIFY(shown.isEmpty());
        QCOMPARE(w->lstRecords->currentRow(), 0);
    }
}

void TestLookupWindows::searchFailureStaysOnFilterPage_data()
{
    QTest::addColumn<bool>("partWay"); // else the archive vanished since the editor opened it
    QTest::newRow("archive vanished") << false;
    QTest::newRow("read fails part-way") << true;
}

// A search that cannot read the whole archive shows no partial result: the
// message, and the filter page with the filters as typed.
void TestLookupWindows::searchFailureStaysOnFilterPage()
{
    QFETCH(bool, partWay);
    std::unique_ptr<ArchiveFailingPartWay> failing;
    if (partWay) {
        failing = std::make_unique<ArchiveFailingPartWay>(archive());
        QVERIFY(failing->active());
    }
    std::unique_ptr<TfrmTrovaCondomini> w(showWindow<TfrmTrovaCondomini>());
    w->txtCondomino->setText(QStringLiteral("nome"));
    QTest::mouseClick(w->btnCerca, Qt::LeftButton);
    if (partWay)
        QVERIFY(failing->fired());
    else
        QVERIFY(!QFileInfo::exists(archive()));
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Plain);
    QCOMPARE(shown[0].text, kAccess);
    QVERIFY(w->panAvvio->isVisible());
    QVERIFY(!w->panContainer->isVisible());
    QCOMPARE(w->lstRecords->count(), 0);
    QVERIFY(w->lblAttendere->isVisible());
    QCOMPARE(w->txtCondomino->text(), QStringLiteral("nome"));
}

void TestLookupWindows::searchDoubleClickNeedsCallerMark_data()
{
    QTest::addColumn<QString>("mark");
    QTest::addColumn<bool>("loads");
    QTest::newRow("editor's mark") << "proprietari" << true;
    QTest::newRow("mark with blanks") << " proprietari\t" << true;
    QTest::newRow("no mark") << "" << false;
    QTest::newRow("another caller") << "Proprietari" << false;
}

void TestLookupWindows::searchDoubleClickNeedsCallerMark()
{
    QFETCH(QString, mark);
    QFETCH(bool, loads);
    WriteArchive(archive(), Standard());
    auto *raw = new TfrmTrovaCondomini(ed);
    raw->SetEditor(ed);
    raw->lblMemory = mark;
    raw->show();
    std::unique_ptr<TfrmTrovaCondomini> w(raw);
    w->txtViaImmobile->setText(QStringLiteral("roma"));
    w->btnCerca->click();
    QCOMPARE(w->lstRecords->count(), 2); // the two identical ROSSI MARIO lines
    DoubleClickRow(w->lstRecords, 1);
    QVERIFY(!w->isVisible());
    if (loads) {
        QCOMPARE(ed->lblPosizione, QStringLiteral("4"));
        QCOMPARE(ed->Box(TScheda::ViaImmobile)->text(), QStringLiteral("Via Roma 3"));
    } else {
        QVERIFY(ed->lblPosizione.isEmpty());
        QVERIFY(ed->Box(TScheda::ViaImmobile)->text().isEmpty());
    }
}

void TestLookupWindows::searchCloseHidesNoticeAndEmptiesList()
{
    WriteArchive(archive(), Standard());
    std::unique_ptr<TfrmTrovaCondomini> w(showWindow<TfrmTrovaCondomini>());
    w->btnCerca->click();
    QCOMPARE(w->lstRecords->count(), 5);
    w->btnChiudi->click();
    QVERIFY(!w->isVisible());
    QCOMPARE(w->lstRecords->count(), 0);
    QVERIFY(w->lblAttendere->isHidden());
}

// The keyboard on both windows: Enter on a chosen line loads it as a double
// click does (and closes the window); Enter without a chosen line does
// nothing; Escape closes the window as Chiudi does, on either page of the
// search, emptying the list and loading nothing.
void TestLookupWindows::keyboardOnBothWindows_data()
{
    QTest::addColumn<bool>("search"); // the search window, else the record list
    QTest::addColumn<QString>("page"); // search: "filters" or "results"
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");      // the chosen line, -1 none
    QTest::addColumn<int>("record");   // the record loaded, 0 none
    QTest::addColumn<bool>("stays");   // the window stays open

    // List order: ROSSI (1), ROSSI (4), verdi (3), zanchi (6), Èrcole (5).
    QTest::newRow("list, Enter on a line") << false << "" << int(Qt::Key_Return) << 1 << 4 << false;
    QTest::newRow("list, keypad Enter on a line") << false << "" << int(Qt::Key_Enter) << 2 << 3 << false;
    QTest::newRow("list, Enter with no line chosen") << false << "" << int(Qt::Key_Return) << -1 << 0 << true;
    QTest::newRow("list, Escape") << false << "" << int(Qt::Key_Escape) << 1 << 0 << false;
    QTest::newRow("search results, Enter on a line") << true << "results" << int(Qt::Key_Return) << 4 << 5 << false;
    QTest::newRow("search results, Escape") << true << "results" << int(Qt::Key_Escape) << 0 << 0 << false;
    QTest::newRow("search filters, Escape") << true << "filters" << int(Qt::Key_Escape) << -1 << 0 << false;
}

void TestLookupWindows::keyboardOnBothWindows()
{
    QFETCH(bool, search);
    QFETCH(QString, page);
    QFETCH(int, key);
    QFETCH(int, row);
    QFETCH(int, record);
    QFETCH(bool, stays);
    WriteArchive(archive(), Standard());
    std::unique_ptr<LookupDialog> w;
    RecordListView *list = nullptr;
    if (search) {
        auto *trova = showWindow<TfrmTrovaCondomini>();
        trova->lblMemory = QStringLiteral("proprietari");
        w.reset(trova);
        list = trova->lstRecords;
        if (page == QLatin1String("results")) {
            trova->btnCerca->click();
            QVERIFY(trova->panContainer->isVisible());
        }
    } else {
        auto *apri = showWindow<TfrmApriCondomino>();
        w.reset(apri);
        list = apri->lstRecords;
    }
    QWidget *target = w.get();
    if (!search || page == QLatin1String("results")) {
        QCOMPARE(list->count(), 5);
        if (row >= 0)
            list->setCurrentRow(row);
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        target = list;
    } else {
        QTRY_VERIFY(QApplication::focusWidget() != nullptr);
        target = QApplication::focusWidget();
    }
    QTest::keyClick(target, Qt::Key(key));

    QCOMPARE(w->isVisible(), stays);
    QCOMPARE(ed->lblPosizione, record ? QString::number(record) : QString());
    if (record)
        QCOMPARE(ed->Box(TScheda::Condomino)->text(), Standard()[record - 1].Get(TScheda::Condomino));
    if (!stays)
        QCOMPARE(list->count(), 0); // emptied as the window closed
    QVERIFY(MessageBox::TakeShown().isEmpty());
}

// ---------------------------------------------------------------------------
// Pictures of both windows

void TestLookupWindows::picturesDrawnWhenShown_data()
{
    QTest::addColumn<bool>("search");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("list instructions") << false << "icoIstruzioni" << QRect(8, 66, 642, 32);
    QTest::newRow("list magnifier") << false << "imgLente" << QRect(16, 112, 64, 41);
    QTest::newRow("search instructions") << true << "imgSpiega" << QRect(8, 8, 817, 60);
}

void TestLookupWindows::picturesDrawnWhenShown()
{
    QFETCH(bool, search);
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    WriteArchive(archive(), Standard());

    // Both windows are made at start-up and shown much later: their pictures
    // are drawn then, and are in place by the time the window is on screen.
    std::unique_ptr<QDialog> made(search ? static_cast<QDialog *>(new TfrmTrovaCondomini(ed))
                                         : static_cast<QDialog *>(new TfrmApriCondomino(ed)));
    auto *label = made->findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->geometry(), geometry);
    QVERIFY(label->pixmap().isNull());
    made.reset();

    std::unique_ptr<QDialog> w(search ? static_cast<QDialog *>(showWindow<TfrmTrovaCondomini>())
                                      : static_cast<QDialog *>(showWindow<TfrmApriCondomino>()));
    label = w->findChild<QLabel *>(name);
    QVERIFY(label->isVisible());
    QCOMPARE(label->geometry(), geometry);
    const QImage picture = label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(picture.size(), geometry.size());
    // The screen shows that picture: every opaque pixel of it, and there are
    // drawn ones.
    const QImage onScreen = label->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(onScreen.size(), geometry.size());
    const OpaqueMatch match = CompareOpaquePixels(picture, onScreen);
    QVERIFY(match.opaque > 20);
    QCOMPARE(match.wrong, 0);
}

QTEST_MAIN(TestLookupWindows)
#include "tst_lookup_windows.moc"
