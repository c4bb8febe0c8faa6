// The history in the windows: the record editor's Salva and Elimina and the
// archive tools' import and Ripristina each leave their line; Storico della
// scheda shows a record's changes newest first and prints them; Storico
// dell'archivio shows a period's changes and the owner of a unit on a date;
// a full disk costs the history, and the user is told, never the record.
#include "app/ui/TfrmStrumenti.h"
#include "archives/ui/TfrmApriArchivio.h"
#include "app/ui/WindowRegistry.h"
#include "common/FullDisk.h"
#include "common/TestSupport.h"
#include "common/WorkbookCells.h"
#include "editor/ui/TfrmProprietari.h"
#include "history/JournalReader.h"
#include "history/JournalWriter.h"
#include "history/ui/TfrmStoricoArchivio.h"
#include "history/ui/TfrmStoricoScheda.h"
#include "storage/TArchivio.h"
#include "widgets/PictureButton.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/Modal.h"
#include "widgets/PrintDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include "editor/CampiEditor.h"
#include "history/ui/HistoryTable.h"
#include <QtTest>

namespace {

using Changes = QList<QStringList>; // operation, number, field, before, after

// Flattens the journal to one row per changed field, so a line that changes three fields gives
// three rows. Entries keep the order in which ReadEntries delivers them.
Changes JournalChanges(const QString &archive, QStringList *notices = nullptr)
{
    QList<History::Entry> entries;
    QStringList seen;
    QString error;
    // A failed read is logged and does not stop the test by itself; the caller then compares
    // whatever entries there are.
    if (!History::ReadEntries(archive, {}, entries, seen, error))
        qWarning("%s", qPrintable(error));
    if (notices)
        *notices = seen;
    Changes out;
    for (const History::Entry &e : entries)
        for (const History::FieldChange &c : e.changes)
            out.append({History::ActionWord(e.action), QString::number(e.numero), c.field, c.before, c.after});
    return out;
}

// Counts line ends, so an operation counts once however many fields it changed, and a last line
// without its end is not counted.
int JournalLineCount(const QString &archive)
{
    return int(ReadAll(History::JournalPathFor(archive)).count('\n'));
}

// A cell without an item reads as an empty text, so each row has as many texts as the table has
// columns and can be compared whole.
QList<QStringList> Rows(const QTableWidget *t)
{
    QList<QStringList> rows;
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < t->columnCount(); ++c)
            row << (t->item(r, c) ? t->item(r, c)->text() : QString());
        rows << row;
    }
    return rows;
}

// Turns the boxes shown into names, so that a failed comparison prints words instead of numbers.
QStringList Kinds(const QList<MessageBox::Shown> &shown)
{
    // Indexed directly by the box's kind: the names must stay in the order of that enum's values,
    // and a new kind needs its name here.
    static const char *const names[] = {"Warning", "Information", "Error", "Confirmation", "Plain", "Question"};
    QStringList kinds;
    for (const MessageBox::Shown &s : shown)
        kinds << QString::fromLatin1(names[s.kind]);
    return kinds;
}

// The outcome of the conversion is not checked here; a print that gave no text fails at the
// caller's search for the expected words.
QString PdfText(const QString &pdf)
{
    QByteArray text;
    PdfToText(pdf, {QStringLiteral("-layout")}, &text);
    return QString::fromUtf8(text);
}

// Append also creates the file when there is none, which WriteYear needs to start a journal. The
// bytes go in as given, so the caller supplies the line ends. A failed QVERIFY here leaves this
// helper, and the test goes on.
void AppendText(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::Append));
    f.write(bytes);
}

// A part of the message, to be looked for with contains; fromUtf8 is there for the accented
// letter.
const QString kNotice = QString::fromUtf8("non è stato possibile aggiornarne lo storico");

} // namespace

