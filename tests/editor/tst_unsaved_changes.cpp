// Typed changes are never thrown away without a question: Nuovo, Esci and a
// record chosen in the list ask "Salvare le modifiche alla scheda?" while the
// editor holds changes not in the archive; Sì saves them, No lets them go,
// Annulla stays on the record as typed.
#include "common/TestSupport.h"
#include "editor/ui/TfrmProprietari.h"
#include "storage/TArchivio.h"
#include "storage/TScheda.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"
#include "widgets/WindowFlow.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {
const QString kQuestion = QStringLiteral("Salvare le modifiche alla scheda?");

// Returns the owner's name in the given record, or a marker text when there is no such record. The
// marker lets a test state that a record must be absent, as the checks on number 3 do.
QString StoredOwner(const QString &archive, int numero)
{
    TArchivio archivio;
    archivio.Apri(archive, TArchivio::Modo::Lettura);
    archivio.Posiziona(numero);
    TScheda scheda;
    int letto = 0;
    if (!archivio.Leggi(scheda, letto))
        return QStringLiteral("<nessuna scheda>");
    return scheda.Get(TScheda::Condomino);
}

TScheda Owner(const QString &name) { return MakeScheda({{QStringLiteral("Condomino"), name}}); }
} // namespace

class TestUnsavedChanges : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void leavingAChangedRecordAsks_data();
    void leavingAChangedRecordAsks();
    void nothingChangedAsksNothing_data();
    void nothingChangedAsksNothing();
    void duplicateNotYetSavedAsks();
    void statusLineFollowsTheRecord();

private:
    QString archive() const { return env->path(QStringLiteral("Condominio.vlr")); }
    // Does what the row names; true when the editor let the record go.
    bool leave(const QString &how);

    TestEnvironment *env = nullptr;
    TfrmProprietari *ed = nullptr;
    // Stands in for the window the editor was opened from: Esci must bring it back into view.
    // Being a member, it outlives the editor that each row creates and deletes.
    QWidget start;
};

// The archive has to be written before OpenArchive reads it. Every row therefore starts with
// exactly two records, and a third can only come from a save made by the test.
void TestUnsavedChanges::init()
{
    env = new TestEnvironment;
    WriteArchive(archive(), {Owner(QStringLiteral("ROSSI MARIO")), Owner(QStringLiteral("BIANCHI LUCA"))});
    ed = new TfrmProprietari;
    frmProprietari = ed;
    WindowFlow::SetStartWindow([this] { return &start; });
    ed->OpenArchive(archive(), QStringLiteral("Condominio"), &start);
    QVERIFY(ed->isVisible());
    // Runs the events still waiting after the window was shown, so that a message raised by one of
    // them would be caught by the next check and not be counted in a test.
    QTest::qWait(0);
    QVERIFY(MessageBox::TakeShown().isEmpty());
}

// The start-window function captures this object and the message box state is shared between rows,
// so both are cleared here. The editor is deleted before the environment whose folder holds its
// archive.
void TestUnsavedChanges::cleanup()
{
    WindowFlow::SetStartWindow({});
    frmProprietari = nullptr;
    delete ed;
    ed = nullptr;
    delete env;
    env = nullptr;
    MessageBox::Reset();
}

// Judges by what the user would see, not just by the call having returned: Nuovo must leave no
// record number and an empty owner box, Esci must hide the editor and show the start window. Any
// other text means choosing record 2. After a successful Esci the editor is hidden, and a caller
// that goes on must open it again.
bool TestUnsavedChanges::leave(const QString &how)
{
    if (how == QLatin1String("Nuovo")) {
        ed->cmdNuovo->click();
        return ed->lblPosizione.isEmpty() && ed->Box(TScheda::Condomino)->text().isEmpty();
    }
    if (how == QLatin1String("Esci")) {
        ed->cmdEsci->click();
        return !ed->isVisible() && start.isVisible();
    }
    // Another record chosen in the list or the search.
    TScheda other = Owner(QStringLiteral("BIANCHI LUCA"));
    // The tests come here with another record or none loaded, so position 2 shows that the change
    // took place. A refusal, as after Annulla, makes the result false.
    const bool loaded = ed->LoadRecord(other, 2);
    return loaded && ed->lblPosizione == QLatin1String("2");
}

void TestUnsavedChanges::leavingAChangedRecordAsks_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("left");
    // Three ways of leaving times three answers give nine rows. Only Sì changes the archive, and
    // only Annulla keeps the editor on the record.
    for (const char *how : {"Nuovo", "Esci", "altra scheda"}) {
        QTest::addRow("%s, Sì: saved, then left", how) << how << int(MessageBox::Yes) << true << true;
        QTest::addRow("%s, No: let go", how) << how << int(MessageBox::No) << false << true;
        QTest::addRow("%s, Annulla: stays as typed", how) << how << int(MessageBox::Cancel) << false << false;
    }
}

