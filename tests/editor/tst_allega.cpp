// The attachments window: choosing, copying, opening and handing back, and
// stored names that try to reach outside the attachments folder.
#include "common/FullDisk.h"
#include "common/TestSupport.h"

#include "base/TMisc.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"
#include "app/ui/WindowRegistry.h"
#include "editor/Attachments.h"
#include "editor/ui/TfrmAllegaCartella.h"
#include "editor/ui/TfrmProprietari.h"
#include "storage/TScheda.h"
#include "storage/TextRules.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// Only the start of the message: tests match it with startsWith because the text after the blank
// line varies with the cause, such as the system's own words for a full disk.
const QString kCopyFailed = QStringLiteral("Attenzione: impossibile copiare il file nella cartella dei documenti "
                                           "allegati.\r\n\r\n");
const QString kOverwrite = QStringLiteral("Attenzione: nella cartella dei documenti allegati è presente un file con lo "
                                          "stesso nome.\r\n\r\nSi vuole sovrascrivere il file esistente?");

// Creates missing parent folders first, so a test can seed Documenti_Allegati before the window
// has made it. WriteOnly truncates, so a source left by an earlier test under the same name is
// replaced rather than extended.
void Write(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
}
QString U(const char *utf8) { return QString::fromUtf8(utf8); }
} // namespace

// Drives the window through its buttons and boxes with scripted dialogs. A test queues the answers
// for the file chooser and the message boxes, clicks, then takes what was asked or shown. The
// outcome is read in four places: the text boxes, the files on disk, the paths recorded in
// m_env->opened, and the labels of frmProprietari, which receive the texts on Applica.
class TestAllega : public QObject
{
    Q_OBJECT
private slots:
    // Runs once for the whole class, while init and cleanup run around each test function and, for
    // data-driven tests, around each row. State kept in frmProprietari is therefore not rebuilt by
    // init, and tests set the labels they rely on.
    void initTestCase() { WindowRegistry::CreateAll(); }
    void cleanupTestCase() { WindowRegistry::DestroyAll(); }
    void init();
    void cleanup();

    void sfogliaCopiesAndEnablesApri();
    void cancelledChooserChangesNothing();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void fileAlreadyInFolderSurvives_data();
    void fileAlreadyInFolderSurvives();
    void copyFailureIsTold();
    void fullDiskKeepsExistingAttachment();
    void unstorableNameCopiedAsStored_data();
    void unstorableNameCopiedAsStored();
    void descriptionBoxesHoldTheField();
    void enterInABoxOpensNothing();
    void eraserEmptiesOnlyTheName();
    void annullaKeepsCopyAndEditorLabels();
    void escapeAsksBeforeThrowingAwayChanges_data();
    void escapeAsksBeforeThrowingAwayChanges();
    void applicaHandsBackTrimmedTexts();
    void applicaWithoutCallerMarkIgnored();
    void safeName_data();
    void safeName();
    void hostileStoredNamesStayInside_data();
    void hostileStoredNamesStayInside();
    void programsAreNotOpened_data();
    void programsAreNotOpened();
    void storableNames_data();
    void storableNames();

private:
    // Both are owned here: created in init and deleted in cleanup, so no row inherits boxes or
    // opened paths from the one before.
    TestEnvironment *m_env = nullptr;
    TfrmAllegaCartella *m_window = nullptr;
    // Holds the files the user "chooses". It lives as long as the test object, so sources stay on
    // disk between tests and rows.
    QTemporaryDir m_outside;
};

void TestAllega::init()
{
    // The environment has to exist before the window, and cleanup deletes them in the opposite
    // order, so the window lives entirely inside it.
    m_env = new TestEnvironment;
    m_window = new TfrmAllegaCartella(frmProprietari);
    // The caller's mark. With this text empty Applica does nothing, as
    // applicaWithoutCallerMarkIgnored shows, so tests that apply depend on it.
    m_window->lblMemory = QStringLiteral("proprietari");
    m_window->show();
}

void TestAllega::cleanup()
{
    // QtTest calls cleanup even when a check has failed and returned early, which is why deletion
    // sits here and not at the end of the tests.
    delete m_window;
    delete m_env;
}

