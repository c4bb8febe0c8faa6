// The Copia di sicurezza e ripristino window through the message and file
// seams, the buttons that open it, and the automatic copy at the end of the
// program with the copies it keeps.
#include "common/FullDisk.h"
#include "common/TestSupport.h"

#include "app/ui/TfrmAvvio.h"
#include "app/ui/TfrmStrumenti.h"
#include "app/ui/WindowRegistry.h"
#include "backup/AutoCopy.h"
#include "backup/ui/TfrmCopia.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/Modal.h"
#include "widgets/PictureButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include "widgets/LinkLabel.h"

#include <QtTest>

namespace {

// Builds the content of an archive file: one fixed-size record per name, back to back with no
// header, so the file's record count is the length of the list. Three names give 3 * TScheda::Size
// bytes.
QByteArray Records(const QStringList &owners)
{
    QByteArray bytes;
    // MakeScheda returns a temporary that lives until the end of the append statement; append
    // copies the bytes before it goes away.
    for (const QString &o : owners)
        bytes.append(MakeScheda({{"Condomino", o}}).Data(), TScheda::Size);
    return bytes;
}

// Creates the parent folders as needed and replaces any existing file, since WriteOnly truncates.
// A failed check marks the running test as failed but returns only from this helper, so the
// calling test goes on to its next line.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Bare file names, sorted by name so that tests can index into the list. A folder that does not
// exist gives an empty list.
QStringList Zips(const QString &folder) { return QDir(folder).entryList({"*.zip"}, QDir::Files, QDir::Name); }

// Makes a copy through the window into 'dest'; returns the zip's path.
QString CopyThroughWindow(const QString &dest)
{
    // QVERIFY and QCOMPARE need a function returning void, so this helper reports failure as an
    // empty string, which callers can check.
    TfrmCopia w;
    w.txtDestinazione->setText(QDir::toNativeSeparators(dest));
    w.btnCopia->click();
    // Taking the messages also empties the list, so the calling test later counts only its own.
    const QList<MessageBox::Shown> shown = MessageBox::TakeShown();
    if (shown.size() != 1 || shown[0].kind != MessageBox::Information)
        return QString();
    const QStringList zips = Zips(dest);
    // Expects exactly one zip, so 'dest' must exist and hold no other zip before the call.
    return zips.size() == 1 ? QDir(dest).filePath(zips[0]) : QString();
}

} // namespace

// Qt Test runs each private slot as a test, except initTestCase and cleanupTestCase, which run
// once before the first and after the last. Every test sets up its own TestEnvironment and files,
// so none relies on what another left behind; the registry's windows are what they share.
class TestCopiaWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WindowRegistry::CreateAll(); }
    void cleanupTestCase() { WindowRegistry::DestroyAll(); }
    void copyTellsArchivesAndRecords();
    void copyWithoutFolderAsksForOne();
    void copyIntoMissingFolderSaysSo();
    void copyOntoFullDiskTellsAndLeavesNothing();
    void restoreShowsTheCopyAndRestoresOnlyTheTicked();
    void damagedCopyCannotBeRestored();
    void restoreNotConfirmedChangesNothing();
    void openedFromStartWindowAndTools();
    void automaticCopyOnceADayKeepingTheNewest();
    void automaticCopySettingIsSaved();
};

void TestCopiaWindow::copyTellsArchivesAndRecords()
{
    TestEnvironment env;
    WriteFile(env.path("Aurora.vlr"), Records({"Uno", "Due", "Tre"}));
    WriteFile(env.path("Borgo.vlr"), Records({"Quattro"}));
    const QString dest = env.path("chiavetta");
    QVERIFY(QDir().mkpath(dest));

    // Built after the archives are written, because the list of contents is checked straight after
    // construction. One entry for everything plus one for each of the two archives makes 3, with
    // Borgo at index 2.
    TfrmCopia w;
    // Everything, then each condominium's hand-over.
    QCOMPARE(w.cmbContenuto->count(), 3);
    QCOMPARE(w.cmbContenuto->itemText(2), QStringLiteral("Passaggio di consegne: Borgo"));
    w.txtDestinazione->setText(QDir::toNativeSeparators(dest));
    w.btnCopia->click();
    const QList<MessageBox::Shown> shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Information);
    // The totals come from the files written above: 2 archives, with 3 + 1 = 4 records.
    QVERIFY2(shown[0].text.startsWith(QStringLiteral("Copia di sicurezza completata: 2 condomini, 4 schede.")),
             qPrintable(shown[0].text));
    const QStringList zips = Zips(dest);
    QCOMPARE(zips.size(), 1);
    QVERIFY(shown[0].text.contains(QDir::toNativeSeparators(QDir(dest).filePath(zips[0]))));
}

