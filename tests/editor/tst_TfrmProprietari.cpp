// The record editor's commands: save, duplicate, delete, the windows and
// links it opens, the hint line and the hand-over back to the start window.
#include "base/HelpTopics.h"
#include "widgets/MessageBox.h"
#include "widgets/Modal.h"
#include "widgets/PictureButton.h"
#include "app/ui/TfrmAvvio.h"
#include "app/ui/TfrmGuida.h"
#include "checks/ui/TfrmCodFisc.h"
#include "checks/ui/TfrmIban.h"
#include "checks/CheckPartitaIva.h"
#include "checks/ui/TfrmPartitaIva.h"
#ifndef _WIN32
#include "common/FileSizeLimit.h"
#endif
#include "common/FullDisk.h"
#include "common/TestSupport.h"
#include "editor/ui/TfrmAllegaCartella.h"
#include "editor/ui/TfrmProprietari.h"
#include "lookup/ui/TfrmTrovaCondomini.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <csignal>
#include <optional>

namespace {

// The expected texts are compared in full, so a change of wording in the editor has to be made
// here too. This text and kUpdated are how the save tests tell a record appended from one
// overwritten.
const QString kInserted = QString::fromUtf8("La scheda corrente è stata inserita in archivio.");
const QString kUpdated = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
const QString kNoName =
    QString::fromUtf8("Attenzione: per salvare la scheda è necessario indicare il nome del condomino.");
// The breaks are written line feed first, then carriage return, and take part in the comparison as
// they stand. A refused save and a refused delete both end in this text, shown in a box of kind
// Plain.
const QString kAccess = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");
const QString kDuplicated = QStringLiteral(
    "E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
    "Al termine premere Salva per inserire la scheda in archivio.");
const QString kNotDuplicable = QString::fromUtf8(
    "Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è stata inserita in archivio.");

// Record n (1-based) of an archive's bytes.
QByteArray RecordBytes(const QByteArray &file, int n) { return file.mid((n - 1) * TScheda::Size, TScheda::Size); }

// Rebuilds record n from a copy of the file's bytes, so that the checks read what reached the disk
// and not what the editor holds in memory.
TScheda RecordOf(const QByteArray &file, int n)
{
    TScheda s;
    const QByteArray bytes = RecordBytes(file, n);
    // QByteArray::mid gives a shorter array past the end of the file: asking for record 3 of a
    // two-record file gives no bytes. Without this assertion the copy below would read beyond
    // them.
    Q_ASSERT(bytes.size() == TScheda::Size);
    memcpy(s.Data(), bytes.constData(), TScheda::Size);
    return s;
}

// The raw stored text of a field: what follows the length byte.
QByteArray StoredBytes(const TScheda &s, TScheda::Field f)
{
    // A field is one length byte followed by its text, so "OK" is stored as 2, 'O', 'K' and the
    // text starts at offset + 1. The cast to quint8 keeps a length above 127 from being taken as
    // negative.
    const int at = TScheda::Info(f).offset;
    return QByteArray(s.Data() + at + 1, quint8(s.Data()[at]));
}

// Leaving out the marker gives a visible record, while an empty one passed on purpose stays empty,
// because MakeScheda sets "OK" first and then overwrites it with whatever the map contains.
TScheda Owner(const QString &name, const QString &citta = QString(), const QString &visibile = QStringLiteral("OK"))
{
    return MakeScheda({{QStringLiteral("Condomino"), name},
                       {QStringLiteral("Citta"), citta},
                       {QStringLiteral("Visibile"), visibile}});
}


// Reduces the recorded boxes to their kinds, in the order shown, so that one comparison checks
// their number, their order and their kind: a deletion that works gives Confirmation, then
// Information.
QList<MessageBox::Kind> Kinds(const QList<MessageBox::Shown> &shown)
{
    QList<MessageBox::Kind> kinds;
    for (const auto &s : shown)
        kinds.append(s.kind);
    return kinds;
}

} // namespace

// Qt Test runs the private slots by name: init and cleanup go round each test and each of its data
// rows, and a slot ending in _data supplies the rows of the test it is named after. No test may
// therefore count on files or editor state left by another.
class TestTfrmProprietari : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowAsCreated();
    void blankOwnerName_data();
    void blankOwnerName();
    void firstSaveAppendsThenOverwrites();
    void saveAppendsAfterTheLastWholeRecord();
    void failedSaveChangesNothing_data();
    void failedSaveChangesNothing();
    void everyFieldGoesToItsPlace();
    void savedTextsAreTrimmedBoxesKeepTheirBlanks();
    void loadedMarkerIsKept_data();
    void loadedMarkerIsKept();
    void duplicateAfterLoadingRecord3Of5();
    void duplicateOfAnUnsavedRecordIsRefused();
    void emptyAndLoadTouchOnlyTheRecord();
    void showingStartsANewRecord();
    void deleteConfirmedHidesTheRecordInPlace();
    void deleteHidesTheStoredRecordNotTheBoxes();
    void deleteRefusedChangesNothing();
    void deleteOfAnUnsavedRecordIsRefused();
    void failedDeleteKeepsTheRecordShown();
    void commandOpensItsWindow_data();
    void commandOpensItsWindow();
    void attachmentsWindowGetsTheTrimmedLabels();
    void taxCodeButton_data();
    void taxCodeButton();
    void longDigitTaxCodeGetsTheLengthWarning_data();
    void longDigitTaxCodeGetsTheLengthWarning();
    void vatAndIbanButtonsPassTheTrimmedText();
    void mailButton_data();
    void mailButton();
    void closingHandsOverToTheStartWindow();
    void hintFollowsTheMouse_data();
    void hintFollowsTheMouse();
    void picturesAreTheEditorsOwn_data();
    void picturesAreTheEditorsOwn();
    void picturesDifferByMeaning();
    void boxesAreColouredBeforeAnyShowing();

private:
    void showActive();
    void click(PictureButton *b) { b->click(); }
    // Gives the path without creating the file. Tests that need an archive call WriteArchive
    // first, and those on refused commands check that the file is still absent afterwards.
    QString archive() const { return env->path(QStringLiteral("Condominio.vlr")); }

    TestEnvironment *env = nullptr;
    TfrmProprietari *ed = nullptr;
    QList<QDialog *> opened;           // windows run through Modal::Exec
    // A QPointer turns null when its dialog is destroyed, which lets a test check that a window
    // was deleted after closing. The plain pointers in 'opened' give no such sign and must not be
    // followed once the dialog is gone.
    QList<QPointer<QDialog>> openedPtr;
    QStringList openedClass;
};

void TestTfrmProprietari::init()
{
    // The environment comes before the editor, so that the program folder is the temporary one and
    // the message boxes are in testing mode by the time the editor's constructor runs.
    env = new TestEnvironment;
    ed = new TfrmProprietari;
    frmProprietari = ed;
    // The editor saves to the file named here. Pointing it into the temporary folder gives each
    // test an archive of its own, and the failed-save rows replace this value to send the save
    // elsewhere.
    ed->lblFile = archive();
    opened.clear();
    openedPtr.clear();
    openedClass.clear();
    // The hook notes the dialog and its class and returns 0 as its result. It captures this
    // object, and the environment's destructor removes it again. Tests that must look inside a
    // window put their own hook in its place.
    Modal::SetHookForTesting([this](QDialog *d) {
        opened.append(d);
        openedPtr.append(d);
        openedClass.append(QString::fromLatin1(d->metaObject()->className()));
        return 0;
    });
}

void TestTfrmProprietari::cleanup()
{
    // The teardown runs in the reverse order of init: the global pointer is cleared before the
    // editor it points to is deleted, and the editor goes before the environment, whose end
    // removes the hooks and the temporary folder.
    frmProprietari = nullptr;
    delete ed;
    ed = nullptr;
    delete env;
    env = nullptr;
}