void TestAllega::sfogliaCopiesAndEnablesApri()
{
    const QString source = m_outside.filePath("carta identità.pdf");
    Write(source, "PDF-1");
    // Pins the state before the choice; without it, the enabled check after the click would also
    // pass for a button that was enabled from the start.
    QVERIFY(!m_window->btnApri02->isEnabled());
    // The answer must be queued before the click, because the click runs the chooser and the copy
    // to their end before it returns.
    FileDialog::QueueAnswer(source);
    m_window->btnSfoglia02->click();
    const auto asked = FileDialog::TakeAsked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].title, QStringLiteral("Selezionare il file da allegare:"));
    QCOMPARE(asked[0].filter, QStringLiteral("Tutti i file (*.*)"));
    QCOMPARE(m_window->txtFile02->text(), QStringLiteral("carta identità.pdf"));
    QVERIFY(m_window->btnApri02->isEnabled());
    QVERIFY(m_window->txtFile02->isReadOnly());
    QCOMPARE(ReadAll(m_env->path("Documenti_Allegati/carta identità.pdf")), QByteArray("PDF-1"));
    QCOMPARE(MessageBox::TakeShown().size(), 0);
    m_window->btnApri02->click();
    // The path is handed over in double quotes, which keep a name with a blank, like this one, in
    // one piece.
    QCOMPARE(m_env->opened, QStringList{"\"" + m_env->path("Documenti_Allegati/carta identità.pdf") + "\""});
}

void TestAllega::cancelledChooserChangesNothing()
{
    m_window->txtFile01->setText(QStringLiteral("vecchio.pdf"));
    // A null string stands for a chooser closed without a choice.
    FileDialog::QueueAnswer(QString());
    m_window->btnSfoglia01->click();
    QCOMPARE(m_window->txtFile01->text(), QStringLiteral("vecchio.pdf"));
    // The attachments folder is created on demand by a copy, so cancelling must leave the disk
    // without it.
    QVERIFY(!QFileInfo::exists(Attachments::Folder()));
}

void TestAllega::overwriteQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("after");
    // With No the existing content stays, yet the test expects the name in the box either way: the
    // attachment then refers to the file already there.
    QTest::newRow("No keeps the existing file") << int(MessageBox::No) << QByteArray("old");
    QTest::newRow("Yes replaces it") << int(MessageBox::Yes) << QByteArray("new");
}

void TestAllega::overwriteQuestion()
{
    QFETCH(int, answer);
    QFETCH(QByteArray, after);
    Write(m_env->path("Documenti_Allegati/doc.txt"), "old");
    const QString source = m_outside.filePath("doc.txt");
    Write(source, "new");
    FileDialog::QueueAnswer(source);
    MessageBox::QueueAnswer(MessageBox::Answer(answer));
    m_window->btnSfoglia03->click();
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Confirmation);
    QCOMPARE(shown[0].text, kOverwrite);
    QVERIFY(shown[0].defaultNo); // Enter out of habit replaces nothing
    QCOMPARE(m_window->txtFile03->text(), QStringLiteral("doc.txt"));
    QCOMPARE(ReadAll(m_env->path("Documenti_Allegati/doc.txt")), after);
    // The source is copied, not moved, so it must still hold its own content after both answers.
    QCOMPARE(ReadAll(source), QByteArray("new"));
}

// Borrows the rows for their two answers. The expected content is not fetched, since here both
// answers must leave the file as it was.
void TestAllega::fileAlreadyInFolderSurvives_data() { overwriteQuestion_data(); }

// Source and destination are the same file. Answering Yes must not empty it, which would happen if
// the destination were truncated or removed before the source was read.
void TestAllega::fileAlreadyInFolderSurvives()
{
    QFETCH(int, answer);
    const QString inside = m_env->path("Documenti_Allegati/contratto.pdf");
    // 200000 bytes, compared whole afterwards, so a partly written copy shows up as well as an
    // empty one.
    const QByteArray content(200000, 'k');
    Write(inside, content);
    FileDialog::QueueAnswer(inside);
    MessageBox::QueueAnswer(MessageBox::Answer(answer));
    m_window->btnSfoglia01->click();
    QCOMPARE(MessageBox::TakeShown().size(), 1);
    QCOMPARE(ReadAll(inside), content);
    QCOMPARE(m_window->txtFile01->text(), QStringLiteral("contratto.pdf"));
}