void TestCopiaWindow::copyWithoutFolderAsksForOne()
{
    TestEnvironment env;
    WriteFile(env.path("Aurora.vlr"), Records({"Uno"}));
    TfrmCopia w;
    w.btnCopia->click();
    const QList<MessageBox::Shown> shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Warning);
    QCOMPARE(shown[0].text, QStringLiteral("Scegliere la cartella in cui scrivere la copia di sicurezza."));

    // The folder chooser fills the box.
    FileDialog::QueueAnswer(env.path("altrove"));
    // The answer has to be queued before the click, because the chooser is asked while the click
    // is being handled.
    w.btnSfoglia->click();
    QCOMPARE(w.txtDestinazione->text(), QDir::toNativeSeparators(env.path("altrove")));
}

void TestCopiaWindow::copyIntoMissingFolderSaysSo()
{
    TestEnvironment env;
    WriteFile(env.path("Aurora.vlr"), Records({"Uno"}));
    TfrmCopia w;
    // The folder is deliberately not created; the last check makes sure that the window did not
    // create it either.
    w.txtDestinazione->setText(env.path("non esiste"));
    w.btnCopia->click();
    const QList<MessageBox::Shown> shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Warning);
    QVERIFY2(shown[0].text.contains(QStringLiteral("non esiste")), qPrintable(shown[0].text));
    QVERIFY(!QFileInfo::exists(env.path("non esiste")));
}