void TestTfrmProprietari::showActive()
{
    ed->show();
    ed->activateWindow();
    // Keyboard focus is given only to widgets of the active window, so tests that compare
    // QApplication::focusWidget() must wait here first. Showing also empties the record, so a test
    // loads or types its data after this call.
    QVERIFY(QTest::qWaitForWindowActive(ed));
}

void TestTfrmProprietari::windowAsCreated()
{
    QCOMPARE(ed->windowTitle(), QStringLiteral(" Vellora 3.0 - Proprietari e Immobili"));
    QCOMPARE(ed->lblNome->text(), QStringLiteral("Nome Condominio"));
    QCOMPARE(ed->panInfo->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
    // Box(i) must be the same widget that its object name finds, and its maximum length must equal
    // the room of field i in the record, so that typing cannot produce a text longer than the
    // field stores.
    for (int i = 0; i < TScheda::EditableCount; ++i) {
        QLineEdit *box = ed->Box(i);
        QVERIFY(box);
        QCOMPARE(ed->findChild<QLineEdit *>(box->objectName()), box);
        QCOMPARE(box->maxLength(), TScheda::Info(i).capacity);
        QVERIFY(box->font().bold());
        QCOMPARE(box->font().pointSize(), 12);
    }
    QCOMPARE(ed->Box(TScheda::Condomino)->objectName(), QStringLiteral("txtCondomino"));
    QCOMPARE(ed->Box(TScheda::Energetica)->objectName(), QStringLiteral("txtEnergetica"));
    // The valid indexes run from 0 to EditableCount - 1. The two nearest values outside that range
    // must give a null pointer and not a neighbouring box.
    QVERIFY(!ed->Box(-1));
    QVERIFY(!ed->Box(TScheda::EditableCount));

    // The command bar carries its captions, in order, left to right.
    const QStringList captions{"Nuovo", "Apri", "Salva", "Duplica", "Allega",
                               "Trova", "Stampa", "Esporta", "Guida", "Esci"};
    // Starting from -1 lets the first button stand at x = 0. From there each button must lie
    // strictly to the right of the one before, so two buttons swapped or placed on top of each
    // other fail.
    int lastX = -1;
    for (const QString &c : captions) {
        auto *b = ed->findChild<PictureButton *>(QStringLiteral("cmd") + c);
        QVERIFY2(b, qPrintable(c));
        QCOMPARE(b->caption(), c);
        QVERIFY(b->x() > lastX);
        lastX = b->x();
    }

    // Opened maximised with the container centred.
    ed->show();
    QVERIFY(QTest::qWaitForWindowExposed(ed));
    QVERIFY(ed->windowState() & Qt::WindowMaximized);
    // The maximised state is left first, because the size has to be a known one for the centring
    // to be worked out.
    ed->setWindowState(Qt::WindowNoState);
    ed->setGeometry(0, 0, 1300, 900);
    // The window system may apply the new size later, so it is awaited. The container then has to
    // sit at ((1300 - 994) / 2, (900 - 692) / 2) = (153, 104).
    QTRY_COMPARE(ed->size(), QSize(1300, 900));
    QCOMPARE(ed->panContainer->size(), QSize(994, 692));
    QCOMPARE(ed->panContainer->pos(), QPoint((1300 - 994) / 2, (900 - 692) / 2));
}

void TestTfrmProprietari::blankOwnerName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("spaces") << QStringLiteral("    ");
    QTest::newRow("tab and line breaks") << QStringLiteral("\t \r\n");
}

void TestTfrmProprietari::blankOwnerName()
{
    QFETCH(QString, name);
    showActive();
    ed->Box(TScheda::Condomino)->setText(name);
    ed->Box(TScheda::Citta)->setText(QStringLiteral("Roma"));
    // The focus is put in another box first. Finding it in the owner's name afterwards then proves
    // that the refused save moved it there.
    ed->Box(TScheda::Note)->setFocus();

    click(ed->cmdSalva);

    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Warning);
    QCOMPARE(shown[0].text, kNoName);
    QTRY_COMPARE(QApplication::focusWidget(), ed->Box(TScheda::Condomino));
    // The name is checked before the archive is touched: a refused save neither creates the file
    // nor gives the record a number.
    QVERIFY(!QFile::exists(archive()));
    QVERIFY(ed->lblPosizione.isEmpty());
}

void TestTfrmProprietari::firstSaveAppendsThenOverwrites()
{
    // An empty list leaves a file of no bytes, so the first record saved is number 1.
    WriteArchive(archive(), {});
    ed->SvuotaScheda();
    ed->Box(TScheda::Condomino)->setText(QStringLiteral("Rossi Mario"));
    ed->Box(TScheda::Citta)->setText(QStringLiteral("Roma"));

    click(ed->cmdSalva);
    auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Information);
    QCOMPARE(shown[0].text, kInserted);
    QCOMPARE(ed->lblPosizione, QStringLiteral("1"));
    QByteArray file = ReadAll(archive());
    // One record's length after the first save and the same after the second: the number stored in
    // lblPosizione by the first save makes the second one overwrite record 1 instead of appending
    // another.
    QCOMPARE(file.size(), TScheda::Size);
    QCOMPARE(RecordOf(file, 1).Get(TScheda::Citta), QStringLiteral("Roma"));
    QCOMPARE(RecordOf(file, 1).Get(TScheda::Visibile), QStringLiteral("OK"));

    ed->Box(TScheda::Citta)->setText(QStringLiteral("Milano"));
    click(ed->cmdSalva);
    shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Information);
    QCOMPARE(shown[0].text, kUpdated);
    QCOMPARE(ed->lblPosizione, QStringLiteral("1"));
    file = ReadAll(archive());
    QCOMPARE(file.size(), TScheda::Size);
    QCOMPARE(RecordOf(file, 1).Get(TScheda::Condomino), QStringLiteral("Rossi Mario"));
    QCOMPARE(RecordOf(file, 1).Get(TScheda::Citta), QStringLiteral("Milano"));
}

void TestTfrmProprietari::saveAppendsAfterTheLastWholeRecord()
{
    // Two records and the fragment of a broken third: the new one is number 3.
    WriteArchive(archive(), {Owner("Uno"), Owner("Due")}, QByteArray(100, 'x'));
    ed->SvuotaScheda();
    ed->Box(TScheda::Condomino)->setText(QStringLiteral("Tre"));
    click(ed->cmdSalva);
    QCOMPARE(ed->lblPosizione, QStringLiteral("3"));
    const QByteArray file = ReadAll(archive());
    // The count of whole records decides where the new one goes: it starts at 2 * Size, over the
    // 100 stray bytes, and the file ends exactly at 3 * Size with nothing of the fragment left
    // behind.
    QCOMPARE(file.size(), 3 * TScheda::Size);
    QCOMPARE(RecordOf(file, 3).Get(TScheda::Condomino), QStringLiteral("Tre"));
}

void TestTfrmProprietari::failedSaveChangesNothing_data()
{
    QTest::addColumn<QString>("where");    // what lblFile names
    QTest::addColumn<QString>("posizione"); // the editor's record number

    // An empty 'posizione' makes the save append and a number makes it rewrite that record. Most
    // obstacles are tried both ways, because the two writes start at different places in the file.
    QTest::newRow("folder missing, new record") << QStringLiteral("missing") << QString();
    QTest::newRow("folder missing, record 2") << QStringLiteral("missing") << QStringLiteral("2");
    QTest::newRow("a folder, not a file") << QStringLiteral("folder") << QString();
    QTest::newRow("no archive chosen") << QStringLiteral("empty") << QString();
    // The archive lost records since this one was loaded: writing record 5
    // of 3 would leave a gap, and is refused.
    QTest::newRow("record beyond the end") << QStringLiteral("archive") << QStringLiteral("5");
    // A position that cannot be read as a number must be refused like a failed write. Treating it
    // as a new record would append a copy of one that may already be stored.
    QTest::newRow("number that is no number") << QStringLiteral("archive") << QStringLiteral("x2");
    // Writes that the system refuses: a file that cannot be written, a disk
    // with no room left, a limit on the size of files.
    QTest::newRow("read-only archive, new record") << QStringLiteral("read-only") << QString();
    QTest::newRow("read-only archive, record 2") << QStringLiteral("read-only") << QStringLiteral("2");
    QTest::newRow("full disk, new record") << QStringLiteral("full disk") << QString();
    QTest::newRow("full disk, record 2") << QStringLiteral("full disk") << QStringLiteral("2");
#ifndef Q_OS_WIN
    // Windows has no limit on a file's size; the full disk above is the
    // same refused write there.
    QTest::newRow("file-size limit, new record") << QStringLiteral("size limit") << QString();
    QTest::newRow("file-size limit, record 2") << QStringLiteral("size limit") << QStringLiteral("2");
#endif
}