void TestAllega::copyFailureIsTold()
{
    // A plain file takes the folder's name, so the folder cannot be created and the copy has to
    // fail, without depending on permissions.
    Write(m_env->path("Documenti_Allegati"), "a file where the folder should be");
    const QString source = m_outside.filePath("x.pdf");
    Write(source, "x");
    FileDialog::QueueAnswer(source);
    m_window->btnSfoglia01->click();
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Plain);
    QVERIFY2(shown[0].text.startsWith(kCopyFailed), qPrintable(shown[0].text));
    // The name goes into the box even though the copy failed; the message is what tells the user
    // that the file is not in the folder.
    QCOMPARE(m_window->txtFile01->text(), QStringLiteral("x.pdf"));
    // The obstacle must still be a file: the window may not delete it to make room for the folder.
    QVERIFY(QFileInfo(m_env->path("Documenti_Allegati")).isFile());
}

// Replacing an attachment on a full disk: the failure is told and the file
// already in the folder keeps its content.
void TestAllega::fullDiskKeepsExistingAttachment()
{
    // Order matters: mount first so that doc.txt lands on this disk, write "old" while there is
    // room, and only then fill it. The source stays in m_outside, apart from the environment's
    // folder.
    FullDisk disk(m_env->folder());
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));
    Write(m_env->path("Documenti_Allegati/doc.txt"), "old");
    QVERIFY(disk.fill());
    const QString source = m_outside.filePath("doc.txt");
    Write(source, "new content");
    FileDialog::QueueAnswer(source);
    MessageBox::QueueAnswer(MessageBox::Yes);
    m_window->btnSfoglia01->click();
    const auto shown = MessageBox::TakeShown();
    // Two messages are expected in this order: the overwrite question, answered Yes, then the
    // failure. The old content must survive although the user agreed to replace it.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].text, kOverwrite);
    QVERIFY2(shown[1].text.startsWith(kCopyFailed), qPrintable(shown[1].text));
    QVERIFY2(shown[1].text.contains(FullDisk::SystemText()), qPrintable(shown[1].text));
    QCOMPARE(ReadAll(m_env->path("Documenti_Allegati/doc.txt")), QByteArray("old"));
}

void TestAllega::unstorableNameCopiedAsStored_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("existing"); // a file already in the folder, or empty
    QTest::addColumn<QString>("stored");
    // 248 letters plus ".pdf" make 252 characters, two over the field's 250, so the base has to be
    // shortened while the extension stays.
    const QString longBase(248, QLatin1Char('a'));
    QTest::newRow("Windows-1252 name kept") << U("perizia €.pdf") << "" << U("perizia €.pdf");
    // Characters that do not fit are replaced one for one: seven Cyrillic letters give seven
    // underscores.
    QTest::newRow("Cyrillic letters") << U("Договор.pdf") << "" << "_______.pdf";
    // The emoji takes two UTF-16 units in a QString, but must give one underscore, not two.
    QTest::newRow("character outside the BMP is one") << U("foto😀.jpg") << "" << "foto_.jpg";
    // "<fit>" stands for as many "a" as leave the name the room the folder
    // allows: the field's 250 characters, fewer on Windows for a deep folder.
    QTest::newRow("too long: extension kept") << longBase + ".pdf" << "" << "<fit>.pdf";
    // The made-up name may already belong to an unrelated file, so a number is added before the
    // extension instead of asking to overwrite.
    QTest::newRow("clash gets a number") << U("Договор.pdf") << "_______.pdf" << "_______ (2).pdf";
    QTest::newRow("clash of a long name stays within the field")
        << longBase + ".pdf" << "<fit>.pdf" << "<fit> (2).pdf";
#ifndef Q_OS_WIN
    // Names a Linux disk holds but a Windows folder refuses: the folder must
    // survive a copy to a USB stick or a shared Windows folder.
    QTest::newRow("characters Windows refuses") << U("verbale: 2024?.pdf") << "" << "verbale_ 2024_.pdf";
    QTest::newRow("more of them") << U("a<b>c|d*e\"f.pdf") << "" << "a_b_c_d_e_f.pdf";
    // One underscore in front is enough, because the device name counts only when it is the whole
    // part before the dot.
    QTest::newRow("device name") << U("con.pdf") << "" << "_con.pdf";
    QTest::newRow("trailing dot") << U("relazione.pdf.") << "" << "relazione.pdf";
