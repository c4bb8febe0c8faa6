// The archive tools window: its four actions through the message, file and
// print seams, and the start window's button that opens it.
#include "common/TestSupport.h"

#include "widgets/FileDialog.h"
#include "widgets/LinkLabel.h"
#include "widgets/MessageBox.h"
#include "widgets/Modal.h"
#include "widgets/PictureButton.h"
#include "widgets/PrintDialog.h"
#include "app/ui/TfrmAvvio.h"
#include "app/ui/TfrmStrumenti.h"
#include "app/ui/WindowRegistry.h"
#include "editor/ui/TfrmProprietari.h"
#include "storage/TArchivio.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <cstring>

namespace {
// A cell without an item gives an empty string instead of being skipped. The list thus has one
// entry per row, and comparing it with an expected list checks the number of rows too.
QStringList Column(QTableWidget *grid, int column)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << (grid->item(r, column) ? grid->item(r, column)->text() : QString());
    return out;
}

// The order matters, because the tests name records by their position from 1. Record 1 is correct,
// record 2 has two faults, and records 3 and 4 are marked as deleted by "NO". Record 3 also has a
// bad tax code, which shows whether deleted records are left out of the check.
QList<TScheda> Standard()
{
    return {MakeScheda({{"Condomino", "Giusto"}, {"CodFisc", "RSSMRA80A01H501U"}}),
            MakeScheda({{"Condomino", "Errato"}, {"CodFisc", "RSSMRA80A01H501X"}, {"Iban", "IT60"}}),
            MakeScheda({{"Condomino", "Nascosto"}, {"CodFisc", "XX"}, {"Visibile", "NO"}}),
            MakeScheda({{"Condomino", "Altro nascosto"}, {"Note", "nota"}, {"Visibile", "NO"}})};
}
// The window on Aurora.vlr with "Importa" pressed on a CSV file of that
// content, chosen in the (answered) file dialog.
void ChooseToImport(TfrmStrumenti &w, const QString &csv, const QByteArray &content)
{
    QFile f(csv);
    // A failure here leaves only this helper; the calling test runs on, with the failure already
    // recorded.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    // Found by its file name and not by index, since another archive in the list differs only by a
    // leading blank.
    w.cmbArchivio->setCurrentIndex(w.cmbArchivio->findData(QStringLiteral("Aurora.vlr")));
    // Queued before the click, because the click asks for the file at once.
    FileDialog::QueueAnswer(csv);
    w.btnImporta->click();
}
} // namespace

// Each test gets its own folder with freshly written archives, so one may change or even remove
// them without touching the next. The windows of the registry are shared by the whole run.
class TestStrumenti : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void listsTheCondominiums();
    void noCondominiumIsChosenForTheUser_data();
    void noCondominiumIsChosenForTheUser();
    void verificaShowsProblemsAndPrints();
    void verificaDoubleClickOpensTheRecordInTheEditor();
    void importaShowsThenAppends();
    void importaRefusesABadFile();
    void importaTwiceWarns();
    void importaTellsNearLetters();
    void importaPreviewShowsWhatIsStored();
    void eliminateAndRipristina();
    void esportaXlsx_data();
    void esportaXlsx();
    void unreadableArchiveIsTold();

private:
    TestEnvironment *m_env = nullptr;
    // Full path of Aurora.vlr, the archive that the tests work on.
    QString m_archive;
};

void TestStrumenti::initTestCase() { WindowRegistry::CreateAll(); }
void TestStrumenti::cleanupTestCase() { WindowRegistry::DestroyAll(); }

void TestStrumenti::init()
{
    m_env = new TestEnvironment;
    m_archive = m_env->path("Aurora.vlr");
    WriteArchive(m_archive, Standard());
    // A second archive whose name differs only by the blank in front. A trimmed name anywhere on
    // the way would lead to the wrong file.
    WriteArchive(m_env->path(" Aurora.vlr"), {MakeScheda({{"Condomino", "Altro condominio"}})});
}