// Each test works on an archive of its own in a fresh environment, while the journal hook and the
// registered windows are set up once and shared by all the tests. The windows run in this process,
// so dialogs, message boxes and file choices are answered in advance through queues and a hook.
class TestHistoryWindows : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the tests in the order they are declared here, so this one is the first, yet
    // initTestCase still runs before it.
    void fieldsNamedAsInTheEditor();
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void editorSaveAndDeleteLeaveOneLineEach();
    void recordHistoryNewestFirstAndPrinted();
    void recordHistoryNeedsAStoredRecord();
    void editorSaveOnFullDiskTellsTheHistoryIsMissing_data();
    void editorSaveOnFullDiskTellsTheHistoryIsMissing();
    void toolsImportAndRestoreLeaveTheirLines();
    void archiveHistoryByPeriodAndText();
    void ownerOfAUnitOnADate_data();
    void ownerOfAUnitOnADate();
    void registryWorkbookWithTheChangesOfAPeriod();
    void deletedArchiveTakesItsHistoryAlong();

private:
    // Made in init and deleted in cleanup, so it is valid only while a test runs.
    TestEnvironment *m_env = nullptr;
    // A path inside m_env. No file is there until the test writes one.
    QString m_archive;
};

// Installs the journal before any window is made, so that what the windows write to an archive in
// this process leaves its lines.
void TestHistoryWindows::initTestCase()
{
    History::InstallJournal();
    WindowRegistry::CreateAll();
}

// Undoes initTestCase in reverse: the windows go first, then TArchivio is left without a journal.
void TestHistoryWindows::cleanupTestCase()
{
    WindowRegistry::DestroyAll();
    TArchivio::SetJournal(nullptr);
}

// Runs before each test and before each row of a test with data, so no row finds the journal lines
// of another.
void TestHistoryWindows::init()
{
    m_env = new TestEnvironment;
    m_archive = m_env->path("Aurora.vlr");
}

// Runs after a failed test too. The hooks capture the test's local variables by reference, so they
// must be gone before another dialog opens; boxes left unread would be counted by the next test.
void TestHistoryWindows::cleanup()
{
    Modal::SetHookForTesting({});
    MessageBox::TakeShown();
    delete m_env;
    m_env = nullptr;
}

void TestHistoryWindows::editorSaveAndDeleteLeaveOneLineEach()
{
    WriteArchive(m_archive, {});
    TfrmProprietari ed;
    ed.cmdNuovoClick(); // the editor as it opens: empty, a new record visible
    ed.lblFile = m_archive;
    ed.Box(TScheda::Condomino)->setText(QStringLiteral("Neri Carla"));
    ed.Box(TScheda::Citta)->setText(QStringLiteral("Roma"));
    ed.cmdSalvaClick();
    // The saved record has taken its number, 1, so the next Salva changes that record instead of
    // adding another.
    QCOMPARE(ed.lblPosizione, QStringLiteral("1"));
    QCOMPARE(JournalLineCount(m_archive), 1);

    ed.Box(TScheda::Condomino)->setText(QStringLiteral("Bianchi Anna"));
    ed.cmdSalvaClick();
    QCOMPARE(JournalLineCount(m_archive), 2);
    ed.cmdSalvaClick(); // nothing changed: nothing to record
    QCOMPARE(JournalLineCount(m_archive), 2);

    // The click below asks and gets its answer before it returns, so the answer has to be queued
    // first.
    MessageBox::QueueAnswer(MessageBox::Yes);
    ed.cmdEliminaClick();
    QCOMPARE(JournalLineCount(m_archive), 3);
    // One Information for each of the three saves, the one without changes included, then the
    // question of Elimina and its own Information.
    QCOMPARE(Kinds(MessageBox::TakeShown()),
             (QStringList{"Information", "Information", "Information", "Confirmation", "Information"}));

    QStringList notices;
    // Three lines give five rows: three fields for the new record, one for the change, one for the
    // deletion. Deleting keeps the record and turns Visibile from OK to NO, so that is the change
    // recorded.
    QCOMPARE(JournalChanges(m_archive, &notices),
             (Changes{{"nuova scheda", "1", "Condomino", "", "Neri Carla"},
                      {"nuova scheda", "1", "Citta", "", "Roma"},
                      {"nuova scheda", "1", "Visibile", "", "OK"},
                      {"modifica", "1", "Condomino", "Neri Carla", "Bianchi Anna"},
                      {"eliminata", "1", "Visibile", "OK", "NO"}}));
    QVERIFY(notices.isEmpty());
}