#endif
}

void TestAllega::unstorableNameCopiedAsStored()
{
    QFETCH(QString, chosen);
    QFETCH(QString, existing);
    QFETCH(QString, stored);
    // Expands "<fit>", whose own length is the 5 subtracted. With a room of 250, "<fit>.pdf"
    // leaves 4 other characters and gets 246 letters, while "<fit> (2).pdf" leaves 8 and gets 242;
    // both end at 250. Names without the marker come back unchanged.
    const auto fit = [](QString name) {
        const qsizetype rest = name.size() - 5;
        return name.replace(QStringLiteral("<fit>"), QString(Attachments::NameRoom() - rest, QLatin1Char('a')));
    };
    existing = fit(existing);
    stored = fit(stored);
    QVERIFY(stored.size() <= Attachments::NameRoom());
    if (!existing.isEmpty())
        Write(Attachments::Folder() + existing, "altro allegato");
    const QString source = m_outside.filePath(chosen);
    Write(source, "contenuto");
    // Confirms that the disk accepted the odd name; otherwise a missing source would look like a
    // failed copy.
    QVERIFY(QFileInfo::exists(source));
    FileDialog::QueueAnswer(source);
    m_window->btnSfoglia02->click();
    QCOMPARE(MessageBox::TakeShown().size(), 0); // a clash of a made-up name asks nothing

    QCOMPARE(m_window->txtFile02->text(), stored);
    QCOMPARE(ReadAll(Attachments::Folder() + stored), QByteArray("contenuto"));
    if (!existing.isEmpty())
        QCOMPARE(ReadAll(Attachments::Folder() + existing), QByteArray("altro allegato"));
    // The name survives the record: stored and read back, Apri reaches the copy.
    m_window->btnApplica->click();
    // Applica has just put the name in lblFile02. Passing it through the record shows that the
    // stored text equals the file's name on disk; a character lost on the way would leave the
    // record pointing at nothing.
    TScheda record;
    record.Set(TScheda::File02, frmProprietari->lblFile02);
    QCOMPARE(record.Get(TScheda::File02), stored);
    // Applying closed the window but did not delete it, so its box and button can still be used to
    // play the later reopening.
    m_window->txtFile02->setText(record.Get(TScheda::File02));
    m_window->btnApri02->click();
    QCOMPARE(m_env->opened, QStringList{"\"" + Attachments::Folder() + stored + "\""});
}

void TestAllega::descriptionBoxesHoldTheField()
{
    for (QLineEdit *box : {m_window->txtDesc01, m_window->txtDesc02, m_window->txtDesc03}) {
        QCOMPARE(box->maxLength(), 250);
        // QLineEdit cuts text set by code as well as typed text to maxLength, so 300 characters
        // become 250.
        box->setText(QString(300, QLatin1Char('d')));
        QCOMPARE(box->text().size(), 250);
    }
}

// Enter typed in a box is no click on a button of the window: it neither
// opens the file chooser nor applies or closes anything.
void TestAllega::enterInABoxOpensNothing()
{
    // Buttons in a QDialog are auto-default, so Enter in a box would normally click one of them.
    // Return and the keypad's Enter are separate keys, and both are tried.
    m_window->activateWindow();
    for (QLineEdit *box : {m_window->txtFile01, m_window->txtDesc01, m_window->txtDesc02, m_window->txtDesc03}) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Enter);
        QCOMPARE(FileDialog::TakeAsked().size(), 0);
        QVERIFY(MessageBox::TakeShown().isEmpty());
        QVERIFY(m_window->isVisible());
    }
    // Rejected is also the result of a dialog that has not finished, so this check excludes an
    // accept, while the visibility check in the loop excludes a close.
    QCOMPARE(m_window->result(), int(QDialog::Rejected)); // not applied either
}

