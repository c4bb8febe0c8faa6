// The record print window and the list print of the list and search windows:
// what reaches the page, the print dialog, cancelling, failures.
#include "common/TestSupport.h"
#include "output/tst_print_support.h"

#include "app/ui/Modal.h"
#include "app/ui/PictureButton.h"
#include "app/ui/PrintDialog.h"
#include "app/ui/WindowRegistry.h"
#include "editor/ui/TfrmProprietari.h"
#include "output/ui/ListPrint.h"
#include "output/ui/TfrmStampaAnagrafica.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <stdexcept>

namespace {
double Y(double mm) { return MmToPt(10 + mm); }
double RowTop(int k) { return Y(7 + 5 * (k - 1)); }
double RowBottom(int k) { return Y(7 + 5 * (k - 1) + 4.6); }

void FillEditor(const QMap<int, QString> &texts)
{
    frmProprietari->SvuotaScheda();
    for (auto it = texts.begin(); it != texts.end(); ++it)
        frmProprietari->Box(it.key())->setText(it.value());
}
} // namespace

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

private:
    TestEnvironment *m_env = nullptr;
};

void TestPrintWindows::recordWindow_printsTheBoxesAsTheyStand()
{
    // Typed into the editor and never saved: no archive is involved.
    FillEditor({{TScheda::Condomino, "  ROSSI MARIO "}, {TScheda::Citta, "Roma"}, {TScheda::Prov, "RM"},
                {TScheda::LuogoNasc, "Napoli"}, {TScheda::ProvNasc, "NA"}, {TScheda::Energetica, "A4"},
                {TScheda::Note, "[vedi allegato]"}});
    frmProprietari->lblFile = m_env->path("Aurora.vlr");
    const QString pdf = m_env->path("scheda.pdf");
    PrintDialog::QueueAnswer(pdf);

    auto *window = new TfrmStampaAnagrafica(frmProprietari);
    QCOMPARE(window->windowTitle(), QStringLiteral(" Stampa scheda"));
    window->show();
    window->btnStampa->click();

    QCOMPARE(PrintDialog::TimesShown(), 1);
    QVERIFY(!window->isVisible());
    QCOMPARE(window->result(), int(QDialog::Accepted));
    delete window;
    QVERIFY(!QFile::exists(m_env->path("Aurora.vlr")));

    const PdfText text = ReadPdf(pdf);
    QVERIFY(text.ok);
    QCOMPARE(text.pageCount(), 1);
    QCOMPARE(Joined(text.inBand(0, RowTop(1), RowBottom(1))), QStringLiteral("Cognome e nome: ROSSI MARIO"));
    QCOMPARE(Joined(text.inBand(0, RowTop(4), RowBottom(4))), QStringLiteral("Città: Roma RM"));
    QCOMPARE(Joined(text.inBand(0, RowTop(8), RowBottom(8))), QStringLiteral("Luogo di nascita: Napoli NA"));
    QCOMPARE(Joined(text.inBand(0, RowTop(42), RowBottom(42))), QStringLiteral("Classe energetica: A4"));
    QCOMPARE(Joined(text.inBand(0, RowTop(43), RowBottom(43))), QStringLiteral("Note: [vedi allegato]"));
    const QString today = QDate::currentDate().toString("dd/MM/yyyy");
    QVERIFY(Joined(text.inBand(0, Y(223), Y(228.8))).startsWith("Stampa eseguita in data " + today + " alle ore "));
}

void TestPrintWindows::recordWindow_fromTheEditorsStampa()
{
    FillEditor({{TScheda::Condomino, "VERDI LUCA"}});
    const QString pdf = m_env->path("dalla_scheda.pdf");
    PrintDialog::QueueAnswer(pdf);
    int shown = 0;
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
    window->show();
    window->btnStampa->click();
    QCOMPARE(PrintDialog::TimesShown(), 1);
    QVERIFY(!window->isVisible()); // closed all the same
    QCOMPARE(window->result(), int(QDialog::Rejected));
    delete window;
    QCOMPARE(QDir(m_env->folder()).entryList(QDir::Files), QStringList());
}

void TestPrintWindows::recordWindow_annullaNeverAsks()
{
    PrintDialog::QueueAnswer(m_env->path("mai.pdf"));
    auto *window = new TfrmStampaAnagrafica(frmProprietari);
    window->show();
    window->btnAnnulla->click();
    QVERIFY(!window->isVisible());
    QCOMPARE(PrintDialog::TimesShown(), 0);
    QVERIFY(!QFile::exists(m_env->path("mai.pdf")));
    delete window;
}

void TestPrintWindows::recordWindow_printFailureKeepsItOpen()
{
    FillEditor({{TScheda::Condomino, "ROSSI"}});
    PrintDialog::QueueAnswer(m_env->path("cartella_assente/scheda.pdf"));
    auto *window = new TfrmStampaAnagrafica(frmProprietari);
    window->show();
    // Not handled by the window: the error goes on to the application's
    // error box, and the window stays open.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, window->btnStampaClick());
    QVERIFY(window->isVisible());
    delete window;
}

void TestPrintWindows::listPrint_titles_data()
{
    QTest::addColumn<bool>("search");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QString>("title");
    // The record list shows the editor's condominium name, trimmed; the
    // search results always the same title.
    QTest::newRow("record list") << false << 3 << "Condominio Aurora";
    QTest::newRow("search results") << true << 2 << "Riepilogo schede condomini";
    QTest::newRow("empty record list") << false << 0 << "Condominio Aurora";
    QTest::newRow("empty search results") << true << 0 << "Riepilogo schede condomini";
}

void TestPrintWindows::listPrint_titles()
{
    QFETCH(bool, search);
    QFETCH(int, lineCount);
    QFETCH(QString, title);
    frmProprietari->lblNome->setText(QStringLiteral("  Condominio Aurora "));
    QStringList lines;
    for (int i = 0; i < lineCount; ++i)
        lines << QStringLiteral("RIGA%1                          C.F. X").arg(i);
    const QString pdf = m_env->path("elenco.pdf");
    PrintDialog::QueueAnswer(pdf);
    const bool printed = search ? ListPrint::PrintSearchResults(frmProprietari, lines)
                                : ListPrint::PrintRecordList(frmProprietari, lines);
    QVERIFY(printed);
    QCOMPARE(PrintDialog::TimesShown(), 1);

    const PdfText text = ReadPdf(pdf);
    QVERIFY(text.ok);
    QCOMPARE(text.pageCount(), 1);
    QCOMPARE(text.pageSizes[0].toSize(), QSize(842, 595));
    QCOMPARE(Joined(text.inBand(0, Y(1), Y(6))), title);
    QStringList expected = {title};
    for (const QString &line : lines)
        expected << line.simplified();
    expected << "Stampa eseguita in data " + QDate::currentDate().toString("dd/MM/yyyy");
    QCOMPARE(Joined(text.onPage(0)), expected.join(' '));
}

void TestPrintWindows::listPrint_cancelledDialogPrintsNothing()
{
    PrintDialog::QueueAnswer(QString());
    QVERIFY(!ListPrint::PrintRecordList(frmProprietari, {QStringLiteral("UNA RIGA")}));
    QCOMPARE(PrintDialog::TimesShown(), 1);
    QCOMPARE(QDir(m_env->folder()).entryList(QDir::Files), QStringList());
}

QTEST_MAIN(TestPrintWindows)
#include "tst_print_windows.moc"