void TestStrumenti::cleanup()
{
    // Takes away the messages that a test did not look at, so they are not counted in the next
    // one.
    MessageBox::TakeShown();
    delete m_env;
    m_env = nullptr;
}

void TestStrumenti::listsTheCondominiums()
{
    TfrmStrumenti w;
    QCOMPARE(w.cmbArchivio->count(), 2);
    // Each entry is the file exactly as listed, blanks in its name included.
    w.cmbArchivio->setCurrentIndex(w.cmbArchivio->findData(QStringLiteral(" Aurora.vlr")));
    QCOMPARE(w.ArchivioScelto(), m_env->path(" Aurora.vlr"));
    w.cmbArchivio->setCurrentIndex(w.cmbArchivio->findData(QStringLiteral("Aurora.vlr")));
    QCOMPARE(w.ArchivioScelto(), m_archive);

    // The start window's button opens the window.
    QCOMPARE(frmAvvio->imgStrumenti->toolTip(), QStringLiteral("Strumenti per l'archivio di un condominio"));
    int opened = 0;
    Modal::SetHookForTesting([&](QDialog *d) {
        // Counts only the tools window; another dialog would leave the count as it was and fail
        // the check.
        opened += qobject_cast<TfrmStrumenti *>(d) != nullptr;
        return 0;
    });
    frmAvvio->imgStrumenti->click();
    QCOMPARE(opened, 1); // once, though the icon clicks through its caption
    // So does the visible caption beside it.
    QCOMPARE(frmAvvio->lnkStrumenti->text(), QStringLiteral("Strumenti archivio"));
    frmAvvio->lnkStrumenti->click();
    // The count runs on from the icon's click, so 2 means one more opening.
    QCOMPARE(opened, 2);
    Modal::SetHookForTesting({});
}

// Opened, the window has no condominium chosen: every operation asks for one
// first, and nothing is read or written.
void TestStrumenti::noCondominiumIsChosenForTheUser_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Verifica") << "btnVerifica";
    QTest::newRow("Importa da CSV") << "btnImporta";
    QTest::newRow("Schede eliminate") << "btnEliminate";
    QTest::newRow("Esporta .xlsx") << "btnEsporta";
    QTest::newRow("Storico") << "btnStorico";
}

void TestStrumenti::noCondominiumIsChosenForTheUser()
{
    QFETCH(QString, button);
    // Compared byte for byte at the end, to prove that no button wrote to the archive.
    const QByteArray before = ReadAll(m_archive);
    TfrmStrumenti w;
    QCOMPARE(w.cmbArchivio->currentIndex(), -1);
    QVERIFY(w.ArchivioScelto().isEmpty());
    bool opened = false;
    Modal::SetHookForTesting([&](QDialog *) {
        opened = true;
        return 0;
    });
    // A valid answer is waiting, so if the import did ask for a file it would go ahead and show up
    // in the checks below.
    FileDialog::QueueAnswer(m_env->path("mai.csv")); // never asked for
    // The button is looked up by its object name, which must therefore match the name in the data
    // row.
    w.findChild<QPushButton *>(button)->click();
    const auto shown = MessageBox::TakeShown();
    // Exactly one message: the operation stops at the request and does not add an error of its
    // own.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Selezionare un condominio."));
    QVERIFY(!opened);
    QCOMPARE(w.grdRisultati->rowCount(), 0);
    QCOMPARE(ReadAll(m_archive), before);
    QVERIFY(!QFileInfo::exists(m_env->path("Vellora.xlsx")));
    // The hook refers to the local flag, so it must not outlive this test.
    Modal::SetHookForTesting({});
}