// Puts one obstacle in the way of the save and then checks three things: a single access message,
// an editor that still holds the text and the number it had, and an archive identical byte for
// byte.
void TestTfrmProprietari::failedSaveChangesNothing()
{
    QFETCH(QString, where);
    QFETCH(QString, posizione);

    // 'path' stays on the archive that holds the records even when lblFile is sent elsewhere
    // below, so the last comparison also covers the rows in which the save aims at another place.
    QString path = archive();
    // Declared outside the block so that the disk lasts until the file has been read for the last
    // time. It is gone when the test returns, before cleanup removes the folder it is mounted on.
    std::unique_ptr<FullDisk> disk;
    if (where == "full disk") {
        const QString folder = env->path(QStringLiteral("disco"));
        QVERIFY(QDir().mkdir(folder));
        disk = std::make_unique<FullDisk>(folder);
        QVERIFY2(disk->mounted(), qPrintable(disk->error()));
        path = folder + QStringLiteral("/Condominio.vlr");
        ed->lblFile = path;
        // A new record needs room after the third one, so ordinary records are enough here.
        // Rewriting record 2 needs no new room if its bytes are already on the disk, hence the
        // different file in the other branch.
        if (posizione.isEmpty()) {
            WriteArchive(path, {Owner("Uno"), Owner("Due"), Owner("Tre")});
        } else {
            // Three records that are holes in the file: rewriting one needs
            // room the disk no longer has.
            QFile f(path);
            // Growing an empty file with resize sets its length without writing data, so the three
            // records read as zeros and take up no room until one is written.
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(3 * TScheda::Size));
        }
        // The disk is filled after the archive has been made. Done earlier, the preparation itself
        // would run out of room and not the save under test.
        QVERIFY(disk->fill());
    } else {
        WriteArchive(path, {Owner("Uno"), Owner("Due"), Owner("Tre")});
    }
    const QByteArray before = ReadAll(path);
    if (where == "read-only")
        QVERIFY(MakeUnwritable(path));
    if (where == "missing")
        ed->lblFile = env->path(QStringLiteral("assente/Condominio.vlr"));
    else if (where == "folder") {
        QVERIFY(QDir(env->folder()).mkdir(QStringLiteral("Cartella.vlr")));
        ed->lblFile = env->path(QStringLiteral("Cartella.vlr"));
    } else if (where == "empty")
        ed->lblFile.clear();

    ed->Box(TScheda::Condomino)->setText(QStringLiteral("Verdi"));
    // The number is set directly, without loading a record, so that values no load would give,
    // such as "x2" or 5 in an archive of three, can be tried too.
    ed->lblPosizione = posizione;
    {
        // Below the end of the file for a new record, at the start of
        // record 2 for that one: no byte of the save can be written.
#ifndef Q_OS_WIN
        std::optional<FileSizeLimit> limit;
        // A new record would start at byte 3 * Size and record 2 at byte Size, and the limit is
        // set exactly there. The enclosing block lifts it as soon as the click returns, so that it
        // does not hinder the rest of the test.
        if (where == "size limit")
            limit.emplace(posizione.isEmpty() ? 3 * TScheda::Size : TScheda::Size);
#endif
        click(ed->cmdSalva);
    }
    // Undone before the checks, because a failed QCOMPARE leaves the function at once and the file
    // would then stay locked when the temporary folder is to be removed.
    if (where == "read-only")
        MakeWritable(path);

    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Plain);
    QCOMPARE(shown[0].text, kAccess);
    QCOMPARE(ed->lblPosizione, posizione);
    QCOMPARE(ed->Box(TScheda::Condomino)->text(), QStringLiteral("Verdi"));
    QCOMPARE(ReadAll(path), before);
    // The save must report the missing folder and not create it.
    QVERIFY(!QFile::exists(env->path(QStringLiteral("assente"))));
}

void TestTfrmProprietari::everyFieldGoesToItsPlace()
{
    // Record 2 with a distinct text in each of the 52 fields.
    TScheda full;
    // The text is a letter and the field's number: "a0" for field 0, "b27" for 27, "z51" for 51.
    // It is cut to the field's capacity, since some fields are too short for all of it.
    for (int i = 0; i < TScheda::FieldCount; ++i)
        full.Set(i, QStringLiteral("%1%2").arg(QChar('a' + i % 26)).arg(i).left(TScheda::Info(i).capacity));
    // Lower case on purpose: a save that wrote its own "OK" in place of the marker loaded would
    // show up in the comparison of the stored bytes.
    full.Set(TScheda::Visibile, QStringLiteral("ok"));
    WriteArchive(archive(), {Owner("Uno"), full, Owner("Tre")});
    const QByteArray before = ReadAll(archive());

    ed->CaricaScheda(full, 2);
    for (int i = 0; i < TScheda::EditableCount; ++i) {
        QCOMPARE(ed->Box(i)->text(), full.Get(i));
        // The beginning of each text is in sight, not its end.
        QCOMPARE(ed->Box(i)->cursorPosition(), 0);
    }
    // The attachments have no boxes in the editor. Their names and descriptions are kept in these
    // strings, which a save has to write back together with the boxes.
    QCOMPARE(ed->lblFile01, full.Get(TScheda::File01));
    QCOMPARE(ed->lblFile02, full.Get(TScheda::File02));
    QCOMPARE(ed->lblFile03, full.Get(TScheda::File03));
    QCOMPARE(ed->lblDesc01, full.Get(TScheda::Desc01));
    QCOMPARE(ed->lblDesc02, full.Get(TScheda::Desc02));
    QCOMPARE(ed->lblDesc03, full.Get(TScheda::Desc03));
    QCOMPARE(ed->memVisibile, QStringLiteral("ok"));
    QCOMPARE(ed->lblPosizione, QStringLiteral("2"));

    click(ed->cmdSalva);
    // value(0) gives a default entry when no box was shown, so a missing message fails the
    // comparison and does not read past the end of the list.
    QCOMPARE(MessageBox::TakeShown().value(0).text, kUpdated);
    const QByteArray after = ReadAll(archive());
    QCOMPARE(after.size(), before.size());
    QCOMPARE(RecordBytes(after, 1), RecordBytes(before, 1));
    QCOMPARE(RecordBytes(after, 3), RecordBytes(before, 3));
    const TScheda saved = RecordOf(after, 2);
    // Length and text are compared field by field. What a field holds beyond its text is left out
    // of the comparison, so the editor is free to store anything there.
    for (int i = 0; i < TScheda::FieldCount; ++i)
        QCOMPARE(StoredBytes(saved, TScheda::Field(i)), StoredBytes(full, TScheda::Field(i)));
}