void TestHistoryWindows::recordHistoryNewestFirstAndPrinted()
{
    WriteArchive(m_archive, {});
    TfrmProprietari ed;
    ed.cmdNuovoClick();
    ed.lblFile = m_archive;
    ed.lblNome->setText(QStringLiteral("Aurora"));
    ed.Box(TScheda::Condomino)->setText(QStringLiteral("Neri Carla"));
    ed.cmdSalvaClick();
    ed.Box(TScheda::Condomino)->setText(QStringLiteral("Bianchi Anna"));
    ed.Box(TScheda::Note)->setText(QStringLiteral("rogito del 3 marzo"));
    ed.cmdSalvaClick();
    // Another record's change and a line damaged by hand stay out.
    {
        // The inner block destroys the archive object before the journal is added to by hand. This
        // record gets number 2, and its line is the journal's third.
        TArchivio a;
        a.Apri(m_archive);
        a.Aggiungi(MakeScheda({{"Condomino", "Altro"}}));
    }
    AppendText(History::JournalPathFor(m_archive), "riga rovinata\n");
    MessageBox::TakeShown();

    const QString pdf = m_env->path("storico.pdf");
    bool opened = false;
    // The hook runs inside the click on cmdStorico further down, while the locals it captures are
    // still alive. A dialog of another type leaves opened false and fails the test there.
    Modal::SetHookForTesting([&](QDialog *d) {
        auto *w = qobject_cast<TfrmStoricoScheda *>(d);
        opened = w != nullptr;
        if (!w)
            return 0;
        const QList<QStringList> rows = Rows(w->grdStorico);
        const QList<QStringList> expected{{"modifica", "Condomino", "Neri Carla", "Bianchi Anna"},
                                          {"modifica", "Note", "", "rogito del 3 marzo"},
                                          {"nuova scheda", "Condomino", "", "Neri Carla"},
                                          {"nuova scheda", "Visibile", "", "OK"}};
        // The checks sit in an inner lambda that returns nothing, because QCOMPARE and QVERIFY
        // leave by a plain return, which the hook, returning an int, could not compile.
        [&] {
            QCOMPARE(rows.size(), expected.size());
            for (int r = 0; r < rows.size(); ++r) {
                // The first three columns are the moment, the workstation and the user. The rest
                // is operation, field, before and after; this table has no column for the record's
                // number.
                QCOMPARE(rows[r].mid(3), expected[r]);
                QCOMPARE(rows[r][1], History::Workstation());
                QCOMPARE(rows[r][2], History::UserName());
            }
            // Counts operations, not rows: the two saves of record 1 make 2, though the table
            // shows four rows.
            QVERIFY2(w->lblEsito->text().contains(QStringLiteral("Modifiche registrate: 2")),
                     qPrintable(w->lblEsito->text()));
            // The number is the line's place in the whole journal: two saves, the other record's
            // line, then the damaged one, the fourth.
            QVERIFY2(w->lblEsito->text().contains(QStringLiteral("Riga 4 dello storico illeggibile")),
                     qPrintable(w->lblEsito->text()));
            // Queued before the click, so that the print goes to this file, which is read once the
            // dialog is over.
            PrintDialog::QueueAnswer(pdf);
            QVERIFY(w->btnStampa->isEnabled());
            w->btnStampa->click();
        }();
        return 0;
    });
    ed.cmdStorico->click();
    QVERIFY(opened);
    const QString printed = PdfText(pdf);
    QVERIFY2(printed.contains(QStringLiteral("Storico della scheda numero 1 - Aurora")), qPrintable(printed));
    QVERIFY2(printed.contains(QStringLiteral("Condomino: \"Neri Carla\" -> \"Bianchi Anna\"")), qPrintable(printed));
    // Newest first on paper as well. Should "nuova scheda" be missing, indexOf gives -1 and the
    // check fails too.
    QVERIFY(printed.indexOf(QStringLiteral("Bianchi Anna")) < printed.indexOf(QStringLiteral("nuova scheda")));
}