void TestStrumenti::verificaShowsProblemsAndPrints()
{
    TfrmStrumenti w;
    w.cmbArchivio->setCurrentIndex(w.cmbArchivio->findData(QStringLiteral("Aurora.vlr")));
    // There is nothing to print until a check has been run.
    QVERIFY(!w.btnStampa->isEnabled());
    w.btnVerifica->click();
    // One row for each problem, not for each record: record 2 appears twice, once for its tax code
    // and once for its IBAN. The number is the record's position in the archive, from 1.
    QCOMPARE(Column(w.grdRisultati, 0), (QStringList{"2", "2"}));
    QCOMPARE(Column(w.grdRisultati, 1), (QStringList{"Errato", "Errato"}));
    QCOMPARE(Column(w.grdRisultati, 2), (QStringList{"Codice fiscale", "IBAN condomino"}));
    QCOMPARE(Column(w.grdRisultati, 3), (QStringList{"RSSMRA80A01H501X", "IT60"}));
    QCOMPARE(Column(w.grdRisultati, 4), (QStringList{"errato", "lunghezza errata"}));
    // Two of the four records are counted, as the deleted ones are not checked. That is why the
    // bad code of record 3 is missing from the table.
    QCOMPARE(w.lblEsito->text(), QStringLiteral("Schede controllate: 2; problemi: 2"));
    QVERIFY(MessageBox::TakeShown().isEmpty());

    const QString pdf = m_env->path("verifica.pdf");
    // The queued answer sends the print to a PDF file, whose text can then be read back.
    PrintDialog::QueueAnswer(pdf);
    QVERIFY(w.btnStampa->isEnabled());
    w.btnStampa->click();
    QByteArray text;
    QVERIFY(PdfToText(pdf, {}, &text));
    const QString printed = QString::fromUtf8(text);
    QVERIFY2(printed.contains(QStringLiteral("RSSMRA80A01H501X")), qPrintable(printed));
    QVERIFY(printed.contains(QStringLiteral("Schede controllate: 2; problemi: 2")));
}

void TestStrumenti::verificaDoubleClickOpensTheRecordInTheEditor()
{
    frmAvvio->show();
    // The hook acts as the user while the window is open: it picks the archive, runs the check and
    // double-clicks a result.
    Modal::SetHookForTesting([](QDialog *d) {
        auto *w = qobject_cast<TfrmStrumenti *>(d);
        w->cmbArchivio->setCurrentIndex(w->cmbArchivio->findData(QStringLiteral("Aurora.vlr")));
        w->btnVerifica->click();
        // Emits the table's own signal, with no mouse needed. Row 1 is the second problem, the
        // IBAN one, and it too belongs to record 2.
        w->grdRisultati->cellDoubleClicked(1, 0);
        // Hands back the result that the double click left in the window, so the caller goes on as
        // after a real closing. A fixed 0 would hide it.
        return w->result();
    });
    frmAvvio->imgStrumenti->click();
    QVERIFY(frmProprietari->isVisible());
    QVERIFY(!frmAvvio->isVisible());
    QCOMPARE(frmProprietari->lblFile, m_archive);
    // This is the record's number, not the row that was clicked: row 1 must lead to record 2.
    QCOMPARE(frmProprietari->lblPosizione, QStringLiteral("2"));
    QCOMPARE(frmProprietari->Box(TScheda::Condomino)->text(), QStringLiteral("Errato"));
    QCOMPARE(frmProprietari->Box(TScheda::Iban)->text(), QStringLiteral("IT60"));
    // The editor is shared with the other tests, so it is put away again.
    frmProprietari->hide();
}