void TestTfrmProprietari::savedTextsAreTrimmedBoxesKeepTheirBlanks()
{
    ed->SvuotaScheda();
    QTest::keyClicks(ed->Box(TScheda::Condomino), QStringLiteral("  Rossi Mario  "));
    QTest::keyClicks(ed->Box(TScheda::Note), QStringLiteral(" scala B "));
    // Set directly and not typed, so that the tab and the line break reach the box as characters.
    // A key press for them could be taken as a command to leave the field.
    ed->Box(TScheda::Citta)->setText(QString::fromUtf8("\tForlì\r\n"));

    click(ed->cmdSalva);
    // There is no archive yet in this test, so the save also has to create the file, and the
    // record becomes number 1.
    QCOMPARE(ed->lblPosizione, QStringLiteral("1"));
    const TScheda saved = RecordOf(ReadAll(archive()), 1);
    QCOMPARE(StoredBytes(saved, TScheda::Condomino), QByteArray("Rossi Mario"));
    QCOMPARE(StoredBytes(saved, TScheda::Note), QByteArray("scala B"));
    // The accented letter takes one byte in the file, 0xEC as in Windows-1252, and not the two it
    // has in UTF-8. The box below keeps the untrimmed text, so only the stored copy is cleaned of
    // its blanks.
    QCOMPARE(StoredBytes(saved, TScheda::Citta), QByteArray("Forl\xEC"));
    QCOMPARE(ed->Box(TScheda::Condomino)->text(), QStringLiteral("  Rossi Mario  "));
    QCOMPARE(ed->Box(TScheda::Note)->text(), QStringLiteral(" scala B "));
    QCOMPARE(ed->Box(TScheda::Citta)->text(), QString::fromUtf8("\tForlì\r\n"));
}

void TestTfrmProprietari::loadedMarkerIsKept_data()
{
    QTest::addColumn<QString>("marker");
    QTest::newRow("empty") << QString();
    QTest::newRow("lower-case ok") << QStringLiteral("ok");
    QTest::newRow("OK") << QStringLiteral("OK");
    QTest::newRow("something else") << QStringLiteral("SI");
}

void TestTfrmProprietari::loadedMarkerIsKept()
{
    QFETCH(QString, marker);
    const TScheda loaded = Owner("Bianchi", "Roma", marker);
    WriteArchive(archive(), {Owner("Uno"), loaded});
    ed->CaricaScheda(loaded, 2);
    click(ed->cmdSalva);
    // The marker comes back as it was loaded, even when it is empty or an unknown word: saving a
    // record must not change whether it is shown.
    QCOMPARE(StoredBytes(RecordOf(ReadAll(archive()), 2), TScheda::Visibile), marker.toLatin1());

    // New and duplicated records are visible, whatever the loaded one had.
    click(ed->cmdDuplica);
    click(ed->cmdSalva);
    click(ed->cmdNuovo);
    ed->Box(TScheda::Condomino)->setText(QStringLiteral("Nuovo"));
    click(ed->cmdSalva);
    const QByteArray file = ReadAll(archive());
    // The two records at the start plus the duplicate and the new one make four. The loaded record
    // 2 was rewritten in place and adds nothing to the length.
    QCOMPARE(file.size(), 4 * TScheda::Size);
    QCOMPARE(RecordOf(file, 3).Get(TScheda::Condomino), QStringLiteral("Bianchi"));
    QCOMPARE(StoredBytes(RecordOf(file, 3), TScheda::Visibile), QByteArray("OK"));
    QCOMPARE(RecordOf(file, 4).Get(TScheda::Condomino), QStringLiteral("Nuovo"));
    QCOMPARE(StoredBytes(RecordOf(file, 4), TScheda::Visibile), QByteArray("OK"));
}

void TestTfrmProprietari::duplicateAfterLoadingRecord3Of5()
{
    // The empty marker and the lower-case tax code are chosen so that the copy can be told apart
    // from a plain reload: the code must be carried over as typed, while the marker must become
    // "OK".
    TScheda third = MakeScheda({{"Condomino", "Terzo"},
                                {"CodFisc", "rssmra80a01h501u"},
                                {"Iban", "IT60X0542811101000000123456"},
                                {"File01", "rogito.pdf"},
                                {"Desc02", "Planimetria"},
                                {"Visibile", ""}});
    WriteArchive(archive(), {Owner("Uno"), Owner("Due"), third, Owner("Quattro"), Owner("Cinque")});
    const QByteArray before = ReadAll(archive());
    showActive();
    ed->CaricaScheda(third, 3);
    ed->Box(TScheda::Note)->setFocus();

    click(ed->cmdDuplica);
    auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Information);
    QCOMPARE(shown[0].text, kDuplicated);
    for (int i = 0; i < TScheda::EditableCount; ++i)
        QCOMPARE(ed->Box(i)->text(), third.Get(i));
    // A duplicate takes over the boxes but not the attachments: both the file name and the
    // description have to be gone, here from two different slots.
    QVERIFY(ed->lblFile01.isEmpty());
    QVERIFY(ed->lblDesc02.isEmpty());
    // The empty number is what turns the next save into an append. If the 3 stayed, saving the
    // copy would overwrite the record it was made from.
    QVERIFY(ed->lblPosizione.isEmpty());
    QCOMPARE(ed->memVisibile, QStringLiteral("OK"));
    QTRY_COMPARE(QApplication::focusWidget(), ed->Box(TScheda::Condomino));
    QCOMPARE(ReadAll(archive()), before); // duplicating alone writes nothing

    click(ed->cmdSalva);
    shown = MessageBox::TakeShown();
    QCOMPARE(shown.value(0).text, kInserted);
    // The copy goes after the five stored records as number 6, not next to its original, and the
    // first five stay identical byte for byte.
    QCOMPARE(ed->lblPosizione, QStringLiteral("6"));
    const QByteArray after = ReadAll(archive());
    QCOMPARE(after.size(), 6 * TScheda::Size);
    QCOMPARE(after.left(5 * TScheda::Size), before);
    const TScheda copy = RecordOf(after, 6);
    for (int i = 0; i < TScheda::EditableCount; ++i)
        QCOMPARE(copy.Get(i), third.Get(i));
    QVERIFY(copy.Get(TScheda::File01).isEmpty());
    QVERIFY(copy.Get(TScheda::Desc02).isEmpty());
    QCOMPARE(copy.Get(TScheda::Visibile), QStringLiteral("OK"));
}

void TestTfrmProprietari::duplicateOfAnUnsavedRecordIsRefused()
{
    ed->SvuotaScheda();
    ed->Box(TScheda::Condomino)->setText(QStringLiteral("Mai salvato"));
    ed->lblFile01 = QStringLiteral("allegato.pdf"); // as the attachments window leaves it
    // "XX" is a value that neither emptying nor duplicating sets, since both give "OK". Finding it
    // afterwards proves that the refusal came before anything was reset.
    ed->memVisibile = QStringLiteral("XX");

    click(ed->cmdDuplica);
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Warning);
    QCOMPARE(shown[0].text, kNotDuplicable);
    QCOMPARE(ed->lblFile01, QStringLiteral("allegato.pdf"));
    QCOMPARE(ed->memVisibile, QStringLiteral("XX"));
    QCOMPARE(ed->Box(TScheda::Condomino)->text(), QStringLiteral("Mai salvato"));
    QVERIFY(!QFile::exists(archive()));
}