// The editor has an archive's path but no record loaded, so the button must answer with a warning
// and open no dialog.
void TestHistoryWindows::recordHistoryNeedsAStoredRecord()
{
    TfrmProprietari ed;
    ed.lblFile = m_archive;
    bool opened = false;
    Modal::SetHookForTesting([&](QDialog *) {
        opened = true;
        return 0;
    });
    ed.cmdStorico->click();
    QVERIFY(!opened);
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(Kinds(shown), QStringList{"Warning"});
    // Reading shown[0] relies on the comparison above, which has left the test unless there is
    // exactly one box.
    QVERIFY(shown[0].text.contains(QStringLiteral("storico")));
}

void TestHistoryWindows::editorSaveOnFullDiskTellsTheHistoryIsMissing_data()
{
    QTest::addColumn<bool>("elimina");
    QTest::newRow("Salva") << false;
    QTest::newRow("Elimina") << true;
}

// The record's rewrite fits in the blocks it has; the journal's line finds
// no room. The record is saved, and after the usual word the user is told
// the history lacks this change.
void TestHistoryWindows::editorSaveOnFullDiskTellsTheHistoryIsMissing()
{
    QFETCH(bool, elimina);
    const QString folder = m_env->path("disco");
    QVERIFY(QDir().mkdir(folder));
    FullDisk disk(folder);
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));
    const QString path = folder + QStringLiteral("/Aurora.vlr");
    // The archive is written before the disk is filled, since a new file would find no room
    // afterwards.
    WriteArchive(path, {MakeScheda({{"Condomino", "Rossi Mario"}})});
    QVERIFY(disk.fill());

    TfrmProprietari ed;
    ed.lblFile = path;
    // Loaded as record 1, so that Salva rewrites the stored record instead of adding one, which
    // would need room.
    ed.CaricaScheda(MakeScheda({{"Condomino", "Rossi Mario"}}), 1);
    ed.Box(TScheda::Condomino)->setText(QStringLiteral("Bianchi Anna"));
    if (elimina) {
        MessageBox::QueueAnswer(MessageBox::Yes);
        ed.cmdEliminaClick();
    } else {
        ed.cmdSalvaClick();
    }
    const auto shown = MessageBox::TakeShown();
    // The notice about the history comes last, after the Information that the operation itself was
    // done; Elimina has its question before both.
    QCOMPARE(Kinds(shown), elimina ? (QStringList{"Confirmation", "Information", "Warning"})
                                   : (QStringList{"Information", "Warning"}));
    QVERIFY2(shown.last().text.contains(kNotice), qPrintable(shown.last().text));
    TScheda stored;
    TArchivio a;
    a.Apri(path, TArchivio::Modo::Lettura);
    int numero = 0;
    QVERIFY(a.Leggi(stored, numero));
    // Elimina hides the record as it is stored: the name typed in the box but not saved is not
    // written, so Rossi Mario stays.
    QCOMPARE(stored.Get(TScheda::Condomino), elimina ? QStringLiteral("Rossi Mario") : QStringLiteral("Bianchi Anna"));
    QCOMPARE(stored.IsHidden(), elimina);
    // Not even the beginning of a line may stay behind, or the next line written would be joined
    // to it.
    QCOMPARE(ReadAll(History::JournalPathFor(path)), QByteArray());
}