void TestStrumenti::importaShowsThenAppends()
{
    const QByteArray before = ReadAll(m_archive);
    TfrmStrumenti w;
    ChooseToImport(w, m_env->path("elenco.csv"),
                   "Cognome e nome;Codice fiscale;Cap\nNuovo Uno;RSSMRA80A01H501U;00100\nNuovo Due;XX;0010099\n");
    QCOMPARE(ReadAll(m_archive), before); // only shown so far
    QCOMPARE(Column(w.grdRisultati, 0), (QStringList{"2", "3"}));
    QCOMPARE(Column(w.grdRisultati, 1), (QStringList{"Nuovo Uno", "Nuovo Due"}));
    // The second code has seven characters, "0010099", and is shown cut to the five that are
    // stored.
    QCOMPARE(Column(w.grdRisultati, 3), (QStringList{"00100", "00100"})); // as it will be stored
    const QStringList problems = Column(w.grdRisultati, 4);
    QVERIFY(problems[0].isEmpty());
    // The second row has two faults, the shortened postal code and the tax code, and its one cell
    // must name both.
    QVERIFY2(problems[1].contains(QStringLiteral("\"CAP\"")) && problems[1].contains(QStringLiteral("Codice fiscale")),
             qPrintable(problems[1]));
    // Problems are pointed out but do not stop the import; the user decides.
    QVERIFY(w.btnConferma->isEnabled());

    // The question names the condominium; No imports nothing.
    MessageBox::QueueAnswer(MessageBox::No);
    w.btnConferma->click();
    auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Confirmation);
    QCOMPARE(shown[0].text, QStringLiteral("Importare 2 schede nel condominio Aurora?"));
    QCOMPARE(ReadAll(m_archive), before);
    // After a No the rows stay ready, so the user can confirm later without choosing the file
    // again.
    QVERIFY(w.btnConferma->isEnabled());

    // No answer is queued this time, so the default one applies, and it confirms.
    w.btnConferma->click();
    shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].text, QStringLiteral("Schede importate: 2"));
    const QByteArray after = ReadAll(m_archive);
    // Records have a fixed size and new ones go at the end. The file grows by exactly two records
    // and everything before them stays byte for byte the same.
    QCOMPARE(after.size(), before.size() + 2 * TScheda::Size);
    QCOMPARE(after.left(before.size()), before);
    QVERIFY(!w.btnConferma->isEnabled()); // imported once, not twice
}

// The same file a second time: the question says that its rows are already
// in the archive.
void TestStrumenti::importaTwiceWarns()
{
    TfrmStrumenti w;
    // The second row has no tax code, yet it must be recognised as already present when the file
    // is imported again.
    const QByteArray csv = "Condomino;CodFisc\nNuovo Uno;NVOUNO80A01H501X\nNuovo Due;\n";
    ChooseToImport(w, m_env->path("nuovi.csv"), csv);
    // Drops whatever the choice of the file showed, so that the first message below is the
    // question itself.
    MessageBox::TakeShown();
    w.btnConferma->click();
    // Compared in full, so a warning in front of the question would fail: the first time nothing
    // is a repeat. If no message came, value(0) gives an empty one and the check fails without
    // reading past the list.
    QCOMPARE(MessageBox::TakeShown().value(0).text, QStringLiteral("Importare 2 schede nel condominio Aurora?"));
    const QByteArray once = ReadAll(m_archive);

    ChooseToImport(w, m_env->path("nuovi.csv"), csv);
    MessageBox::TakeShown();
    MessageBox::QueueAnswer(MessageBox::No);
    w.btnConferma->click();
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    // The warning is put before the usual question in the same message; the repeated rows are
    // still offered for import, not dropped.
    QVERIFY2(shown[0].text.startsWith(QStringLiteral("Attenzione: 2 delle schede da importare sono già nell'archivio")),
             qPrintable(shown[0].text));
    QVERIFY(shown[0].text.endsWith(QStringLiteral("Importare 2 schede nel condominio Aurora?")));
    QCOMPARE(ReadAll(m_archive), once);
}

void TestStrumenti::importaRefusesABadFile()
{
    const QByteArray before = ReadAll(m_archive);
    TfrmStrumenti w;
    ChooseToImport(w, m_env->path("guasto.csv"), "Condomino;Note\nUno;a\nDue;b;c\n");
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Warning);
    QVERIFY2(shown[0].text.contains(QStringLiteral("Riga 3")), qPrintable(shown[0].text));
    QVERIFY(!w.btnConferma->isEnabled());
    QCOMPARE(w.grdRisultati->rowCount(), 0);
    QCOMPARE(ReadAll(m_archive), before);
}