void TestTfrmProprietari::emptyAndLoadTouchOnlyTheRecord()
{
    showActive();
    ed->lblNome->setText(QStringLiteral("Condominio Aurora"));
    ed->panInfo->setText(QStringLiteral("suggerimento"));
    ed->Box(TScheda::Note)->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), ed->Box(TScheda::Note));

    // Loading leaves the focus where it was, in the notes, whereas emptying moves it to the
    // owner's name. The two checks of the focus in this test depend on that difference.
    ed->CaricaScheda(MakeScheda({{"Condomino", "Rossi"}, {"File03", "a.pdf"}, {"Desc01", "Atto"}, {"Visibile", ""}}),
                     7);
    QCOMPARE(ed->lblPosizione, QStringLiteral("7"));
    QCOMPARE(ed->lblFile03, QStringLiteral("a.pdf"));
    QCOMPARE(ed->lblDesc01, QStringLiteral("Atto"));
    QCOMPARE(ed->memVisibile, QString());
    QCOMPARE(QApplication::focusWidget(), ed->Box(TScheda::Note));
    // The bottom line names the record loaded; emptying leaves it alone.
    QVERIFY2(ed->panInfo->text().startsWith(QStringLiteral("Scheda n. 7")), qPrintable(ed->panInfo->text()));
    // Loading has replaced the bottom line, so a known text is put back before emptying. Otherwise
    // the check that follows could not tell an untouched line from a rewritten one.
    ed->panInfo->setText(QStringLiteral("suggerimento"));

    ed->SvuotaScheda();
    QCOMPARE(ed->panInfo->text(), QStringLiteral("suggerimento"));
    for (int i = 0; i < TScheda::EditableCount; ++i)
        QVERIFY(ed->Box(i)->text().isEmpty());
    QVERIFY(ed->lblPosizione.isEmpty());
    QVERIFY(ed->lblFile03.isEmpty());
    QVERIFY(ed->lblDesc01.isEmpty());
    QCOMPARE(ed->memVisibile, QStringLiteral("OK"));
    QTRY_COMPARE(QApplication::focusWidget(), ed->Box(TScheda::Condomino));
    // The archive's path and the condominium's name belong to the window and not to the record, so
    // they have to survive both loading and emptying.
    QCOMPARE(ed->lblFile, archive());
    QCOMPARE(ed->lblNome->text(), QStringLiteral("Condominio Aurora"));
    QCOMPARE(ed->panInfo->text(), QStringLiteral("suggerimento"));
    QVERIFY(MessageBox::TakeShown().isEmpty());
}

void TestTfrmProprietari::showingStartsANewRecord()
{
    ed->show();
    // Loaded after the first showing, because each showing empties the record. Code that opens the
    // editor on a stored record has to follow the same order: show first, then load.
    ed->CaricaScheda(Owner("Rossi", "Roma", ""), 4);
    ed->hide();
    ed->show();
    QVERIFY(ed->Box(TScheda::Condomino)->text().isEmpty());
    QVERIFY(ed->Box(TScheda::Citta)->text().isEmpty());
    QVERIFY(ed->lblPosizione.isEmpty());
    QCOMPARE(ed->memVisibile, QStringLiteral("OK"));
    QCOMPARE(ed->lblFile, archive());
}

void TestTfrmProprietari::deleteConfirmedHidesTheRecordInPlace()
{
    const TScheda second = MakeScheda({{"Condomino", "Due"}, {"File01", "atto.pdf"}});
    WriteArchive(archive(), {Owner("Uno"), second, Owner("Tre")});
    const QByteArray before = ReadAll(archive());
    ed->CaricaScheda(second, 2);

    // The confirmation is answered while the click is being handled, so the answer must be in the
    // queue before it.
    MessageBox::QueueAnswer(MessageBox::Yes);
    click(ed->cmdElimina);

    const auto shown = MessageBox::TakeShown();
    QCOMPARE(Kinds(shown), (QList<MessageBox::Kind>{MessageBox::Confirmation, MessageBox::Information}));
    QVERIFY(shown[0].text.endsWith(QLatin1Char('?')));
    QVERIFY(shown[0].defaultNo); // Enter out of habit deletes nothing
    const QByteArray after = ReadAll(archive());
    // A deletion leaves the file's length as it was. The record stays in its place with the marker
    // "NO", so the records after it keep their numbers.
    QCOMPARE(after.size(), before.size());
    QCOMPARE(RecordBytes(after, 1), RecordBytes(before, 1));
    QCOMPARE(RecordBytes(after, 3), RecordBytes(before, 3));
    const TScheda hidden = RecordOf(after, 2);
    QCOMPARE(StoredBytes(hidden, TScheda::Visibile), QByteArray("NO"));
    QVERIFY(hidden.IsHidden());
    QCOMPARE(hidden.Get(TScheda::Condomino), QStringLiteral("Due"));
    QCOMPARE(hidden.Get(TScheda::File01), QStringLiteral("atto.pdf"));

    // The editor is empty, in the new-record state.
    QVERIFY(ed->lblPosizione.isEmpty());
    QVERIFY(ed->Box(TScheda::Condomino)->text().isEmpty());
    QVERIFY(ed->lblFile01.isEmpty());
    QCOMPARE(ed->memVisibile, QStringLiteral("OK"));
}

// Deleting hides the record as it is stored: the boxes' unsaved edits and
// attachment changes never reach the file, and a version saved meanwhile by
// another workstation is what stays, marked "NO".
void TestTfrmProprietari::deleteHidesTheStoredRecordNotTheBoxes()
{
    const TScheda loaded = MakeScheda({{"Condomino", "Due"}, {"Citta", "Roma"}, {"File01", "atto.pdf"}});
    WriteArchive(archive(), {Owner("Uno"), loaded});
    ed->CaricaScheda(loaded, 2);
    // Another workstation saves record 2 meanwhile.
    const TScheda elsewhere = MakeScheda({{"Condomino", "Due"}, {"Citta", "Milano"}, {"Note", "da altra postazione"}});
    // This version has another town, a note and no attachment. Any of the three tells whether the
    // record was taken from the file or from what the editor had loaded earlier.
    WriteArchive(archive(), {Owner("Uno"), elsewhere});
    // Edits typed here and never saved.
    ed->Box(TScheda::Citta)->setText(QStringLiteral("Modifica non salvata"));
    ed->Box(TScheda::Condomino)->setText(QStringLiteral("Altro nome"));
    ed->lblFile01 = QStringLiteral("nuovo.pdf");

    MessageBox::QueueAnswer(MessageBox::Yes);
    click(ed->cmdElimina);

    QCOMPARE(Kinds(MessageBox::TakeShown()), (QList<MessageBox::Kind>{MessageBox::Confirmation, MessageBox::Information}));
    // What the other workstation saved, with nothing changed but the marker. The whole record is
    // compared, so a trace of the boxes ("Modifica non salvata"), of the loaded "atto.pdf" or of
    // "nuovo.pdf" would fail the test.
    TScheda expected = elsewhere;
    expected.Set(TScheda::Visibile, QStringLiteral("NO"));
    const QByteArray after = ReadAll(archive());
    QCOMPARE(after.size(), 2 * TScheda::Size);
    QCOMPARE(RecordBytes(after, 2), QByteArray(expected.Data(), TScheda::Size));
}

void TestTfrmProprietari::deleteRefusedChangesNothing()
{
    const TScheda second = Owner("Due", "Roma");
    WriteArchive(archive(), {Owner("Uno"), second});
    const QByteArray before = ReadAll(archive());
    ed->CaricaScheda(second, 2);

    MessageBox::QueueAnswer(MessageBox::No);
    click(ed->cmdElimina);

    // After a "No" nothing more is shown. The record stays loaded under its number, so the user
    // can go on editing and save it in place.
    QCOMPARE(Kinds(MessageBox::TakeShown()), QList<MessageBox::Kind>{MessageBox::Confirmation});
    QCOMPARE(ReadAll(archive()), before);
    QCOMPARE(ed->lblPosizione, QStringLiteral("2"));
    QCOMPARE(ed->memVisibile, QStringLiteral("OK"));
    QCOMPARE(ed->Box(TScheda::Condomino)->text(), QStringLiteral("Due"));
}

void TestTfrmProprietari::deleteOfAnUnsavedRecordIsRefused()
{
    ed->SvuotaScheda();
    ed->Box(TScheda::Condomino)->setText(QStringLiteral("Mai salvato"));

    click(ed->cmdElimina);

    // The warning stands alone, with no confirmation before it: a record without a number has
    // nothing in the archive to hide, so the question is not put.
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Warning);
    QVERIFY(shown[0].text.contains(QStringLiteral("inserita in archivio")));
    QVERIFY(!QFile::exists(archive()));
    QCOMPARE(ed->Box(TScheda::Condomino)->text(), QStringLiteral("Mai salvato"));
}