void TestAllega::eraserEmptiesOnlyTheName()
{
    Write(m_env->path("Documenti_Allegati/a.pdf"), "a");
    m_window->txtFile01->setText(QStringLiteral("a.pdf"));
    m_window->txtDesc01->setText(QStringLiteral("Carta d'identità"));
    // Setting the text is enough to enable Apri; no choice through Sfoglia is needed, which
    // matters when a stored name is loaded.
    QVERIFY(m_window->btnApri01->isEnabled());
    m_window->imgCancella01->click();
    QCOMPARE(m_window->txtFile01->text(), QString());
    QVERIFY(!m_window->btnApri01->isEnabled());
    QCOMPARE(m_window->txtDesc01->text(), QStringLiteral("Carta d'identità"));
    // Erasing detaches the name and leaves the file on disk.
    QVERIFY(QFileInfo::exists(m_env->path("Documenti_Allegati/a.pdf")));
    m_window->btnApplica->click();
    QCOMPARE(frmProprietari->lblFile01, QString());
    QCOMPARE(frmProprietari->lblDesc01, QStringLiteral("Carta d'identità"));
}

void TestAllega::annullaKeepsCopyAndEditorLabels()
{
    frmProprietari->lblFile01 = QStringLiteral("prima.pdf");
    const QString source = m_outside.filePath("nuovo.pdf");
    Write(source, "n");
    FileDialog::QueueAnswer(source);
    m_window->btnSfoglia01->click();
    m_window->btnAnnulla->click();
    QCOMPARE(m_window->result(), int(QDialog::Rejected));
    // The copy is made at the moment of choosing, so Annulla does not undo it. What it holds back
    // is the new name: the label keeps "prima.pdf".
    QVERIFY(QFileInfo::exists(m_env->path("Documenti_Allegati/nuovo.pdf")));
    QCOMPARE(frmProprietari->lblFile01, QStringLiteral("prima.pdf"));
}

// Escape closes the window as Annulla does, but asks first when a file was
// chosen or a description typed since the window opened.
void TestAllega::escapeAsksBeforeThrowingAwayChanges_data()
{
    QTest::addColumn<QString>("change"); // "", "description" or "file"
    QTest::addColumn<int>("answer");     // to the question, when there is one
    QTest::addColumn<bool>("closes");
    // -1 means that no answer is queued, because no question is expected.
    QTest::newRow("nothing changed: closes at once") << "" << -1 << true;
    QTest::newRow("description typed, No: stays") << "description" << int(MessageBox::No) << false;
    QTest::newRow("description typed, Yes: closes") << "description" << int(MessageBox::Yes) << true;
    QTest::newRow("file chosen, No: stays") << "file" << int(MessageBox::No) << false;
}

void TestAllega::escapeAsksBeforeThrowingAwayChanges()
{
    QFETCH(QString, change);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    frmProprietari->lblDesc01 = QStringLiteral("prima");
    if (change == QLatin1String("description")) {
        m_window->txtDesc01->setText(QStringLiteral("planimetria"));
    } else if (change == QLatin1String("file")) {
        const QString source = m_outside.filePath("nuovo.pdf");
        Write(source, "n");
        FileDialog::QueueAnswer(source);
        m_window->btnSfoglia01->click();
        // Discards anything shown while choosing, so that the count below covers the Escape key
        // alone.
        MessageBox::TakeShown();
    }
    if (answer >= 0)
        MessageBox::QueueAnswer(MessageBox::Answer(answer));
    m_window->txtDesc02->setFocus();
    QTest::keyClick(m_window->txtDesc02, Qt::Key_Escape);

    const auto shown = MessageBox::TakeShown();
    if (change.isEmpty()) {
        QVERIFY(shown.isEmpty());
    } else {
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MessageBox::Confirmation);
        QCOMPARE(shown[0].text, QString::fromUtf8("Attenzione: le modifiche agli allegati non sono state applicate."
                                                  "\r\n\r\nSi vuole chiudere la finestra senza applicarle?"));
    }
    QCOMPARE(m_window->isVisible(), !closes);
    if (closes)
        QCOMPARE(m_window->result(), int(QDialog::Rejected));
    if (change == QLatin1String("description"))
        QCOMPARE(m_window->txtDesc01->text(), QStringLiteral("planimetria"));
    QCOMPARE(frmProprietari->lblDesc01, QStringLiteral("prima")); // nothing applied
}