// Letters the archive's code page lacks: the preview shows the near letters
// that will be stored, and its notes say what became what.
void TestStrumenti::importaTellsNearLetters()
{
    TfrmStrumenti w;
    // Both rows must stay importable in the preview: one has letters to replace, the other is
    // plain and must get no note.
    ChooseToImport(w, m_env->path("elenco.csv"), "Condomino;Citta\nȘtefan Łukasz;Kraków\nRossi;Roma\n");
    QCOMPARE(Column(w.grdRisultati, 1), (QStringList{"Stefan Lukasz", "Rossi"}));
    // The ó is kept: only letters that cannot be stored are replaced, not every accented one.
    QCOMPARE(Column(w.grdRisultati, 2), (QStringList{QString::fromUtf8("Kraków"), "Roma"}));
    QCOMPARE(Column(w.grdRisultati, 3),
             (QStringList{QString::fromUtf8("Cognome e nome condomino: «Ștefan Łukasz» è stato salvato come «Stefan Lukasz»."),
                          QString()}));
}

// The preview's columns are named as in the record editor and show each value
// as it will be stored: codes in capitals, a joined town and province apart.
void TestStrumenti::importaPreviewShowsWhatIsStored()
{
    TfrmStrumenti w;
    // The town cell "Napoli na" holds two values, and the tax code is in small letters, so each
    // needs a change before it is stored.
    ChooseToImport(w, m_env->path("elenco.csv"),
                   QString::fromUtf8("Condomino;Città di residenza;CodFisc;Cap\n"
                                     "Rossi Mario;Napoli na;rssmra80a01h501u;80100\n").toUtf8());
    QStringList headers;
    for (int c = 0; c < w.grdRisultati->columnCount(); ++c)
        headers << w.grdRisultati->horizontalHeaderItem(c)->text();
    // The file has four columns but the preview shows five fields: the province gets a column of
    // its own, taken from the town cell. The line number comes first and the problems last.
    QCOMPARE(headers, (QStringList{"Riga", "Cognome e nome condomino", QString::fromUtf8("Città"), "Provincia",
                                   "Codice fiscale", "CAP", "Problemi"}));
    QStringList row;
    for (int c = 0; c < w.grdRisultati->columnCount(); ++c)
        row << w.grdRisultati->item(0, c)->text();
    QCOMPARE(row, (QStringList{"2", "Rossi Mario", "Napoli", "NA", "RSSMRA80A01H501U", "80100", ""}));

    MessageBox::TakeShown();
    w.btnConferma->click(); // confirmed by the default answer
    const QByteArray bytes = ReadAll(m_archive);
    // Four records from Standard and the imported one.
    QCOMPARE(bytes.size(), 5 * TScheda::Size);
    TScheda stored;
    // Copies the fifth record's raw bytes, at offset 4 * Size, and reads the fields from them.
    // This checks what is in the file, not what the window shows.
    std::memcpy(stored.Data(), bytes.constData() + 4 * TScheda::Size, TScheda::Size);
    QCOMPARE(stored.Get(TScheda::Citta), QStringLiteral("Napoli"));
    QCOMPARE(stored.Get(TScheda::Prov), QStringLiteral("NA"));
    QCOMPARE(stored.Get(TScheda::CodFisc), QStringLiteral("RSSMRA80A01H501U"));
}