void TestTfrmProprietari::failedDeleteKeepsTheRecordShown()
{
    WriteArchive(archive(), {Owner("Uno"), Owner("Due")});
    const QByteArray before = ReadAll(archive());
    // Number 5 in a file of two records stands for an archive that became shorter after loading.
    // The deletion must neither extend the file nor mark another record.
    ed->CaricaScheda(Owner("Cinque", QString(), QStringLiteral("OK")), 5); // gone from the file since

    click(ed->cmdElimina);

    const auto shown = MessageBox::TakeShown();
    // No answer was queued, yet a second box is expected after the confirmation, so the test
    // counts on the message box's testing mode to let the deletion go ahead. The failure shows up
    // at the write, after the question.
    QCOMPARE(Kinds(shown), (QList<MessageBox::Kind>{MessageBox::Confirmation, MessageBox::Plain}));
    QCOMPARE(shown[1].text, kAccess);
    QCOMPARE(ReadAll(archive()), before);
    QCOMPARE(ed->lblPosizione, QStringLiteral("5"));
    QCOMPARE(ed->memVisibile, QStringLiteral("OK"));
    QCOMPARE(ed->Box(TScheda::Condomino)->text(), QStringLiteral("Cinque"));
}

void TestTfrmProprietari::commandOpensItsWindow_data()
{
    // The rows pair a button's object name with the class name of the window it opens. Both are
    // looked up as text, so renaming a class or a button means changing them here too.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::newRow("Apri") << "cmdApri" << "TfrmApriCondomino";
    QTest::newRow("Trova") << "cmdTrova" << "TfrmTrovaCondomini";
    QTest::newRow("Stampa") << "cmdStampa" << "TfrmStampaAnagrafica";
    QTest::newRow("Esporta") << "cmdEsporta" << "TfrmExpAnagrafica";
    QTest::newRow("Allega") << "cmdAllega" << "TfrmAllegaCartella";
    QTest::newRow("Guida") << "cmdGuida" << "TfrmGuida";
    QTest::newRow("partita IVA") << "btnPartitaIva" << "TfrmPartitaIva";
    QTest::newRow("IBAN") << "btnIban" << "TfrmIban";
}

void TestTfrmProprietari::commandOpensItsWindow()
{
    QFETCH(QString, button);
    QFETCH(QString, window);
    QString seenMark, seenTitle;
    QWidget *seenParent = nullptr;
    // Takes the place of init's hook, because the parent and the texts have to be read while the
    // dialog exists. After the click it has been destroyed and only the copies taken here are
    // left.
    Modal::SetHookForTesting([&](QDialog *d) {
        openedClass.append(QString::fromLatin1(d->metaObject()->className()));
        openedPtr.append(d);
        seenParent = d->parentWidget();
        if (auto *t = qobject_cast<TfrmTrovaCondomini *>(d))
            seenMark = t->lblMemory;
        if (auto *g = qobject_cast<TfrmGuida *>(d))
            seenTitle = g->lblTitolo->text();
        return 0;
    });

    auto *b = ed->findChild<PictureButton *>(button);
    QVERIFY(b);
    click(b);

    QCOMPARE(openedClass, QStringList{window});
    // The dialog must belong to the editor, which keeps it above that window and blocks the right
    // one while it is modal.
    QCOMPARE(seenParent, static_cast<QWidget *>(ed));
    QVERIFY(openedPtr[0].isNull()); // destroyed once closed
    if (window == "TfrmTrovaCondomini")
        QCOMPARE(seenMark, QStringLiteral("proprietari"));
    // The help window has to open at the editor's own topic, which is checked by comparing the
    // title shown with the one HelpTopics gives for it.
    if (window == "TfrmGuida")
        QCOMPARE(seenTitle, HelpTopics::Title(HelpTopic::ProprietariImmobili));
}

void TestTfrmProprietari::attachmentsWindowGetsTheTrimmedLabels()
{
    ed->lblFile01 = QStringLiteral("  rogito.pdf ");
    ed->lblDesc01 = QStringLiteral("Rogito");
    ed->lblFile02 = QStringLiteral("pianta.png");
    ed->lblDesc02 = QStringLiteral("\tPlanimetria ");
    ed->lblFile03.clear();
    ed->lblDesc03 = QStringLiteral(" ");
    QStringList seen;
    Modal::SetHookForTesting([&](QDialog *d) {
        auto *w = qobject_cast<TfrmAllegaCartella *>(d);
        if (!w)
            return 0;
        seen << w->lblMemory << w->txtFile01->text() << w->txtDesc01->text() << w->txtFile02->text()
             << w->txtDesc02->text() << w->txtFile03->text() << w->txtDesc03->text();
        // A cursor away from the start adds an extra string to the list, so the comparison at the
        // end fails and names the box and the position. The third pair is left out because its
        // boxes are empty and the cursor can be nowhere else.
        for (QLineEdit *box : {w->txtFile01, w->txtDesc01, w->txtFile02, w->txtDesc02})
            if (box->cursorPosition() != 0)
                seen << QStringLiteral("cursor at %1 in %2").arg(box->cursorPosition()).arg(box->objectName());
        return 0;
    });
    click(ed->cmdAllega);
    // Blanks round a text are removed on the way to the window, tabs included, and a description
    // of one blank arrives empty. The first entry is the mark that tells the window it was opened
    // by the editor.
    QCOMPARE(seen, (QStringList{"proprietari", "rogito.pdf", "Rogito", "pianta.png", "Planimetria", "", ""}));
}

// The button chooses by what is left after trimming: digits alone go to the VAT window, anything
// else, including nothing, to the tax code window. "  0123 " becomes "0123" and counts as digits,
// while "0123 4567" keeps its inner blank and does not.
void TestTfrmProprietari::taxCodeButton_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("passed");
    QTest::newRow("tax code") << "RSSMRA80A01H501U" << "TfrmCodFisc" << "RSSMRA80A01H501U";
    QTest::newRow("eleven digits") << "01234567890" << "TfrmPartitaIva" << "01234567890";
    QTest::newRow("digits with blanks around") << "  0123 " << "TfrmPartitaIva" << "0123";
    // The number is longer than a VAT number and must still arrive uncut, so that its length can
    // be judged there.
    QTest::newRow("sixteen digits, whole") << "0093406100312345" << "TfrmPartitaIva" << "0093406100312345";
    QTest::newRow("digits and one letter") << "0123456789X" << "TfrmCodFisc" << "0123456789X";
    QTest::newRow("digits split by a blank") << "0123 4567" << "TfrmCodFisc" << "0123 4567";
    QTest::newRow("empty") << "" << "TfrmCodFisc" << "";
    QTest::newRow("blanks only") << "   " << "TfrmCodFisc" << "";
}

void TestTfrmProprietari::taxCodeButton()
{
    QFETCH(QString, box);
    QFETCH(QString, window);
    QFETCH(QString, passed);
    QString seen;
    Modal::SetHookForTesting([&](QDialog *d) {
        openedClass.append(QString::fromLatin1(d->metaObject()->className()));
        if (auto *c = qobject_cast<TfrmCodFisc *>(d))
            seen = c->txtCodFisc->text();
        if (auto *p = qobject_cast<TfrmPartitaIva *>(d))
            seen = p->txtPartitaIva->text();
        return 0;
    });
    ed->Box(TScheda::CodFisc)->setText(box);
    click(ed->btnCodFisc);
    QCOMPARE(openedClass, QStringList{window});
    QCOMPARE(seen, passed);
    QCOMPARE(ed->Box(TScheda::CodFisc)->text(), box); // the check hands nothing back
    QVERIFY(MessageBox::TakeShown().isEmpty());
}

void TestTfrmProprietari::longDigitTaxCodeGetsTheLengthWarning_data()
{
    QTest::addColumn<QString>("taxCode");
    // The first eleven digits of each form a valid VAT number.
    QTest::newRow("twelve digits") << "009340610031";
    QTest::newRow("sixteen digits") << "0093406100312345";
}