void TestAllega::applicaHandsBackTrimmedTexts()
{
    // The labels are filled after the window was built, so its boxes are still empty. Finding them
    // empty afterwards proves that Applica writes blank boxes too, rather than skipping them.
    frmProprietari->lblFile01 = QStringLiteral("a");
    frmProprietari->lblDesc02 = QStringLiteral("b");
    frmProprietari->lblFile03 = QStringLiteral("c");
    m_window->txtDesc03->setText(QStringLiteral("  planimetria  "));
    m_window->btnApplica->click();
    QCOMPARE(frmProprietari->lblFile01, QString());
    QCOMPARE(frmProprietari->lblDesc01, QString());
    QCOMPARE(frmProprietari->lblFile02, QString());
    QCOMPARE(frmProprietari->lblDesc02, QString());
    QCOMPARE(frmProprietari->lblFile03, QString());
    QCOMPARE(frmProprietari->lblDesc03, QStringLiteral("planimetria"));
    QVERIFY(!m_window->isVisible());
}

void TestAllega::applicaWithoutCallerMarkIgnored()
{
    m_window->lblMemory.clear();
    frmProprietari->lblFile02 = QStringLiteral("resta.pdf");
    m_window->btnApplica->click();
    QVERIFY(m_window->isVisible());
    QCOMPARE(frmProprietari->lblFile02, QStringLiteral("resta.pdf"));
}

// The rule has two stages: keep what follows the last slash, backslash or drive prefix, then
// return an empty string if the rest is not a plain file name. "C:carta.pdf:x" first loses "C:",
// and the colon still left in "carta.pdf:x" refuses it.
void TestAllega::safeName_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("safe");
    QTest::newRow("plain") << "carta.pdf" << "carta.pdf";
    QTest::newRow("blanks") << "  carta.pdf " << "carta.pdf";
    QTest::newRow("parent folders") << "../../etc/passwd" << "passwd";
    QTest::newRow("absolute") << "/etc/shadow" << "shadow";
    QTest::newRow("windows path") << "C:\\Windows\\system.ini" << "system.ini";
    QTest::newRow("drive relative") << "C:boot.ini" << "boot.ini";
    QTest::newRow("only dots") << ".." << "";
    QTest::newRow("trailing slash") << "../" << "";
    QTest::newRow("empty") << "" << "";
    // What Windows would read as something else than a file of the folder.
    QTest::newRow("NTFS stream") << "carta.pdf:nascosto" << "";
    QTest::newRow("drive then stream") << "C:carta.pdf:x" << "";
    QTest::newRow("console") << "CON" << "";
    QTest::newRow("device with extension") << "nul.pdf" << "";
    QTest::newRow("device, blank before the dot") << "NUL .vlr" << "";
    QTest::newRow("COM0") << "com0.txt" << "";
    QTest::newRow("LPT with superscript digit") << U("LPT\u00B9.txt") << "";
    // Refused here, whereas StorableName removes the dot: a stored name is taken as it is or not
    // at all, a new one can still be adjusted.
    QTest::newRow("trailing dot") << "carta.pdf." << "";
    QTest::newRow("device-like but longer") << "CONTRATTO.pdf" << "CONTRATTO.pdf";
    QTest::newRow("COM10 is a file") << "COM10.txt" << "COM10.txt";
}

void TestAllega::safeName()
{
    QFETCH(QString, stored);
    QFETCH(QString, safe);
    QCOMPARE(Attachments::SafeName(stored), safe);
}

// No file is written for these rows, so a recorded path shows what Apri asked for, not that such a
// file exists.
void TestAllega::hostileStoredNamesStayInside_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("opened"); // relative to the attachments folder; empty = nothing opened
    QTest::newRow("parent folders") << "../../../../etc/passwd" << "passwd";
    QTest::newRow("absolute") << "/etc/passwd" << "passwd";
    QTest::newRow("backslashes") << "..\\..\\archivio.vlr" << "archivio.vlr";
    QTest::newRow("dot dot") << ".." << "";
    QTest::newRow("NTFS stream") << "carta.pdf:x" << "";
    QTest::newRow("device") << "aux.pdf" << "";
}