void TestStrumenti::eliminateAndRipristina()
{
    TfrmStrumenti w;
    w.cmbArchivio->setCurrentIndex(w.cmbArchivio->findData(QStringLiteral("Aurora.vlr")));
    // The table lists the records marked as deleted and leaves out records 1 and 2.
    w.btnEliminate->click();
    // The record number first, as in every table of the window.
    QCOMPARE(Column(w.grdRisultati, 0), (QStringList{"3", "4"}));
    QCOMPARE(Column(w.grdRisultati, 1), (QStringList{"Nascosto", "Altro nascosto"}));
    QCOMPARE(Column(w.grdRisultati, 2), (QStringList{"XX", ""}));

    // Refused at the confirmation: nothing written.
    const QByteArray before = ReadAll(m_archive);
    // Row 1 of this table is record 4, as row 0 is record 3. Taking the row for the record number
    // would restore the wrong one.
    w.grdRisultati->selectRow(1);
    MessageBox::QueueAnswer(MessageBox::No);
    w.btnRipristina->click();
    QCOMPARE(ReadAll(m_archive), before);
    MessageBox::TakeShown();

    // Confirmed: only the marker of record 4 changes.
    w.grdRisultati->selectRow(1);
    MessageBox::QueueAnswer(MessageBox::Yes);
    w.btnRipristina->click();
    const auto shown = MessageBox::TakeShown();
    // The question, which names the person, and then the outcome.
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown[0].text.contains(QStringLiteral("Altro nascosto")));
    // The expected file is made from the original bytes with record 4 alone swapped for one whose
    // marker reads "OK". The replacement has the same length, so nothing after it would shift, and
    // comparing the whole file shows that no other byte changed.
    TScheda restored = Standard()[3];
    restored.Set(TScheda::Visibile, QStringLiteral("OK"));
    QByteArray expected = before;
    expected.replace(3 * TScheda::Size, TScheda::Size, QByteArray(restored.Data(), TScheda::Size));
    QCOMPARE(ReadAll(m_archive), expected);
    // The table is brought up to date after the restore, so the record cannot be chosen a second
    // time.
    QCOMPARE(Column(w.grdRisultati, 1), QStringList{"Nascosto"});
}

void TestStrumenti::esportaXlsx_data()
{
    // The position in the list of tables; each table is written to a file name of its own.
    QTest::addColumn<int>("table");
    QTest::addColumn<QString>("file");
    QTest::newRow("registry") << 0 << "Vellora.xlsx";
    QTest::newRow("owners and properties") << 1 << "Proprietari_e_Immobili.xlsx";
}

void TestStrumenti::esportaXlsx()
{
    QFETCH(int, table);
    QFETCH(QString, file);
    TfrmStrumenti w;
    w.cmbArchivio->setCurrentIndex(w.cmbArchivio->findData(QStringLiteral("Aurora.vlr")));
    w.cmbTabella->setCurrentIndex(table);
    // A single message reports the success and asks whether to open the file; the Yes leads to the
    // entry in the opened list.
    MessageBox::QueueAnswer(MessageBox::Yes); // open it
    w.btnEsporta->click();
    const QString path = m_env->path(file);
    QVERIFY(ReadAll(path).startsWith("PK")); // a zip container
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Confirmation);
    QVERIFY(shown[0].text.contains(QStringLiteral("esportate con successo")));
    // The path is in quotes, and there is one request to open for the one Yes.
    QCOMPARE(m_env->opened, QStringList{QLatin1Char('"') + path + QLatin1Char('"')});
}

void TestStrumenti::unreadableArchiveIsTold()
{
    TfrmStrumenti w;
    // Chosen while the archive is still there. It is replaced only afterwards, so the window holds
    // a choice that has since become unreadable.
    w.cmbArchivio->setCurrentIndex(w.cmbArchivio->findData(QStringLiteral("Aurora.vlr")));
    QFile::remove(m_archive);
    // A folder with the archive's name: the path still exists, but it cannot be read as a file.
    QVERIFY(QDir(m_env->folder()).mkdir(QStringLiteral("Aurora.vlr")));
    for (QPushButton *b : {w.btnVerifica, w.btnEliminate, w.btnEsporta}) {
        b->click();
        // Emptied on each round, so the count of one holds for each button by itself.
        const auto shown = MessageBox::TakeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MessageBox::Error);
        QVERIFY(!shown[0].text.contains(QStringLiteral("successo")));
    }
    // A failed export leaves no file behind and offers nothing to open.
    QVERIFY(!QFileInfo::exists(m_env->path("Vellora.xlsx")));
    QVERIFY(m_env->opened.isEmpty());
}

QTEST_MAIN(TestStrumenti)
#include "tst_strumenti.moc"