void TestHistoryWindows::toolsImportAndRestoreLeaveTheirLines()
{
    WriteArchive(m_archive, {MakeScheda({{"Condomino", "Rossi Mario"}}),
                             MakeScheda({{"Condomino", "Tolto"}, {"Visibile", "NO"}})});
    TfrmStrumenti w;
    // findData gives -1 for a file not in the list, which would leave no archive chosen.
    w.cmbArchivio->setCurrentIndex(w.cmbArchivio->findData(QStringLiteral("Aurora.vlr")));
    const QString csv = m_env->path("elenco.csv");
    {
        // The inner block closes the file, and so writes out its buffer, before the import reads
        // it.
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Condomino;Citta\nVerdi Luca;Roma\nGialli Sara;Bari\n");
    }
    FileDialog::QueueAnswer(csv);
    w.btnImporta->click();
    w.btnConferma->click();
    // One line for each imported record, not one for the whole import.
    QCOMPARE(JournalLineCount(m_archive), 2);

    w.btnEliminate->click();
    // The list of deleted records has the hidden record 2 in its first row; the journal check
    // below confirms it by its number.
    w.grdRisultati->selectRow(0);
    MessageBox::QueueAnswer(MessageBox::Yes);
    w.btnRipristina->click();
    QCOMPARE(JournalLineCount(m_archive), 3);
    QCOMPARE(Kinds(MessageBox::TakeShown()),
             (QStringList{"Confirmation", "Information", "Confirmation", "Information"}));
    // The archive had two records, so the imported ones are numbers 3 and 4. Three rows for each
    // and one for the restored record make seven.
    QCOMPARE(JournalChanges(m_archive),
             (Changes{{"importata", "3", "Condomino", "", "Verdi Luca"},
                      {"importata", "3", "Citta", "", "Roma"},
                      {"importata", "3", "Visibile", "", "OK"},
                      {"importata", "4", "Condomino", "", "Gialli Sara"},
                      {"importata", "4", "Citta", "", "Bari"},
                      {"importata", "4", "Visibile", "", "OK"},
                      {"ripristinata", "2", "Visibile", "NO", "OK"}}));
}

namespace {
// A journal of a year on Aurora.vlr, written by hand: unit 1 (Via Po 3,
// sheet 12 parcel 345 sub 7) sold by Rossi to Bianchi on 10 March 2025 and
// back to Rossi on 20 August; unit 2 (Via Po 5, sub 8) came on 1 May.
void WriteYear(const QString &archive)
{
    // The records hold the state after the last journal line, so unit 1 belongs to Rossi again.
    // These records leave no journal lines of their own.
    WriteArchive(archive, {MakeScheda({{"Condomino", "Rossi Mario"}, {"ViaImmobile", "Via Po 3"}, {"Foglio", "12"},
                                       {"Particella", "345"}, {"Sub", "7"}}),
                           MakeScheda({{"Condomino", "Verdi Luca"}, {"ViaImmobile", "Via Po 5"}, {"Foglio", "12"},
                                       {"Particella", "345"}, {"Sub", "8"}})});
    // After the number come groups of three, field, before and after: the second line has two
    // groups and so gives two rows. Unit 1 has no "nuova scheda" line, so its owner before 10
    // March can be known only from the "before" text of its first change.
    AppendText(History::JournalPathFor(archive),
               "v1\t2025-03-10 11:00:00\tPC-UFFICIO\tanna\tmodifica\t1\tCondomino\tRossi Mario\tBianchi Anna\n"
               "v1\t2025-05-01 16:30:00\tPC-UFFICIO\tanna\tnuova scheda\t2\tCondomino\t\tVerdi Luca\tViaImmobile\t\tVia Po 5\n"
               "v1\t2025-08-20 08:00:00\tPORTATILE\tluca\tmodifica\t1\tCondomino\tBianchi Anna\tRossi Mario\n");
}

// Storico dell'archivio as opened from Strumenti archivio on Aurora.
void WithArchiveHistory(const std::function<void(TfrmStoricoArchivio &)> &use)
{
    // The archive must be written before this is called, as the tools window has to find it in its
    // list.
    TfrmStrumenti tools;
    tools.cmbArchivio->setCurrentIndex(tools.cmbArchivio->findData(QStringLiteral("Aurora.vlr")));
    bool opened = false;
    // The hook refers to the variables of this helper, so no other dialog may open after it
    // returns until the hook is replaced or cleanup clears it.
    Modal::SetHookForTesting([&](QDialog *d) {
        if (auto *w = qobject_cast<TfrmStoricoArchivio *>(d)) {
            opened = true;
            use(*w);
        }
        return 0;
    });
    tools.btnStorico->click();
    QVERIFY(opened);
}
} // namespace