void TestUnsavedChanges::leavingAChangedRecordAsks()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, saved);
    QFETCH(bool, left);
    QVERIFY(ed->LoadRecord(Owner(QStringLiteral("ROSSI MARIO")), 1));
    ed->Box(TScheda::Condomino)->setText(QStringLiteral("ROSSI MARIA"));
    QVERIFY(ed->HasUnsavedChanges());

    // The answer must be queued beforehand, because the question is asked and answered inside the
    // call to leave.
    MessageBox::QueueAnswer(MessageBox::Answer(answer));
    QCOMPARE(leave(how), left);

    const auto shown = MessageBox::TakeShown();
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown[0].kind, MessageBox::Question);
    QCOMPARE(shown[0].text, kQuestion);
    if (saved)
        QCOMPARE(shown.size(), 2); // and the save's own message
    else
        QCOMPARE(shown.size(), 1);
    // After No and Annulla alike the archive must still hold the old name; the two differ only in
    // what the editor shows afterwards.
    QCOMPARE(StoredOwner(archive(), 1), saved ? QStringLiteral("ROSSI MARIA") : QStringLiteral("ROSSI MARIO"));
    QCOMPARE(StoredOwner(archive(), 3), QStringLiteral("<nessuna scheda>")); // never saved as a new record
    // Staying means that nothing typed is lost: the same record number, the changed name, and
    // changes that still count as unsaved, so that the next attempt to leave would ask again.
    if (!left) {
        QVERIFY(ed->isVisible());
        QCOMPARE(ed->lblPosizione, QStringLiteral("1"));
        QCOMPARE(ed->Box(TScheda::Condomino)->text(), QStringLiteral("ROSSI MARIA"));
        QVERIFY(ed->HasUnsavedChanges());
    }
}

void TestUnsavedChanges::nothingChangedAsksNothing_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("empty record") << "empty";
    QTest::newRow("record loaded, untouched") << "loaded";
    QTest::newRow("record loaded, changed and saved") << "saved";
    QTest::newRow("only blanks added at the end") << "blanks";
    QTest::newRow("a new record, saved") << "new saved";
}

// A duplicate is a new record until it is saved: leaving it asks too.
void TestUnsavedChanges::duplicateNotYetSavedAsks()
{
    QVERIFY(ed->LoadRecord(Owner(QStringLiteral("ROSSI MARIO")), 1));
    ed->cmdDuplica->click();
    // Drops whatever duplicating may have shown, so that the first message taken below comes from
    // Nuovo.
    MessageBox::TakeShown();
    QVERIFY(ed->HasUnsavedChanges());
    MessageBox::QueueAnswer(MessageBox::Yes);
    ed->cmdNuovo->click();
    // With an empty list, value(0) gives a default entry, so a question that was never asked fails
    // the comparison and does not read past the end.
    QCOMPARE(MessageBox::TakeShown().value(0).text, kQuestion);
    QCOMPARE(StoredOwner(archive(), 3), QStringLiteral("ROSSI MARIO")); // saved as a record of its own
    QCOMPARE(StoredOwner(archive(), 1), QStringLiteral("ROSSI MARIO"));
}

void TestUnsavedChanges::nothingChangedAsksNothing()
{
    QFETCH(QString, state);
    // The two states left out begin with the empty editor that init opened; for "new saved" the
    // name typed below thus becomes a new record, while for "saved" it goes over record 1.
    if (state != QLatin1String("empty") && state != QLatin1String("new saved"))
        QVERIFY(ed->LoadRecord(Owner(QStringLiteral("ROSSI MARIO")), 1));
    if (state == QLatin1String("saved") || state == QLatin1String("new saved")) {
        ed->Box(TScheda::Condomino)->setText(QStringLiteral("VERDI ANNA"));
        ed->cmdSalva->click();
        QCOMPARE(MessageBox::TakeShown().size(), 1); // the save's message only
    }
    // Blanks at the end do not count as a change, so the longer text must be treated as equal to
    // the stored "ROSSI MARIO".
    if (state == QLatin1String("blanks"))
        ed->Box(TScheda::Condomino)->setText(QStringLiteral("ROSSI MARIO  "));
    QVERIFY(!ed->HasUnsavedChanges());
    // Just the first way leaves the state named by the row. Nuovo then starts from the untouched
    // record 2, and Esci from the boxes Nuovo has emptied; none of the three may ask.
    for (const char *how : {"altra scheda", "Nuovo", "Esci"}) {
        QVERIFY2(leave(QString::fromLatin1(how)), how);
        QVERIFY2(MessageBox::TakeShown().isEmpty(), how);
        // Esci hides the editor, so it is opened again before any way listed after it could be
        // tried.
        if (!ed->isVisible())
            ed->OpenArchive(archive(), QStringLiteral("Condominio"), &start);
    }
}

// The bottom line says which record is shown, and that a new one is ready
// once Nuovo has emptied the boxes.
void TestUnsavedChanges::statusLineFollowsTheRecord()
{
    // For a loaded record only the part with its number is checked, so the line may say more; the
    // text after Nuovo must match as a whole.
    QVERIFY(ed->LoadRecord(Owner(QStringLiteral("BIANCHI LUCA")), 2));
    QVERIFY2(ed->panInfo->text().contains(QStringLiteral("Scheda n. 2")), qPrintable(ed->panInfo->text()));
    ed->cmdNuovo->click();
    QCOMPARE(ed->panInfo->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
}

QTEST_MAIN(TestUnsavedChanges)
#include "tst_unsaved_changes.moc"