void TestTfrmProprietari::longDigitTaxCodeGetsTheLengthWarning()
{
    QFETCH(QString, taxCode);
    // Makes sure the case is a telling one. Were the number cut to eleven digits on its way, the
    // check would accept it and the wrong length would go unnoticed.
    QVERIFY(CheckPartitaIva(taxCode.left(11)));
    QList<MessageBox::Shown> verdict;
    bool stillOpen = false;
    Modal::SetHookForTesting([&](QDialog *d) {
        auto *p = qobject_cast<TfrmPartitaIva *>(d);
        if (!p)
            return 0;
        // The window is really shown, so that isVisible() after the check can tell whether the
        // warning left it open.
        p->show();
        p->btnControlla->click();
        // The boxes are taken here, inside the hook, so that the verdict holds what the check
        // button caused and nothing shown after it.
        verdict = MessageBox::TakeShown();
        stillOpen = p->isVisible();
        // Typing cannot make it longer still.
        p->txtPartitaIva->setFocus();
        p->txtPartitaIva->end(false);
        QTest::keyClick(p->txtPartitaIva, '7');
        // The Qt Test macros return without a value, which a hook that gives back an int cannot
        // do. Emptying the verdict passes the failure on: the check of its size after the click
        // then fails.
        if (p->txtPartitaIva->text() != taxCode)
            verdict.clear();
        return 0;
    });
    ed->Box(TScheda::CodFisc)->setText(taxCode);
    click(ed->btnCodFisc);
    QCOMPARE(verdict.size(), 1);
    QCOMPARE(verdict[0].kind, MessageBox::Warning);
    QCOMPARE(verdict[0].text, QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici."));
    QVERIFY(stillOpen);
}

void TestTfrmProprietari::vatAndIbanButtonsPassTheTrimmedText()
{
    QStringList seen;
    Modal::SetHookForTesting([&](QDialog *d) {
        if (auto *p = qobject_cast<TfrmPartitaIva *>(d))
            seen << p->txtPartitaIva->text();
        if (auto *i = qobject_cast<TfrmIban *>(d))
            seen << i->txtIban->text();
        return 0;
    });
    ed->Box(TScheda::PartitaIva)->setText(QStringLiteral(" 0123456 "));
    ed->Box(TScheda::Iban)->setText(QStringLiteral("\tIT60 X054 "));
    click(ed->btnPartitaIva);
    click(ed->btnIban);
    // One hook serves both windows, and the entries follow the order of the clicks. Only the outer
    // blanks go: the one inside "IT60 X054" is kept.
    QCOMPARE(seen, (QStringList{"0123456", "IT60 X054"}));
}

// The address is trimmed but not checked, and an empty box still gives a link. The double quotes
// are part of the text handed to TMisc::Open, so they belong to the expected value.
void TestTfrmProprietari::mailButton_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("link");
    QTest::newRow("address") << "rossi@example.it" << "\"mailto:rossi@example.it\"";
    QTest::newRow("blanks around") << "  rossi@example.it " << "\"mailto:rossi@example.it\"";
    QTest::newRow("not checked") << "non un indirizzo" << "\"mailto:non un indirizzo\"";
    QTest::newRow("empty box") << "" << "\"mailto:\"";
}

void TestTfrmProprietari::mailButton()
{
    QFETCH(QString, box);
    QFETCH(QString, link);
    ed->Box(TScheda::Email)->setText(box);
    click(ed->btnEmail);
    QCOMPARE(env->opened, QStringList{link});
    QVERIFY(MessageBox::TakeShown().isEmpty());
}

void TestTfrmProprietari::closingHandsOverToTheStartWindow()
{
    TfrmAvvio avvio;
    // The editor finds the start window through this global pointer. Here it leads to a local
    // object, so it has to be cleared before the function ends.
    frmAvvio = &avvio;
    ed->show();
    // Typed after showing, which would have emptied the box. It is this text that makes closing
    // ask whether to save.
    ed->Box(TScheda::Condomino)->setText(QStringLiteral("non salvato"));

    MessageBox::QueueAnswer(MessageBox::No); // let the unsaved changes go
    click(ed->cmdEsci);
    QVERIFY(avvio.isVisible());
    QVERIFY(!ed->isVisible());
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Question);
    QCOMPARE(shown[0].text, QStringLiteral("Salvare le modifiche alla scheda?"));
    QVERIFY(!QFile::exists(archive()));

    // The window's own close box does the same; the editor survives it.
    avvio.hide();
    ed->show();
    QVERIFY(ed->Box(TScheda::Condomino)->text().isEmpty()); // emptied at the next showing
    ed->close();
    QVERIFY(!ed->isVisible());
    QVERIFY(avvio.isVisible());
    frmAvvio = nullptr;
}

void TestTfrmProprietari::hintFollowsTheMouse_data()
{
    QTest::addColumn<QString>("over");
    QTest::addColumn<QString>("hint");
    // A marker for "the bottom line is left alone": the test writes it there before moving the
    // mouse, so a row that expects it passes only if the move changed nothing. An empty hint means
    // that the line was cleared.
    const QString keep = QStringLiteral("<kept>");
    const QString empty;

    QTest::newRow("cmdNuovo") << "cmdNuovo" << "Prepara la schermata per l'inserimento di una nuova scheda.";
    QTest::newRow("cmdApri") << "cmdApri" << "Apri una scheda esistente.";
    QTest::newRow("cmdSalva") << "cmdSalva" << "Salva la scheda in archivio.";
    QTest::newRow("cmdDuplica") << "cmdDuplica"
                                << "Prepara la schermata per l'inserimento di una nuova scheda duplicando i dati "
                                   "correnti.";
    QTest::newRow("cmdAllega") << "cmdAllega" << "Allega file alla scheda corrente.";
    QTest::newRow("cmdTrova") << "cmdTrova" << "Trova una scheda in archivio.";
    QTest::newRow("cmdStampa") << "cmdStampa" << "Stampa la scheda corrente.";
    QTest::newRow("cmdEsporta") << "cmdEsporta" << "Esporta l'archivio in un file di Excel.";
    QTest::newRow("cmdGuida") << "cmdGuida" << "Visualizza la guida in linea.";
    QTest::newRow("cmdEsci") << "cmdEsci" << "Esci da questa schermata di lavoro.";
    QTest::newRow("cmdElimina") << "cmdElimina" << "Elimina la scheda corrente.";
    QTest::newRow("btnCodFisc") << "btnCodFisc" << "Controlla il codice fiscale.";
    QTest::newRow("btnPartitaIva") << "btnPartitaIva" << "Verifica il numero di partita IVA.";
    QTest::newRow("btnIban") << "btnIban" << "Verifica l'IBAN.";
    QTest::newRow("btnEmail") << "btnEmail" << "Invia una e-mail all'indirizzo indicato.";

    for (const char *bg : {"frmProprietari", "panContainer", "shpContainer", "shpSezione01", "shpInfo",
                           "bkgSezione01", "bkgSezione04", "bkgSezione06", "bkgNome", "lblNome", "bkgNuovo",
                           "bkgEsci", "sfoElimina"})
        QTest::newRow(bg) << bg << empty;
    // A caption lets the mouse through to the background under it; a box
    // keeps whatever hint was shown.
    QTest::newRow("caption of txtCap") << "lblCap" << empty;
    QTest::newRow("box txtNote") << "txtNote" << keep;
}