void TestHistoryWindows::archiveHistoryByPeriodAndText()
{
    WriteYear(m_archive);
    WithArchiveHistory([](TfrmStoricoArchivio &w) {
        w.dtDal->setDate(QDate(2025, 3, 1));
        w.dtAl->setDate(QDate(2025, 8, 19));
        w.btnMostra->click();
        const QList<QStringList> rows = Rows(w.grdRisultati);
        // The period ends the day before the change of 20 August. One field from March and two
        // from May make three rows, May's first as the newest, with its fields in the order of the
        // line.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], (QStringList{"2025-05-01 16:30:00", "PC-UFFICIO", "anna", "nuova scheda", "2", "Condomino", "",
                                       "Verdi Luca"}));
        QCOMPARE(rows[2].mid(3), (QStringList{"modifica", "1", "Condomino", "Rossi Mario", "Bianchi Anna"}));

        // A text narrows it (any case), across the whole period.
        w.dtAl->setDate(QDate(2025, 12, 31));
        QTest::keyClicks(w.txtTesto, QStringLiteral("BIANCHI"));
        // Return starts the search by itself, without a click on btnMostra.
        QTest::keyClick(w.txtTesto, Qt::Key_Return);
        // The name is found both as the new owner in March and as the old one in August; the
        // August row, from PORTATILE, comes first.
        QCOMPARE(w.grdRisultati->rowCount(), 2);
        QCOMPARE(w.grdRisultati->item(0, 1)->text(), QStringLiteral("PORTATILE"));
        QCOMPARE(w.grdRisultati->item(1, 1)->text(), QStringLiteral("PC-UFFICIO"));
        QCOMPARE(w.PrintLines().size(), 2);

        // A period the wrong way round is refused.
        w.dtDal->setDate(QDate(2026, 1, 1));
        w.btnMostra->click();
        // The boxes are read here for the first time, so a single Warning also shows that the two
        // searches before it raised none.
        QCOMPARE(Kinds(MessageBox::TakeShown()), QStringList{"Warning"});
    });
}

void TestHistoryWindows::ownerOfAUnitOnADate_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("owners"); // "N owner"
    // The address is typed in small letters while the archive has "Via Po 3", so case must not
    // matter. Dates sit on both sides of each change: a change counts for the whole of its day, so
    // 10 March, with the sale at 11:00, already gives Bianchi.
    QTest::newRow("address, before the sale") << "via po 3" << "" << QDate(2025, 3, 9) << QStringList{"1 Rossi Mario"};
    QTest::newRow("address, day of the sale") << "via po 3" << "" << QDate(2025, 3, 10) << QStringList{"1 Bianchi Anna"};
    QTest::newRow("cadastre, during the sale") << "" << "7" << QDate(2025, 6, 30) << QStringList{"1 Bianchi Anna"};
    QTest::newRow("cadastre, after the sale undone") << "" << "7" << QDate(2025, 8, 20) << QStringList{"1 Rossi Mario"};
    // Unit 2 came on 1 May, so the day before it has no owner and the result is empty, not an
    // error.
    QTest::newRow("unit not there yet") << "" << "8" << QDate(2025, 4, 30) << QStringList{};
    QTest::newRow("unit there") << "" << "8" << QDate(2025, 5, 1) << QStringList{"2 Verdi Luca"};
}

