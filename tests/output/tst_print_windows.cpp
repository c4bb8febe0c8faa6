// The record print window and the list print of the list and search windows:
// what reaches the page, the print dialog, cancelling, failures.
#include "common/TestSupport.h"
#include "output/tst_print_support.h"

#include "widgets/Modal.h"
#include "widgets/PictureButton.h"
#include "widgets/PrintDialog.h"
#include "app/ui/WindowRegistry.h"
#include "editor/ui/TfrmProprietari.h"
#include "output/ListReport.h"
#include "output/ui/ListPrint.h"
#include "output/ui/TfrmStampaAnagrafica.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <stdexcept>

namespace {
double Y(double mm) { return MmToPt(10 + mm); }
// Row 4, for example, starts at 7 + 15 = 22 mm in the layout, so its band on the paper runs from
// 32 to 36.6 mm, about 90.7 to 103.7 pt. These numbers must follow the record form's layout, as
// those in tst_print_pdf.cpp do.
double RowTop(int k) { return Y(7 + 5 * (k - 1)); }
double RowBottom(int k) { return Y(7 + 5 * (k - 1) + 4.6); }

// The tests share one editor window, so it is emptied first; otherwise boxes filled by an earlier
// test would be printed too. The map keys are box indexes.
void FillEditor(const QMap<int, QString> &texts)
{
    frmProprietari->SvuotaScheda();
    for (auto it = texts.begin(); it != texts.end(); ++it)
        frmProprietari->Box(it.key())->setText(it.value());
}
} // namespace

// The application's windows live for the whole run, while the TestEnvironment is new for each test
// and data row. What a test leaves in frmProprietari is therefore still there for the next one,
// and tests set the texts they depend on.
class TestPrintWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WindowRegistry::CreateAll(); }
    void cleanupTestCase() { WindowRegistry::DestroyAll(); }
    void init() { m_env = new TestEnvironment; }
    void cleanup() { delete m_env; }

    void recordWindow_printsTheBoxesAsTheyStand();
    void recordWindow_fromTheEditorsStampa();
    void recordWindow_cancelledDialogPrintsNothing();
    void recordWindow_annullaNeverAsks();
    void recordWindow_printFailureKeepsItOpen();

    void listPrint_titles_data();
    void listPrint_titles();
    void listPrint_cancelledDialogPrintsNothing();
    void listPrint_pagesAndCopiesChosenInTheDialog_data();
    void listPrint_pagesAndCopiesChosenInTheDialog();

private:
    TestEnvironment *m_env = nullptr;
};

void TestPrintWindows::recordWindow_printsTheBoxesAsTheyStand()
{
    // Typed into the editor and never saved: no archive is involved.
    FillEditor({{TScheda::Condomino, "  ROSSI MARIO "}, {TScheda::Citta, "Roma"}, {TScheda::Prov, "RM"},
                {TScheda::LuogoNasc, "Napoli"}, {TScheda::ProvNasc, "NA"}, {TScheda::Energetica, "A4"},
                {TScheda::Note, "[vedi allegato]"}});
    // The editor is given the name of an archive that does not exist; the check after printing
    // shows that the print did not create it.
    frmProprietari->lblFile = m_env->path("Aurora.vlr");
    const QString pdf = m_env->path("scheda.pdf");
    // The answer has to be queued before the click, because the click runs the whole print before
    // it returns.
    PrintDialog::QueueAnswer(pdf);

    auto *window = new TfrmStampaAnagrafica(frmProprietari);
    window->SetBoxes(frmProprietari->BoxTexts());
    QCOMPARE(window->windowTitle(), QStringLiteral(" Stampa scheda"));
    window->show();
    window->btnStampa->click();

    QCOMPARE(PrintDialog::TimesShown(), 1);
    // The window is closed but not destroyed, so its result can still be read, and the test has to
    // delete it.
    QVERIFY(!window->isVisible());
    QCOMPARE(window->result(), int(QDialog::Accepted));
    delete window;
    QVERIFY(!QFile::exists(m_env->path("Aurora.vlr")));

    const PdfText text = ReadPdf(pdf);
    QVERIFY(text.ok);
    QCOMPARE(text.pageCount(), 1);
    // The blanks typed around the name do not matter in this comparison: pdftotext returns
    // separate words, and Joined puts one blank between them.
    QCOMPARE(Joined(text.inBand(0, RowTop(1), RowBottom(1))), QStringLiteral("Cognome e nome: ROSSI MARIO"));
    QCOMPARE(Joined(text.inBand(0, RowTop(4), RowBottom(4))), QStringLiteral("Città: Roma RM"));
    QCOMPARE(Joined(text.inBand(0, RowTop(8), RowBottom(8))), QStringLiteral("Luogo di nascita: Napoli NA"));
    QCOMPARE(Joined(text.inBand(0, RowTop(42), RowBottom(42))), QStringLiteral("Classe energetica: A4"));
    QCOMPARE(Joined(text.inBand(0, RowTop(43), RowBottom(43))), QStringLiteral("Note: [vedi allegato]"));
    const QString footer = Joined(text.inBand(0, Y(223), Y(228.8)));
    QVERIFY2(StartsWithPrintedFooter(footer, QStringLiteral(" alle ore ")), qPrintable(footer));
}