void TestAllega::hostileStoredNamesStayInside()
{
    QFETCH(QString, stored);
    QFETCH(QString, opened);
    // As the editor fills the window from a record read off a shared folder.
    m_window->txtFile01->setText(stored);
    m_window->btnApri01->click();
    if (opened.isEmpty())
        QVERIFY(m_env->opened.isEmpty());
    else
        QCOMPARE(m_env->opened, QStringList{"\"" + Attachments::Folder() + opened + "\""});
    // Independent of the expected names: whatever was opened must lie under the folder. The quotes
    // come off first, or startsWith could not match.
    for (const QString &path : m_env->opened)
        QVERIFY(TMisc::Unquote(path).startsWith(Attachments::Folder()));
}

void TestAllega::programsAreNotOpened_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("refused");
    QTest::newRow("program") << "setup.exe" << true;
    QTest::newRow("capitals") << "FATTURA.PDF.EXE" << true;
    QTest::newRow("batch") << "pulizia.bat" << true;
    QTest::newRow("command script") << "avvio.cmd" << true;
    QTest::newRow("script") << "lettera.js" << true;
    QTest::newRow("visual basic") << "macro.vbs" << true;
    QTest::newRow("shortcut") << "documento.pdf.lnk" << true;
    QTest::newRow("internet shortcut") << "sito.url" << true;
    QTest::newRow("desktop entry") << "avvia.desktop" << true;
    // Windows drops dots and blanks at the end of a name, so "setup.exe. " would still start
    // setup.exe.
    QTest::newRow("trailing dot and blank still run") << "setup.exe. " << true;
    QTest::newRow("path before it") << "..\\..\\setup.exe" << true;
    QTest::newRow("pdf") << "verbale.pdf" << false;
    // The last extension decides: "exe.pdf" is a document, while "documento.pdf.lnk" is a
    // shortcut.
    QTest::newRow("extension only in the middle") << "exe.pdf" << false;
    QTest::newRow("no extension") << "leggimi" << false;
}

void TestAllega::programsAreNotOpened()
{
    QFETCH(QString, stored);
    QFETCH(bool, refused);
    QCOMPARE(Attachments::IsProgram(stored), refused);
    // As the editor fills the window from a record another workstation wrote.
    Write(Attachments::Folder() + Attachments::SafeName(stored), "contenuto");
    m_window->txtFile01->setText(stored);
    m_window->btnApri01->click();
    const auto shown = MessageBox::TakeShown();
    if (refused) {
        QVERIFY(m_env->opened.isEmpty());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().kind, MessageBox::Warning);
        // The warning must quote the stored text, trimmed but with any path before it, so the user
        // sees what the record really holds.
        QVERIFY2(shown.first().text.contains(TextRules::Trim(stored)), qPrintable(shown.first().text));
    } else {
        QCOMPARE(m_env->opened.size(), 1);
        QVERIFY(shown.isEmpty());
    }
}

// These rows call the function without creating files, so names that Windows cannot hold are
// tested there too. Unlike SafeName, it repairs a name and gives an empty one when nothing is
// left, as with "...".
void TestAllega::storableNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << "verbale.pdf" << "verbale.pdf";
    QTest::newRow("colon and question mark") << "verbale: 2024?.pdf" << "verbale_ 2024_.pdf";
    QTest::newRow("the other refused characters") << "a<b>c|d*e\"f.pdf" << "a_b_c_d_e_f.pdf";
    QTest::newRow("control character") << QStringLiteral("a\tb.pdf") << "a_b.pdf";
    QTest::newRow("device name") << "CON.pdf" << "_CON.pdf";
    QTest::newRow("device, blank before the dot") << "nul .txt" << "_nul .txt";
    QTest::newRow("trailing dots and blanks") << "relazione.pdf. ." << "relazione.pdf";
    QTest::newRow("drive prefix") << "C:foto.jpg" << "foto.jpg";
    QTest::newRow("only dots") << "..." << "";
}

void TestAllega::storableNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, stored);
    // The two functions must agree: a repaired name has to pass SafeName unchanged, or Apri would
    // refuse or redirect an attachment that was just copied.
    QCOMPARE(Attachments::StorableName(chosen), stored);
    // Whatever is stored opens as a file of the folder on every system.
    if (!stored.isEmpty())
        QCOMPARE(Attachments::SafeName(stored), stored);
}

QTEST_MAIN(TestAllega)
#include "tst_allega.moc"