void TestCopiaWindow::copyOntoFullDiskTellsAndLeavesNothing()
{
    TestEnvironment env;
    WriteFile(env.path("Aurora.vlr"), Records({"Uno"}));
    // An attachment that does not compress and does not fit.
    QByteArray noise(400 * 1024, '\0');
    // A fixed seed gives the same bytes on every run. The unsigned arithmetic wraps modulo 2^32,
    // and the top byte is used because the low bits of such a generator repeat quickly. From 7 the
    // first step gives 3429651764, whose top byte is 0xCC.
    quint32 x = 7;
    for (char &c : noise) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    WriteFile(env.path("Documenti_Allegati/scansione.jpg"), noise);
    const QString dest = env.path("chiavetta");
    QVERIFY(QDir().mkpath(dest));
    // Needs the folder to exist already. Declared after env, the disk is released before env is
    // destroyed; it is still in place for the listing at the end of the test.
    FullDisk disk(dest, 256);
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));

    TfrmCopia w;
    w.txtDestinazione->setText(QDir::toNativeSeparators(dest));
    w.btnCopia->click();
    const QList<MessageBox::Shown> shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Error);
    QVERIFY2(shown[0].text.startsWith(QStringLiteral("La copia di sicurezza non è stata scritta in ")), qPrintable(shown[0].text));
    // Lists hidden entries and subfolders too, so a partial zip or a temporary file left under
    // another name would also fail the test.
    QCOMPARE(QDir(dest).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void TestCopiaWindow::restoreShowsTheCopyAndRestoresOnlyTheTicked()
{
    TestEnvironment env;
    WriteFile(env.path("Aurora.vlr"), Records({"Uno", "Due"}));
    WriteFile(env.path("Borgo.vlr"), Records({"Tre"}));
    // Despite its name this is a small text file here; the window reports it as the password. AB
    // now and CD later let the test tell which version is on disk.
    WriteFile(env.path("unins000.dll"), "[Accesso]\r\nValore=AB\r\n");
    const QString dest = env.path("copie");
    QVERIFY(QDir().mkpath(dest));
    const QString zip = CopyThroughWindow(dest);
    QVERIFY(!zip.isEmpty());

    // Since the copy: Aurora changed, Borgo removed, the password changed.
    WriteFile(env.path("Aurora.vlr"), Records({"Cambiato"}));
    QVERIFY(QFile::remove(env.path("Borgo.vlr")));
    WriteFile(env.path("unins000.dll"), "[Accesso]\r\nValore=CD\r\n");

    TfrmCopia w;
    FileDialog::QueueAnswer(zip);
    w.btnScegliCopia->click();
    QVERIFY2(w.lblCopia->text().contains(QStringLiteral("Verificata")), qPrintable(w.lblCopia->text()));
    QVERIFY(w.btnRipristina->isEnabled());
    QCOMPARE(w.grdContenuto->rowCount(), 2);
    QCOMPARE(w.grdContenuto->item(0, 0)->text(), QStringLiteral("Aurora"));
    // Column 1 counts the records in the copy, 2 for Aurora. Column 3 describes the file now on
    // disk: 1 record after the rewrite, and nothing for Borgo, which was removed.
    QCOMPARE(w.grdContenuto->item(0, 1)->text(), QStringLiteral("2"));
    QVERIFY(w.grdContenuto->item(0, 3)->text().startsWith(QStringLiteral("1 scheda, ")));
    QVERIFY(w.grdContenuto->item(0, 3)->text().endsWith(QStringLiteral("(sarà sostituito)")));
    QCOMPARE(w.grdContenuto->item(1, 0)->text(), QStringLiteral("Borgo"));
    QCOMPARE(w.grdContenuto->item(1, 3)->text(), QStringLiteral("non presente"));
    QVERIFY(w.lblAltri->text().contains(QStringLiteral("la password")));

    // Only Borgo: Aurora and the password stay as they are now.
    w.chkTutto->setChecked(false);
    // Row 0 is Aurora. Borgo's row is left as the window set it, ticked, so exactly 1 file remains
    // to restore.
    w.grdContenuto->item(0, 0)->setCheckState(Qt::Unchecked);
    MessageBox::QueueAnswer(MessageBox::Yes);
    w.btnRipristina->click();
    const QList<MessageBox::Shown> shown = MessageBox::TakeShown();
    // One click gives two messages in order: the question, which defaults to No, and then the
    // outcome.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].kind, MessageBox::Confirmation);
    QVERIFY(shown[0].defaultNo);
    QCOMPARE(shown[0].text, QStringLiteral("Ripristinare 1 file dalla copia?"));
    QCOMPARE(shown[1].kind, MessageBox::Information);
    QCOMPARE(shown[1].text, QStringLiteral("Ripristino completato: 1 file ripristinato."));
    QCOMPARE(ReadAll(env.path("Borgo.vlr")), Records({"Tre"}));
    QCOMPARE(ReadAll(env.path("Aurora.vlr")), Records({"Cambiato"}));
    QCOMPARE(ReadAll(env.path("unins000.dll")), QByteArray("[Accesso]\r\nValore=CD\r\n"));

    // Everything: what it replaces is named, and kept aside.
    w.chkTutto->setChecked(true);
    MessageBox::QueueAnswer(MessageBox::Yes);
    w.btnRipristina->click();
    const QList<MessageBox::Shown> all = MessageBox::TakeShown();
    QCOMPARE(all.size(), 2);
    QVERIFY2(all[0].text.contains(QStringLiteral("Aurora.vlr")) && all[0].text.contains(QStringLiteral("unins000.dll")),
             qPrintable(all[0].text));
    QVERIFY2(all[1].text.contains(QStringLiteral("I file sostituiti sono nella cartella")), qPrintable(all[1].text));
    QCOMPARE(ReadAll(env.path("Aurora.vlr")), Records({"Uno", "Due"}));
    QCOMPARE(ReadAll(env.path("unins000.dll")), QByteArray("[Accesso]\r\nValore=AB\r\n"));
}

void TestCopiaWindow::damagedCopyCannotBeRestored()
{
    TestEnvironment env;
    WriteFile(env.path("Aurora.vlr"), Records({"Uno", "Due"}));
    const QString dest = env.path("copie");
    QVERIFY(QDir().mkpath(dest));
    const QString zip = CopyThroughWindow(dest);
    QVERIFY(!zip.isEmpty());
    // Cut short, as by a stick pulled out while it was being written.
    QByteArray bytes = ReadAll(zip);
    // A zip keeps its central directory at the end, so half the file has lost the index needed to
    // read it.
    bytes.truncate(bytes.size() / 2);
    WriteFile(zip, bytes);

    TfrmCopia w;
    w.txtCopia->setText(zip);
    // setText does not emit editingFinished, so the test emits it as leaving the box would; that
    // is what makes the window read the copy.
    emit w.txtCopia->editingFinished();
    QVERIFY2(w.lblCopia->text().contains(QStringLiteral("non si legge come copia di sicurezza")), qPrintable(w.lblCopia->text()));
    QVERIFY(!w.btnRipristina->isEnabled());
    QCOMPARE(w.grdContenuto->rowCount(), 0);
}

void TestCopiaWindow::restoreNotConfirmedChangesNothing()
{
    TestEnvironment env;
    WriteFile(env.path("Aurora.vlr"), Records({"Uno"}));
    const QString dest = env.path("copie");
    QVERIFY(QDir().mkpath(dest));
    const QString zip = CopyThroughWindow(dest);
    WriteFile(env.path("Aurora.vlr"), Records({"Dopo"}));

    TfrmCopia w;
    FileDialog::QueueAnswer(zip);
    w.btnScegliCopia->click();
    MessageBox::QueueAnswer(MessageBox::No);
    w.btnRipristina->click();
    // Only the question appears: after No there is no outcome message, the archive keeps its newer
    // content and no Ripristino-* folder is made.
    QCOMPARE(MessageBox::TakeShown().size(), 1);
    QCOMPARE(ReadAll(env.path("Aurora.vlr")), Records({"Dopo"}));
    QCOMPARE(QDir(env.folder()).entryList({"Ripristino-*"}, QDir::Dirs), QStringList());
}

void TestCopiaWindow::openedFromStartWindowAndTools()
{
    TestEnvironment env;
    QStringList opened;
    // The hook takes the place of running the dialog, so the clicks return at once instead of
    // waiting for a user. It records each window's object name, one for each of the three ways in.
    Modal::SetHookForTesting([&opened](QDialog *d) {
        opened << d->objectName();
        return int(QDialog::Rejected);
    });
    QCOMPARE(frmAvvio->imgCopia->toolTip(), QStringLiteral("Copia di sicurezza e ripristino"));
    frmAvvio->imgCopia->click();
    frmAvvio->lnkCopia->click(); // the caption beside the icon
    TfrmStrumenti strumenti;
    strumenti.btnCopia->click();
    QCOMPARE(opened, QStringList({"frmCopia", "frmCopia", "frmCopia"}));
}

void TestCopiaWindow::automaticCopyOnceADayKeepingTheNewest()
{
    TestEnvironment env;
    WriteFile(env.path("Aurora.vlr"), Records({"Uno"}));
    const QString dest = env.path("automatiche");
    QVERIFY(QDir().mkpath(dest));
    // Earlier copies, and a file of the folder that is not one.
    const QStringList earlier = {"Vellora-copia-2020-01-01-0900.zip", "Vellora-copia-2020-01-02-0900.zip",
                                 "Vellora-copia-2020-01-02-0900-2.zip"};
    for (const QString &name : earlier)
        WriteFile(QDir(dest).filePath(name), "vecchia");
    // Shares the prefix of the copies but has no date after it, so it must be neither deleted nor
    // counted among those kept.
    WriteFile(QDir(dest).filePath("Vellora-copia-di-Mario.zip"), "altro");

    // Off by default: nothing happens.
    AutomaticCopyAtEnd(env.folder());
    QCOMPARE(Zips(dest).size(), 4);

    AutoCopy::Settings settings;
    settings.enabled = true;
    settings.folder = dest;
    // Today's copy makes four dated copies; keeping 2 removes the two oldest and leaves the -2 one
    // and today's.
    settings.keep = 2;
    QVERIFY(AutoCopy::Save(env.folder(), settings));
    AutomaticCopyAtEnd(env.folder());
    QStringList now = Zips(dest);
    now.removeAll("Vellora-copia-di-Mario.zip");
    QCOMPARE(now.size(), 2);
    QCOMPARE(now[0], QStringLiteral("Vellora-copia-2020-01-02-0900-2.zip"));
    QVERIFY(now[1].startsWith(QStringLiteral("Vellora-copia-") + QDate::currentDate().toString("yyyy-MM-dd")));
    QVERIFY(Zips(dest).contains("Vellora-copia-di-Mario.zip"));
    // The automatic copy succeeds without showing a message.
    QVERIFY(MessageBox::TakeShown().isEmpty());

    // Once a day.
    AutomaticCopyAtEnd(env.folder());
    QCOMPARE(Zips(dest).size(), 3);
}

void TestCopiaWindow::automaticCopySettingIsSaved()
{
    TestEnvironment env;
    const QString dest = env.path("automatiche");
    QVERIFY(QDir().mkpath(dest));
    {
        TfrmCopia w;
        QVERIFY(!w.chkAutomatica->isChecked()); // off by default
        QCOMPARE(w.spnConserva->value(), 7);
        w.chkAutomatica->setChecked(true);
        w.btnSalvaAuto->click(); // without a folder
        // value(0) yields a default entry if no message was shown, where indexing an empty list
        // would be out of range.
        QCOMPARE(MessageBox::TakeShown().value(0).kind, MessageBox::Warning);
        // The refused save must leave the stored setting off, although the box in the window is
        // ticked.
        QVERIFY(!AutoCopy::Load(env.folder()).enabled);
        w.txtCartellaAuto->setText(QDir::toNativeSeparators(dest));
        w.spnConserva->setValue(3);
        w.btnSalvaAuto->click();
        QCOMPARE(MessageBox::TakeShown().value(0).kind, MessageBox::Information);
    }
    const AutoCopy::Settings saved = AutoCopy::Load(env.folder());
    QVERIFY(saved.enabled);
    // Compared as QDir rather than as text, because the box was given native separators and dest
    // uses forward slashes.
    QCOMPARE(QDir(saved.folder), QDir(dest));
    QCOMPARE(saved.keep, 3);
    TfrmCopia again;
    QVERIFY(again.chkAutomatica->isChecked());
    QCOMPARE(again.spnConserva->value(), 3);
}

// Supplies main with the application object that widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCopiaWindow)
#include "tst_copia_window.moc"