void TestPrintWindows::recordWindow_fromTheEditorsStampa()
{
    FillEditor({{TScheda::Condomino, "VERDI LUCA"}});
    const QString pdf = m_env->path("dalla_scheda.pdf");
    PrintDialog::QueueAnswer(pdf);
    int shown = 0;
    // The hook takes the place of the modal loop, so cmdStampaClick can run without a user. Any
    // dialog other than the print window is rejected and not counted, and the result left by the
    // click is passed back as the dialog's.
    Modal::SetHookForTesting([&](QDialog *d) {
        auto *w = qobject_cast<TfrmStampaAnagrafica *>(d);
        if (!w)
            return int(QDialog::Rejected);
        ++shown;
        w->btnStampa->click();
        return w->result();
    });
    frmProprietari->cmdStampaClick();
    QCOMPARE(shown, 1);
    const PdfText text = ReadPdf(pdf);
    QVERIFY(text.ok);
    QCOMPARE(Joined(text.inBand(0, RowTop(1), RowBottom(1))), QStringLiteral("Cognome e nome: VERDI LUCA"));
}

void TestPrintWindows::recordWindow_cancelledDialogPrintsNothing()
{
    FillEditor({{TScheda::Condomino, "ROSSI"}});
    PrintDialog::QueueAnswer(QString()); // cancelled
    auto *window = new TfrmStampaAnagrafica(frmProprietari);
    window->SetBoxes(frmProprietari->BoxTexts());
    window->show();
    window->btnStampa->click();
    QCOMPARE(PrintDialog::TimesShown(), 1);
    QVERIFY(!window->isVisible()); // closed all the same
    // Closing happens in both cases, so the result is what tells a cancelled print from a finished
    // one, which gives Accepted.
    QCOMPARE(window->result(), int(QDialog::Rejected));
    delete window;
    // Listing the folder catches a PDF written under any name, which a check for one path would
    // miss.
    QCOMPARE(QDir(m_env->folder()).entryList(QDir::Files), QStringList());
}

void TestPrintWindows::recordWindow_annullaNeverAsks()
{
    // An answer is queued although it should stay unused: if Annulla did lead to the print dialog,
    // the count would be 1 and mai.pdf could appear, and the checks below would fail.
    PrintDialog::QueueAnswer(m_env->path("mai.pdf"));
    auto *window = new TfrmStampaAnagrafica(frmProprietari);
    window->SetBoxes(frmProprietari->BoxTexts());
    window->show();
    window->btnAnnulla->click();
    QVERIFY(!window->isVisible());
    QCOMPARE(PrintDialog::TimesShown(), 0);
    QVERIFY(!QFile::exists(m_env->path("mai.pdf")));
    delete window;
}

// The slot is called directly here instead of through click(), so that the exception reaches the
// checking macro without passing through Qt's signal delivery.
void TestPrintWindows::recordWindow_printFailureKeepsItOpen()
{
    FillEditor({{TScheda::Condomino, "ROSSI"}});
    // The target folder is not created by the test, so the dialog is accepted but writing the PDF
    // fails.
    PrintDialog::QueueAnswer(m_env->path("cartella_assente/scheda.pdf"));
    auto *window = new TfrmStampaAnagrafica(frmProprietari);
    window->SetBoxes(frmProprietari->BoxTexts());
    window->show();
    // Not handled by the window: the error goes on to the application's
    // error box, and the window stays open.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, window->btnStampaClick());
    // A window still visible after the exception shows that a failed print does not reach the
    // closing step, unlike a cancelled one.
    QVERIFY(window->isVisible());
    delete window;
}

void TestPrintWindows::listPrint_titles_data()
{
    // The column types must be the same as those named in QFETCH, which looks the values up by
    // name and type.
    QTest::addColumn<bool>("search");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QString>("title");
    // The record list shows the editor's condominium name, trimmed; the
    // search results always the same title.
    QTest::newRow("record list") << false << 3 << "Condominio Aurora";
    QTest::newRow("search results") << true << 2 << "Riepilogo schede condomini";
    // Without lines there is still one page to print, holding the title and the footer.
    QTest::newRow("empty record list") << false << 0 << "Condominio Aurora";
    QTest::newRow("empty search results") << true << 0 << "Riepilogo schede condomini";
}