void TestTfrmProprietari::hintFollowsTheMouse()
{
    QFETCH(QString, over);
    QFETCH(QString, hint);
    ed->show();
    QVERIFY(QTest::qWaitForWindowExposed(ed));
    // Whole window in view, whatever the size of the test screen.
    ed->setWindowState(Qt::WindowNoState);
    ed->setGeometry(0, 0, 1016, 713);
    QTRY_COMPARE(ed->size(), QSize(1016, 713));
    // findChild looks among the children and cannot find the editor itself, so its own name is
    // handled apart.
    QWidget *target = over == ed->objectName() ? ed : ed->findChild<QWidget *>(over);
    QVERIFY2(target, qPrintable(over));
    ed->panInfo->setText(QStringLiteral("<kept>"));

    // A point of the target not covered by anything on top of it (the
    // middle for widgets that let the mouse through).
    auto uncovered = [&]() -> QPoint {
        // Tries every second pixel, starting one in from the edge, until childAt names the target
        // as the topmost widget there. For the editor itself that is a point where childAt finds
        // no child.
        for (int y = 1; y < target->height(); y += 2)
            for (int x = 1; x < target->width(); x += 2) {
                const QPoint p = target->mapTo(ed, QPoint(x, y));
                if (ed->childAt(p) == (target == ed ? nullptr : target))
                    return p;
            }
        // Reached for a caption, for example: childAt passes over widgets that are transparent to
        // the mouse, so no point of theirs is found. The event then goes to whatever lies under
        // the middle.
        return target->mapTo(ed, target->rect().center());
    };
    const QPoint at = uncovered();

    // Delivered as the window system delivers it: to the topmost widget
    // under the mouse, which passes it on to its parents if it ignores it.
    QWidget *receiver = ed->childAt(at) ? ed->childAt(at) : ed;
    const QPointF local = receiver->mapFrom(ed, at);
    // A move with no button held, as when the mouse merely passes over. The position is given in
    // the receiver's own coordinates and in those of the screen, both worked out from the same
    // point of the editor.
    QMouseEvent move(QEvent::MouseMove, local, ed->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(receiver, &move);

    QCOMPARE(ed->panInfo->text(), hint);
}

namespace {
// Each picture of the editor, where it sits and what it stands for.
struct EditorPicture {
    const char *name;
    QRect geometry;
    // Pictures with the same word here must be identical, and those with different words must
    // differ. A new picture with a meaning of its own therefore needs a new word.
    const char *meaning;
};
// Both picture tests below read this table: the first uses the places, the second the meanings.
// The names are object names, looked up as a label or as a picture button.
const EditorPicture kEditorPictures[] = {
    {"icoSezione01", QRect(36, 106, 42, 42), "owners"},
    {"icoSezione02", QRect(686, 106, 42, 42), "documents"},
    {"icoSezione03", QRect(36, 268, 44, 42), "property"},
    {"icoSezione04", QRect(688, 268, 42, 42), "contacts"},
    {"icoSezione05", QRect(38, 430, 44, 42), "cadastre"},
    {"icoSezione06", QRect(942, 424, 24, 24), "notes"},
    {"btnCodFisc", QRect(636, 172, 24, 24), "check"},
    {"btnPartitaIva", QRect(242, 220, 24, 24), "check"},
    {"btnIban", QRect(322, 544, 24, 24), "check"},
    {"btnEmail", QRect(936, 382, 24, 24), "mail"},
    {"cmdElimina", QRect(933, 596, 29, 30), "delete"},
};
} // namespace

void TestTfrmProprietari::picturesAreTheEditorsOwn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    for (const EditorPicture &p : kEditorPictures)
        QTest::newRow(p.name) << QString::fromLatin1(p.name) << p.geometry;
}

void TestTfrmProprietari::picturesAreTheEditorsOwn()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);

    // The pictures are drawn once the editor is shown.
    auto *label = ed->findChild<QLabel *>(name);
    // One of the two searches finds the widget and the other gives null. The rest of the test uses
    // whichever was found, since a label and a button hold their pictures in different classes.
    auto *button = ed->findChild<PictureButton *>(name);
    QVERIFY(label || button);
    QWidget *widget = label ? static_cast<QWidget *>(label) : button;
    QCOMPARE(widget->geometry(), geometry);
    if (label)
        QVERIFY(label->pixmap().isNull());

    showActive();
    const QImage shown = (label ? label->pixmap() : button->pixmap()).toImage();
    QCOMPARE(shown.size(), geometry.size());
    // Checked again after showing, because setting the picture must not move or resize the widget.
    QCOMPARE(widget->geometry(), geometry);
    // A drawn shape, neither empty nor a block of paint; what the screen
    // shows is that picture: every opaque pixel of it.
    int drawn = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            drawn += shown.pixelColor(x, y).alpha() > 0;
    // More than a tenth of the area has to be painted: for a picture of 42 by 42 that means over
    // 176 of its 1764 pixels, for one of 24 by 24 over 57 of 576.
    QVERIFY2(drawn > geometry.width() * geometry.height() / 10, qPrintable(QString::number(drawn)));
    const QImage onScreen = widget->grab().toImage();
    // With equal sizes, pixel (x, y) of the picture is pixel (x, y) of the screen's image, which
    // is what the comparison below relies on.
    QCOMPARE(onScreen.size(), geometry.size());
    const OpaqueMatch match = CompareOpaquePixels(shown, onScreen);
    // Some pixels must be opaque, or the comparison would pass with nothing compared, and some
    // must not be, or the picture would be a full rectangle. Half-transparent ones are left out,
    // since they blend with the background.
    QVERIFY(match.opaque > 0 && match.opaque < geometry.width() * geometry.height());
    QCOMPARE(match.wrong, 0);
}

// Pictures that stand for different things look different; the three check
// buttons share one.
void TestTfrmProprietari::picturesDifferByMeaning()
{
    showActive();
    QList<QPair<QString, QImage>> pictures;
    for (const EditorPicture &p : kEditorPictures) {
        auto *label = ed->findChild<QLabel *>(QString::fromLatin1(p.name));
        auto *button = ed->findChild<PictureButton *>(QString::fromLatin1(p.name));
        QVERIFY(label || button);
        // Images in different pixel formats do not count as equal, whatever they show, so they are
        // all brought to one format before the comparison.
        const QImage image = (label ? label->pixmap() : button->pixmap()).toImage().convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!image.isNull());
        pictures.append({QString::fromLatin1(p.meaning), image});
    }
    // Takes each pair once: eleven pictures make 55 pairs, of which the three formed by the check
    // buttons must be equal and the other 52 different.
    for (int i = 0; i < pictures.size(); ++i)
        for (int j = i + 1; j < pictures.size(); ++j) {
            const bool same = pictures[i].second == pictures[j].second;
            QVERIFY2(same == (pictures[i].first == pictures[j].first),
                     qPrintable(QStringLiteral("%1 and %2 (%3 and %4)")
                                    .arg(kEditorPictures[i].name, kEditorPictures[j].name, pictures[i].first,
                                         pictures[j].first)));
        }
}

void TestTfrmProprietari::boxesAreColouredBeforeAnyShowing()
{
    // A box looked at before the editor was ever shown already has its fill
    // and border, and showing the editor changes neither.
    const auto fill = [](QLineEdit *box) {
        const QImage img = box->grab().toImage();
        return img.pixelColor(img.width() - 4, img.height() / 2);
    };
    // The middle of the topmost row of pixels lies on the border, away from the corners.
    const auto border = [](QLineEdit *box) {
        const QImage img = box->grab().toImage();
        return img.pixelColor(img.width() / 2, 0);
    };
    // grab() can paint a widget that was not shown yet, so the colours are read before any
    // showing. This check guards that condition.
    QVERIFY(!ed->isVisible());
    for (const int field : {int(TScheda::Condomino), int(TScheda::Cap), int(TScheda::Energetica)}) {
        QCOMPARE(fill(ed->Box(field)), TfrmProprietari::IdleFill);
        QCOMPARE(border(ed->Box(field)), TfrmProprietari::BoxBorder);
    }

    showActive();
    // The box with the focus has a fill of its own, so the colours are compared after the focus
    // has settled in the owner's name.
    QTRY_COMPARE(QApplication::focusWidget(), ed->Box(TScheda::Condomino));
    for (int i = 0; i < TScheda::EditableCount; ++i) {
        // Just the focused box may differ in its fill. The border is the same for both states, as
        // the next check requires.
        QCOMPARE(fill(ed->Box(i)), i == TScheda::Condomino ? TfrmProprietari::FocusedFill : TfrmProprietari::IdleFill);
        QCOMPARE(border(ed->Box(i)), TfrmProprietari::BoxBorder);
    }
}

// Supplies main() with a QApplication, which the widgets need. The .moc file included after it is
// necessary because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestTfrmProprietari)
#include "tst_TfrmProprietari.moc"