void TestHistoryWindows::ownerOfAUnitOnADate()
{
    QFETCH(QString, address);
    QFETCH(QString, sub);
    QFETCH(QDate, date);
    QFETCH(QStringList, owners);
    WriteYear(m_archive);
    WithArchiveHistory([&](TfrmStoricoArchivio &w) {
        // Both units share sheet 12 and parcel 345, so it is the sub that tells them apart.
        if (address.isEmpty()) {
            QTest::keyClicks(w.txtFoglio, QStringLiteral("12"));
            QTest::keyClicks(w.txtParticella, QStringLiteral("345"));
            QTest::keyClicks(w.txtSub, sub);
        } else {
            QTest::keyClicks(w.txtIndirizzo, address);
        }
        w.dtData->setDate(date);
        w.btnProprietario->click();
        QStringList got;
        for (const QStringList &row : Rows(w.grdRisultati))
            got << row[0] + QLatin1Char(' ') + row[1];
        QCOMPARE(got, owners);
        // With no owner found there is nothing to print, and the empty table is the whole answer:
        // no message box appears.
        QCOMPARE(w.btnStampa->isEnabled(), !owners.isEmpty());
        QVERIFY(MessageBox::TakeShown().isEmpty());
    });
}

// Esporta .xlsx of the registry with "le variazioni dal ... al ...": the
// workbook gets the sheet Variazioni with the changes of that period; the
// owners table has no such sheet, and neither has the registry unasked.
void TestHistoryWindows::registryWorkbookWithTheChangesOfAPeriod()
{
    WriteYear(m_archive);
    TfrmStrumenti w;
    w.cmbArchivio->setCurrentIndex(w.cmbArchivio->findData(QStringLiteral("Aurora.vlr")));
    const QString xlsx = m_env->path("Vellora.xlsx");

    // Entry 1 is the owners table and entry 0 the registry; the option for the changes is enabled
    // for the registry alone.
    w.cmbTabella->setCurrentIndex(1);
    QVERIFY(!w.chkVariazioni->isEnabled());
    w.cmbTabella->setCurrentIndex(0);
    QVERIFY(w.chkVariazioni->isEnabled());
    MessageBox::QueueAnswer(MessageBox::No); // do not open the file
    w.btnEsporta->click();
    QCOMPARE(WorkbookSheetNames(xlsx), QStringList{"Vellora"});

    w.chkVariazioni->setChecked(true);
    w.dtVariazioniDal->setDate(QDate(2025, 3, 10));
    w.dtVariazioniAl->setDate(QDate(2025, 5, 31));
    MessageBox::QueueAnswer(MessageBox::No);
    w.btnEsporta->click();
    // One question for each of the two exports, whether to open the file.
    QCOMPARE(Kinds(MessageBox::TakeShown()), (QStringList{"Confirmation", "Confirmation"}));
    QCOMPARE(WorkbookSheetNames(xlsx), (QStringList{"Vellora", "Variazioni"}));
    const QList<QStringList> cells = WorkbookSheetCells(xlsx, 2);
    // The header, one field from 10 March and two from 1 May. Here the oldest change comes first,
    // the reverse of the window's table.
    QCOMPARE(cells.size(), 4);
    QCOMPARE(cells[1], (QStringList{"2025-03-10 11:00:00", "PC-UFFICIO", "anna", "modifica", "1", "Condomino",
                                    "Rossi Mario", "Bianchi Anna"}));
    QCOMPARE(cells[3].mid(5), (QStringList{"ViaImmobile", "", "Via Po 5"}));
    QVERIFY2(w.lblEsito->text().contains(QStringLiteral("Foglio Variazioni: 3 campi cambiati")),
             qPrintable(w.lblEsito->text()));

    // A period the wrong way round writes nothing.
    const QByteArray before = ReadAll(xlsx);
    // The end is still 31 May, so the start now falls after it. Comparing the bytes shows that the
    // workbook of the previous export was left untouched.
    w.dtVariazioniDal->setDate(QDate(2025, 6, 1));
    w.btnEsporta->click();
    QCOMPARE(Kinds(MessageBox::TakeShown()), QStringList{"Warning"});
    QCOMPARE(ReadAll(xlsx), before);
}