void TestPrintWindows::listPrint_titles()
{
    QFETCH(bool, search);
    QFETCH(int, lineCount);
    QFETCH(QString, title);
    // The blanks around the name are there to be trimmed: the expected title has none.
    frmProprietari->lblNome->setText(QStringLiteral("  Condominio Aurora "));
    QStringList lines;
    for (int i = 0; i < lineCount; ++i)
        lines << QStringLiteral("RIGA%1                          C.F. X").arg(i);
    const QString pdf = m_env->path("elenco.pdf");
    PrintDialog::QueueAnswer(pdf);
    // Search results need no title argument, whereas the record list is given the name that the
    // editor derives from its label.
    const bool printed = search ? ListPrint::PrintSearchResults(frmProprietari, lines)
                                : ListPrint::PrintRecordList(frmProprietari, frmProprietari->ArchiveName(), lines);
    QVERIFY(printed);
    QCOMPARE(PrintDialog::TimesShown(), 1);

    const PdfText text = ReadPdf(pdf);
    QVERIFY(text.ok);
    QCOMPARE(text.pageCount(), 1);
    QCOMPARE(text.pageSizes[0].toSize(), QSize(842, 595));
    QCOMPARE(Joined(text.inBand(0, Y(1), Y(6))), title);
    QStringList expected = {title};
    // simplified() shrinks the run of blanks to one, as reading the page back does, so a line
    // becomes "RIGA0 C.F. X".
    for (const QString &line : lines)
        expected << line.simplified();
    const QString page = Joined(text.onPage(0));
    const QStringList footers = PrintedFooters();
    // The whole page is compared, so any extra word would fail. Yesterday's footer is expected
    // only if the page ends with it; otherwise today's is, which also covers a print just before
    // midnight.
    QCOMPARE(page, (QStringList(expected) << (page.endsWith(footers[1]) ? footers[1] : footers[0])).join(' '));
}

void TestPrintWindows::listPrint_cancelledDialogPrintsNothing()
{
    PrintDialog::QueueAnswer(QString());
    // False tells the caller that nothing was printed; the dialog still counts as shown once.
    QVERIFY(!ListPrint::PrintRecordList(frmProprietari, frmProprietari->ArchiveName(), {QStringLiteral("UNA RIGA")}));
    QCOMPARE(PrintDialog::TimesShown(), 1);
    QCOMPARE(QDir(m_env->folder()).entryList(QDir::Files), QStringList());
}

void TestPrintWindows::listPrint_pagesAndCopiesChosenInTheDialog_data()
{
    // Dialog pages count from 1 and 0 to 0 stands for the whole list, while the expected pages
    // count from 0: "2 to 3" becomes {1, 2}.
    QTest::addColumn<int>("fromPage");
    QTest::addColumn<int>("toPage");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QList<int>>("printed"); // 0-based pages of the whole list
    QTest::newRow("all pages") << 0 << 0 << 1 << QList<int>{0, 1, 2};
    QTest::newRow("page 2 only") << 2 << 2 << 1 << QList<int>{1};
    QTest::newRow("pages 2 to 3") << 2 << 3 << 1 << QList<int>{1, 2};
    // The range is cut at the last page, so 3 to 9 of a three-page list prints just the third.
    QTest::newRow("range past the end") << 3 << 9 << 1 << QList<int>{2};
    // Collated copies repeat the range as a whole, giving 0, 1, 0, 1 and not 0, 0, 1, 1.
    QTest::newRow("two copies, collated") << 1 << 2 << 2 << QList<int>{0, 1, 0, 1};
}

void TestPrintWindows::listPrint_pagesAndCopiesChosenInTheDialog()
{
    QFETCH(int, fromPage);
    QFETCH(int, toPage);
    QFETCH(int, copies);
    QFETCH(QList<int>, printed);
    // A list of three pages, each page's lines telling it apart.
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("RIGA%1").arg(i, 3, 10, QLatin1Char('0'));
    // Build lays out the pages without printing, so the page count can be settled before any
    // dialog is answered.
    const int pages = int(ListReport::Build(QStringLiteral("T"), lines, QStringLiteral("F")).pages.size());
    if (pages != 3) {
        // Scales the list down in proportion and takes off one line more to stay within three
        // pages: with four pages, 200 * 3 / 4 - 1 leaves 149 lines.
        lines = lines.mid(0, lines.size() * 3 / pages - 1);
        QCOMPARE(ListReport::Build(QStringLiteral("T"), lines, QStringLiteral("F")).pages.size(), 3);
    }
    // The complete print serves as the reference; the selection is then compared with it page by
    // page, so the test does not need to know which lines fall on which page.
    const QString whole = m_env->path("intero.pdf");
    PrintDialog::QueueAnswer(whole);
    QVERIFY(ListPrint::PrintSearchResults(frmProprietari, lines));
    const PdfText all = ReadPdf(whole);
    QVERIFY(all.ok);
    QCOMPARE(all.pageCount(), 3);

    const QString chosen = m_env->path("scelta.pdf");
    PrintDialog::QueueAnswer(chosen, fromPage, toPage, copies);
    QVERIFY(ListPrint::PrintSearchResults(frmProprietari, lines));
    const PdfText part = ReadPdf(chosen);
    QVERIFY(part.ok);
    QCOMPARE(part.pageCount(), int(printed.size()));
    // Page p of the selection must read like page printed[p] of the whole. The line numbers differ
    // from page to page, so a wrong page cannot pass for the right one.
    for (int p = 0; p < printed.size(); ++p)
        QCOMPARE(Joined(part.onPage(p)), Joined(all.onPage(printed[p])));
}

QTEST_MAIN(TestPrintWindows)
#include "tst_print_windows.moc"