// A condominium deleted from the chooser leaves no history behind that a
// new condominium of the same name would show as its own; another
// condominium's history stays.
void TestHistoryWindows::deletedArchiveTakesItsHistoryAlong()
{
    WriteYear(m_archive);
    const QString other = m_env->path("Borgo.vlr");
    WriteYear(other);
    // This window is shared and outlives the single test, so any path left in it is cleared before
    // it is shown. Both archives are already written by then.
    frmApriArchivio->lblFile.clear();
    frmApriArchivio->show();
    QListWidget *list = frmApriArchivio->lstFiles;
    const QList<QListWidgetItem *> found = list->findItems(QStringLiteral("Aurora.vlr"), Qt::MatchExactly);
    // Must hold before found.first() is used: on an empty list that call is not valid.
    QCOMPARE(found.size(), 1);
    list->setCurrentItem(found.first());
    found.first()->setSelected(true);
    MessageBox::QueueAnswer(MessageBox::Yes);
    frmApriArchivio->btnElimina->click();
    frmApriArchivio->hide();
    QCOMPARE(Kinds(MessageBox::TakeShown()), (QStringList{"Confirmation", "Information"}));
    QVERIFY(!QFileInfo::exists(m_archive));
    // The path is worked out from the archive's name, so a journal left here would be taken up by
    // the next archive called Aurora.
    QVERIFY(!QFileInfo::exists(History::JournalPathFor(m_archive)));
    QVERIFY(QFileInfo::exists(History::JournalPathFor(other)));

    // The same name again starts with no past.
    WriteArchive(m_archive, {MakeScheda({{"Condomino", "Nuovo"}})});
    QVERIFY(JournalChanges(m_archive).isEmpty());
}

// In the program the tables name the fields as the editor does.
void TestHistoryWindows::fieldsNamedAsInTheEditor()
{
    // Unlike the other editor tests this one does not call cmdNuovoClick, so the new record has no
    // Visibile value and the journal line holds just the two typed fields.
    WriteArchive(m_archive, {});
    TfrmProprietari ed;
    ed.lblFile = m_archive;
    ed.Box(TScheda::Condomino)->setText(QStringLiteral("Neri Carla"));
    ed.Box(TScheda::Citta)->setText(QStringLiteral("Roma"));
    ed.cmdSalvaClick();
    MessageBox::TakeShown();
    // The captions are set for all history tables, not for this one alone.
    HistoryTable::SetFieldCaptions(&CampiEditor::CaptionOfName);
    QTableWidget table;
    QList<History::Entry> entries;
    QStringList notices;
    QString error;
    QVERIFY(History::ReadEntries(m_archive, {}, entries, notices, error));
    // With false the table has no column for the record's number, so the field's name is in column
    // 4. The texts returned are checked for the caption as well.
    const QStringList lines = HistoryTable::Fill(&table, entries, false);
    // Put back before the tests that follow, which expect the stored names such as "Condomino" in
    // the tables.
    HistoryTable::SetFieldCaptions({});
    QStringList fields;
    for (int r = 0; r < table.rowCount(); ++r)
        fields << table.item(r, 4)->text();
    QCOMPARE(fields, (QStringList{QStringLiteral("Cognome e nome condomino"), QString::fromUtf8("Città")}));
    // Names beyond the plain boxes: a numbered file field gets its number without the leading
    // zero, and an unknown name comes back unchanged.
    QCOMPARE(CampiEditor::CaptionOfName(QStringLiteral("File02")), QStringLiteral("Allegato 2"));
    QCOMPARE(CampiEditor::CaptionOfName(QStringLiteral("Visibile")), QStringLiteral("Scheda visibile"));
    QCOMPARE(CampiEditor::CaptionOfName(QStringLiteral("Sconosciuto")), QStringLiteral("Sconosciuto"));
    QVERIFY2(lines.join(QLatin1Char('\n')).contains(QString::fromUtf8("Città")), qPrintable(lines.join('\n')));
}

// The tests create widgets, so they need the QApplication that QTEST_MAIN provides.
QTEST_MAIN(TestHistoryWindows)
#include "tst_history_windows.moc"
