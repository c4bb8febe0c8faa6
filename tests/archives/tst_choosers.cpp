// The two archive choosers: listing, order, count line, Apri and Elimina.
#include "common/TestSupport.h"

#include "widgets/MessageBox.h"
#include "widgets/Modal.h"
#include "widgets/PictureButton.h"
#include "app/ui/TfrmAvvio.h"
#include "app/ui/WindowRegistry.h"
#include "archives/ui/TfrmApriArchivio.h"
#include "archives/ui/TfrmApriRegistro.h"
#include "editor/ui/TfrmProprietari.h"
#include "output/ui/TfrmExpRegistro.h"

#include <QLabel>
#include <QListWidget>
#include <QtTest>

#ifdef _WIN32
#include "common/Fixtures.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// Drives the records chooser and the registry chooser through their common ArchiveChooser
// interface, from the click on the start window to the editor, the export window or the deleted
// file. The windows are made once and shared by the whole run, while every test row gets its own
// TestEnvironment folder, so text left in a window can outlive the folder it speaks of. Answers to
// message boxes are queued before the click that asks for them and the boxes shown are collected
// after it; modal windows are caught by a hook set beforehand.
const QString kEmptyList = QStringLiteral("Attenzione: l'elenco non contiene nessun condominio.");
const QString kNoSelectionApri = QStringLiteral("Attenzione: selezionare il condominio dall'elenco prima di premere il pulsante Apri archivio.");
const QString kNoSelectionElimina = QStringLiteral("Attenzione: selezionare dall'elenco l'archivio del condominio da eliminare prima di premere il pulsante del cestino.");
const QString kConfirm = QStringLiteral("Si sta per eliminare l'archivio del condominio selezionato. Si ricorda che il file eliminato non potrà essere recuperato.\r\n\r\nSi conferma l'eliminazione dell'archivio?");
const QString kDeleted = QStringLiteral("L'archivio del condominio è stato eliminato con successo.");

// Leaves an empty file, which is enough for the choosers to list it. Write-only opening also
// empties a file already there, so this must not be used on an archive whose records matter.
void Touch(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
}

// Reads the lines from top to bottom, so comparing the result checks the order as well as the
// names.
QStringList Items(const ArchiveChooser *c)
{
    QStringList out;
    for (int i = 0; i < c->lstFiles->count(); ++i)
        out << c->lstFiles->item(i)->text();
    return out;
}

// The rows carry a word and the window is looked up in the test body. The word "records" gives the
// records chooser, other text the registry one. The windows must exist by then, which initTestCase
// sees to.
ArchiveChooser *Chooser(const QString &which)
{
    if (which == QLatin1String("records"))
        return frmApriArchivio;
    return frmApriRegistro;
}
} // namespace

// Slots run in the order declared here. Those that take a "which" column repeat the same check on
// both choosers, and the others cover what one chooser does alone.
class TestChoosers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WindowRegistry::CreateAll(); }
    void cleanupTestCase() { WindowRegistry::DestroyAll(); }
    // Runs before each data row, not just once per slot, so files made for one row are never seen
    // by the next.
    void init() { m_env = new TestEnvironment; }
    void cleanup();

    void listing_data();
    void listing();
    void emptyListAndNoSelection_data();
    void emptyListAndNoSelection();
    void deleteAnsweredNoKeepsEverything_data();
    void deleteAnsweredNoKeepsEverything();
    void deleteAnsweredYes_data();
    void deleteAnsweredYes();
    void deleteFailureWarnsAndStillLists();
    void recordsChooserHandsArchiveToEditor_data();
    void recordsChooserHandsArchiveToEditor();
    void recordsChooserClosesToStartAfterDeletion();
    void lineOpensWithDoubleClickOrEnter_data();
    void lineOpensWithDoubleClickOrEnter();
    void registryChooserOpensExportOverItself();
    void restoringTheWindowKeepsListAndSelection_data();
    void restoringTheWindowKeepsListAndSelection();
    void blanksAroundANameMakeAnotherArchive_data();
    void blanksAroundANameMakeAnotherArchive();

private:
    void show(ArchiveChooser *c);
    TestEnvironment *m_env = nullptr;
};

// Hides the windows instead of destroying them, because the next row uses them again. They are
// hidden before the folder they were showing is given up.
void TestChoosers::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        w->hide();
    delete m_env;
}

// Opens the chooser as a user does, with a click on the start window, so that its own opening code
// reads the folder. Files must therefore be made before this call to be listed. A failed check
// here leaves this function but not its caller.
void TestChoosers::show(ArchiveChooser *c)
{
    frmAvvio->show();
    if (c == frmApriArchivio)
        frmAvvio->imgProprietari->click();
    else
        frmAvvio->imgRegistro->click();
    QVERIFY(c->isVisible());
}

void TestChoosers::listing_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expected");
    // Two names must drop out: note.txt, and archivio.vlr.bak, where .vlr is not the last
    // extension. "Alfa.vlr" comes before "alfa2.vlr" because the first difference is a dot (0x2E)
    // against a 2 (0x32).
    const QStringList mixed = {"beta.vlr", "Alfa.vlr", "alfa2.vlr", "Zeta.vlr", "_primo.vlr", "Alfa.VLR",
                               "note.txt", "archivio.vlr.bak", "Ab.vlr"};
    // Letters fold a-z only; the underscore (0x5F) sorts after the capitals;
    // a prefix comes first.
    QStringList sorted = {"Ab.vlr", "Alfa.VLR", "Alfa.vlr", "alfa2.vlr", "beta.vlr", "Zeta.vlr", "_primo.vlr"};
#ifdef _WIN32
    // Windows names ignore letter case: "Alfa.VLR" is the archive "Alfa.vlr"
    // made before it, listed once, under the name it was made with.
    sorted.removeAll(QStringLiteral("Alfa.VLR"));
#endif
    for (const QString which : {"records", "registry"}) {
        QTest::newRow(qPrintable(which + " mixed")) << which << mixed << sorted;
        QTest::newRow(qPrintable(which + " none")) << which << QStringList() << QStringList();
        // "eden" is compared as "EDEN" and so precedes "Zoo". The accented capital lies beyond Z
        // and is not folded to E, so it closes the list.
        QTest::newRow(qPrintable(which + " accented after Z")) << which
            << QStringList{QString::fromUtf8("Èlite.vlr"), "Zoo.vlr", "eden.vlr"}
            << QStringList{"eden.vlr", "Zoo.vlr", QString::fromUtf8("Èlite.vlr")};
        // A name made of the extension alone still counts as an archive, and its dot (0x2E) sorts
        // before the A (0x41).
        QTest::newRow(qPrintable(which + " bare extension")) << which << QStringList{".vlr", "A.vlr"}
                                                             << QStringList{".vlr", "A.vlr"};
    }
}

void TestChoosers::listing()
{
    QFETCH(QString, which);
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);
    for (const QString &f : files)
        Touch(m_env->path(f));
    // A folder whose name ends in .vlr is no archive, and Nascosto.vlr one level down must not be
    // found: the listing stays in the folder itself.
    QDir(m_env->folder()).mkpath("Sottocartella.vlr");
    QDir(m_env->folder()).mkpath("sub");
    Touch(m_env->path("sub/Nascosto.vlr"));
#ifdef _WIN32
    // Not plain files, as a folder served from Linux shows them to Windows
    // (made from the Linux side under Wine): a named pipe, a link to a
    // device, a file named after a device (the null device on Windows), a
    // broken link and a link to a folder. A link to a file shows there as
    // the file itself, and Wine makes no Windows links: none is tried.
    QVERIFY(MakeNotRegular(m_env->path("Tubo.vlr"), NotRegular::Fifo));
    QVERIFY(MakeNotRegular(m_env->path("Dispositivo.vlr"), NotRegular::LinkToDevice));
    const QString unix = WineHost::UnixPath(m_env->folder());
    QVERIFY(!unix.isEmpty());
    const QString link = m_env->path("Collegamento.vlr");
    // The commands are chained with &&, and Collegamento.vlr is made last. Once it shows as a
    // folder, the two steps before it have succeeded as well.
    QVERIFY(WineHost::Run(QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"),
                           QStringLiteral("touch \"$0/NUL.vlr\" && ln -s manca.vlr.bak \"$0/Rotto.vlr\" && "
                                          "ln -s sub \"$0/Collegamento.vlr\""),
                           unix},
                          [&link] { return QFileInfo(link).isDir(); }));
    // Taken away from the Linux side too: the temporary folder's removal
    // cannot see a broken link nor remove a pipe or a device under Wine.
    struct LinuxSideRemoval {
        QString unix, folder;
        // Runs when listing() ends, also when a failed check returns early, and so before
        // cleanup() deletes the environment. The paths are copies, so it needs nothing from the
        // test object.
        ~LinuxSideRemoval()
        {
            WineHost::Run(QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"),
                           QStringLiteral("cd \"$0\" && rm -f Rotto.vlr Collegamento.vlr Tubo.vlr Dispositivo.vlr NUL.vlr"),
                           unix},
                          [this] {
                              // NUL.vlr is the last name given to rm, so its absence shows that
                              // the names before it have been dealt with.
                              return !QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden)
                                          .contains(QStringLiteral("NUL.vlr"));
                          });
        }
    } removal{unix, m_env->folder()};
#else
    // Not plain files: a pipe, a broken link, a link to a folder, a link to
    // a file (a link is no archive of this folder: deleting it would leave
    // the archive, writing through it would change another folder's).
    QCOMPARE(::mkfifo(qPrintable(m_env->path("Tubo.vlr")), 0600), 0);
    // The target is never created, which makes this link a broken one. All these names end in
    // .vlr, so nothing but the kind of entry can keep them off the list.
    QVERIFY(QFile::link(m_env->path("manca.vlr.bak"), m_env->path("Rotto.vlr")));
    QVERIFY(QFile::link(m_env->path("sub"), m_env->path("Collegamento.vlr")));
    QVERIFY(QFile::link(m_env->path("sub/Nascosto.vlr"), m_env->path("Scorciatoia.vlr")));
#endif
    ArchiveChooser *c = Chooser(which);
    show(c);
    QCOMPARE(Items(c), expected);
    // The count follows the lines listed and not the entries in the folder: the mixed row makes
    // nine files, and links and folders besides, yet only the expected names are counted.
    QCOMPARE(c->lblCreati->text(), QStringLiteral("Sono stati creati %1 condomini.").arg(expected.size()));
    QVERIFY(c->lstFiles->selectedItems().isEmpty());
    // With no line opened yet, lblFile holds the folder. It becomes the full path of an archive
    // when one is opened.
    QCOMPARE(c->lblFile, m_env->folder());
}

void TestChoosers::emptyListAndNoSelection_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("withArchive");
    QTest::addColumn<bool>("apri");
    QTest::addColumn<QString>("message");
    for (const QString which : {"records", "registry"}) {
        // With an empty list no line is selected either, so both warnings would fit. The one about
        // the empty list has to win, whichever button is pressed.
        QTest::newRow(qPrintable(which + " apri empty")) << which << false << true << kEmptyList;
        QTest::newRow(qPrintable(which + " elimina empty")) << which << false << false << kEmptyList;
        QTest::newRow(qPrintable(which + " apri none selected")) << which << true << true << kNoSelectionApri;
        QTest::newRow(qPrintable(which + " elimina none selected")) << which << true << false << kNoSelectionElimina;
    }
}

void TestChoosers::emptyListAndNoSelection()
{
    QFETCH(QString, which);
    QFETCH(bool, withArchive);
    QFETCH(bool, apri);
    QFETCH(QString, message);
    if (withArchive)
        Touch(m_env->path("Uno.vlr"));
    ArchiveChooser *c = Chooser(which);
    show(c);
    int modal = 0;
    // The comma expression counts the window and then returns 0. The counter still being zero
    // below shows that Apri opened no modal window.
    Modal::SetHookForTesting([&](QDialog *) { return ++modal, 0; });
    (apri ? c->btnApri : c->btnElimina)->click();
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Warning);
    QCOMPARE(shown[0].text, message);
    QCOMPARE(modal, 0);
    // The editor is not opened as a modal window, so the hook would miss it. The records chooser
    // staying on screen covers that case.
    QVERIFY(c->isVisible());
    QCOMPARE(QFileInfo::exists(m_env->path("Uno.vlr")), withArchive);
}

void TestChoosers::deleteAnsweredNoKeepsEverything_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("records") << "records";
    QTest::newRow("registry") << "registry";
}

void TestChoosers::deleteAnsweredNoKeepsEverything()
{
    QFETCH(QString, which);
    Touch(m_env->path("A.vlr"));
    Touch(m_env->path("B.vlr"));
    ArchiveChooser *c = Chooser(which);
    show(c);
    // Row 1 is B.vlr, as A.vlr sorts before it.
    c->lstFiles->setCurrentRow(1);
    MessageBox::QueueAnswer(MessageBox::No);
    c->btnElimina->click();
    const auto shown = MessageBox::TakeShown();
    // One box means the question alone: after a No there is no message about the outcome.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Confirmation);
    QCOMPARE(shown[0].text, kConfirm);
    QVERIFY(shown[0].defaultNo); // Enter out of habit deletes nothing
    QVERIFY(QFileInfo::exists(m_env->path("B.vlr")));
    QCOMPARE(Items(c), (QStringList{"A.vlr", "B.vlr"}));
    // The current line and its highlight are separate states in the list, and a refusal must leave
    // both as they were.
    QCOMPARE(c->lstFiles->currentRow(), 1);
    QVERIFY(c->lstFiles->currentItem()->isSelected());
}

void TestChoosers::deleteAnsweredYes_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("records, two") << "records" << QStringList{"A.vlr", "B.vlr"};
    QTest::newRow("registry, two") << "registry" << QStringList{"A.vlr", "B.vlr"};
    QTest::newRow("records, last one") << "records" << QStringList{"B.vlr"};
}

void TestChoosers::deleteAnsweredYes()
{
    QFETCH(QString, which);
    QFETCH(QStringList, files);
    for (const QString &f : files)
        Touch(m_env->path(f));
    // The attachments of the archive's records stay.
    QDir(m_env->folder()).mkpath("Documenti_Allegati");
    Touch(m_env->path("Documenti_Allegati/carta.pdf"));
    ArchiveChooser *c = Chooser(which);
    show(c);
    // The rows give the files in listed order, so the index is also the line number: 1 with two
    // archives, 0 when B.vlr is the last one.
    c->lstFiles->setCurrentRow(files.indexOf("B.vlr"));
    MessageBox::QueueAnswer(MessageBox::Yes);
    c->btnElimina->click();
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].kind, MessageBox::Information);
    QCOMPARE(shown[1].text, kDeleted);
    QVERIFY(!QFileInfo::exists(m_env->path("B.vlr")));
    QVERIFY(QFileInfo::exists(m_env->path("Documenti_Allegati/carta.pdf")));
    // The fetched list now becomes the expected one: A.vlr with a count of 1, or nothing with a
    // count of 0.
    files.removeAll("B.vlr");
    QCOMPARE(Items(c), files);
    QCOMPARE(c->lblCreati->text(), QStringLiteral("Sono stati creati %1 condomini.").arg(files.size()));
    QCOMPARE(c->lblFile, m_env->folder());
}

void TestChoosers::deleteFailureWarnsAndStillLists()
{
    Touch(m_env->path("Bloccato.vlr"));
    QVERIFY(MakeUnwritable(m_env->path("Bloccato.vlr")));
#ifndef _WIN32
    // Deleting needs the folder to be writable; an immutable file cannot be removed.
    if (geteuid() != 0)
        QFile::setPermissions(m_env->folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
#endif
    show(frmApriArchivio);
    frmApriArchivio->lstFiles->setCurrentRow(0);
    MessageBox::QueueAnswer(MessageBox::Yes);
    frmApriArchivio->btnElimina->click();
    // Permissions are given back before the first check that follows, because a failed check
    // returns at once and would leave a folder that cannot be cleared.
    QFile::setPermissions(m_env->folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    MakeWritable(m_env->path("Bloccato.vlr"));
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].kind, MessageBox::Warning);
    QVERIFY(shown[1].text.startsWith(QStringLiteral("Attenzione: non è stato possibile eliminare")));
    QCOMPARE(Items(frmApriArchivio), QStringList{"Bloccato.vlr"});
}

void TestChoosers::recordsChooserHandsArchiveToEditor_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Via Roma 12.vlr" << "Via Roma 12";
    QTest::newRow("upper-case extension") << "Piazza.VLR" << "Piazza";
    // Taking the four characters of the extension away leaves no name at all, and the archive must
    // open all the same.
    QTest::newRow("bare extension") << ".vlr" << "";
}

void TestChoosers::recordsChooserHandsArchiveToEditor()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    Touch(m_env->path(file));
    show(frmApriArchivio);
    frmApriArchivio->lstFiles->setCurrentRow(0);
    frmApriArchivio->btnApri->click();
    QCOMPARE(MessageBox::TakeShown().size(), 0);
    QCOMPARE(frmProprietari->lblFile, m_env->path(file));
    QCOMPARE(frmProprietari->lblNome->text(), name);
    QVERIFY(frmProprietari->isVisible());
    QVERIFY(!frmApriArchivio->isVisible());
    QVERIFY(!frmAvvio->isVisible());
    // After opening, lblMemory holds "avvio"; handing an archive to the editor changes it to
    // "password".
    QCOMPARE(frmApriArchivio->lblMemory, QStringLiteral("password"));
}

// A double click or Enter on a line opens that archive, as Apri does; Enter
// with no line chosen opens nothing.
void TestChoosers::lineOpensWithDoubleClickOrEnter_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("row"); // -1: no line chosen
    QTest::addColumn<QString>("opened"); // the archive handed to the editor, empty none
    QTest::newRow("double click") << "double click" << 1 << "B.vlr";
    QTest::newRow("Enter") << "Return" << 0 << "A.vlr";
    QTest::newRow("keypad Enter") << "Enter" << 1 << "B.vlr";
    QTest::newRow("Enter with no line chosen") << "Return" << -1 << "";
}

void TestChoosers::lineOpensWithDoubleClickOrEnter()
{
    QFETCH(QString, how);
    QFETCH(int, row);
    QFETCH(QString, opened);
    Touch(m_env->path("A.vlr"));
    Touch(m_env->path("B.vlr"));
    // The editor is shared between rows, so a path from an earlier row could pass for a new one.
    // This mark shows whether anything was handed over.
    frmProprietari->lblFile = QStringLiteral("untouched");
    show(frmApriArchivio);
    QListWidget *list = frmApriArchivio->lstFiles;
    QCOMPARE(list->count(), 2);
    if (how == QLatin1String("double click")) {
        const QPoint at = list->visualItemRect(list->item(row)).center();
        // The list gets its mouse events through the viewport, and visualItemRect gives
        // coordinates in it. A plain click comes first, as it does with a real double click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    } else {
        if (row >= 0)
            list->setCurrentRow(row);
        QTest::keyClick(list, how == QLatin1String("Enter") ? Qt::Key_Enter : Qt::Key_Return);
    }
    QCOMPARE(MessageBox::TakeShown().size(), 0);
    if (opened.isEmpty()) {
        QCOMPARE(frmProprietari->lblFile, QStringLiteral("untouched"));
        QVERIFY(frmApriArchivio->isVisible());
        QVERIFY(!frmProprietari->isVisible());
    } else {
        QCOMPARE(frmProprietari->lblFile, m_env->path(opened));
        QVERIFY(frmProprietari->isVisible());
        QVERIFY(!frmApriArchivio->isVisible());
    }
}

// A deletion must not count as a choice. Annulla afterwards still leads back to the start window,
// and the editor neither appears nor receives a path.
void TestChoosers::recordsChooserClosesToStartAfterDeletion()
{
    Touch(m_env->path("A.vlr"));
    Touch(m_env->path("B.vlr"));
    show(frmApriArchivio);
    QCOMPARE(frmApriArchivio->lblMemory, QStringLiteral("avvio"));
    frmApriArchivio->lstFiles->setCurrentRow(0);
    MessageBox::QueueAnswer(MessageBox::Yes);
    frmApriArchivio->btnElimina->click();
    QCOMPARE(frmApriArchivio->lblMemory, QStringLiteral("avvio"));
    frmProprietari->lblFile = QStringLiteral("untouched");
    frmApriArchivio->btnAnnulla->click();
    QVERIFY(frmAvvio->isVisible());
    QVERIFY(!frmApriArchivio->isVisible());
    QVERIFY(!frmProprietari->isVisible());
    QCOMPARE(frmProprietari->lblFile, QStringLiteral("untouched"));
}

void TestChoosers::registryChooserOpensExportOverItself()
{
    Touch(m_env->path("Condominio.vlr"));
    show(frmApriRegistro);
    frmApriRegistro->lstFiles->setCurrentRow(0);
    QString seenPath;
    QWidget *owner = nullptr;
    QPointer<QDialog> dialog;
    bool isExport = false;
    // The facts are taken down while the export window exists, because it is gone once the click
    // returns. The QPointer turns null by itself when the dialog is destroyed, which is checked
    // below.
    Modal::SetHookForTesting([&](QDialog *d) {
        dialog = d;
        isExport = qobject_cast<TfrmExpRegistro *>(d) != nullptr;
        owner = d->parentWidget();
        seenPath = frmApriRegistro->lblFile;
        return 0;
    });
    frmApriRegistro->btnApri->click();
    QVERIFY(isExport);
    QCOMPARE(owner, frmApriRegistro);
    QCOMPARE(seenPath, m_env->path("Condominio.vlr"));
    QVERIFY(dialog.isNull()); // destroyed after its showing
    QVERIFY(frmApriRegistro->isVisible());
    frmApriRegistro->close();
    QVERIFY(frmAvvio->isVisible());
}

void TestChoosers::restoringTheWindowKeepsListAndSelection_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("records") << "records";
    QTest::newRow("registry") << "registry";
}

void TestChoosers::restoringTheWindowKeepsListAndSelection()
{
    QFETCH(QString, which);
    Touch(m_env->path("A.vlr"));
    Touch(m_env->path("B.vlr"));
    ArchiveChooser *c = Chooser(which);
    show(c);
    c->lstFiles->setCurrentRow(1);
    // Made after the folder was read, so it can appear in the list only if the folder is read
    // again.
    Touch(m_env->path("C.vlr"));
    // The window system shows the window again after a minimise.
    QShowEvent restored;
    // Marks the event as coming from the window system, which is how a restored window differs
    // from one the program shows.
    QSpontaneKeyEvent::setSpontaneous(&restored);
    QApplication::instance()->notify(c, &restored); // sendEvent would clear the flag
    QCOMPARE(Items(c), (QStringList{"A.vlr", "B.vlr"}));
    QCOMPARE(c->lstFiles->currentRow(), 1);
    QVERIFY(c->lstFiles->currentItem()->isSelected());
    // Opened again from the start window, it lists the folder anew.
    c->btnAnnulla->click();
    show(c);
    QCOMPARE(Items(c), (QStringList{"A.vlr", "B.vlr", "C.vlr"}));
}

void TestChoosers::blanksAroundANameMakeAnotherArchive_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("other");
    for (const QString which : {"records", "registry"}) {
        QTest::newRow(qPrintable(which + ", leading blank chosen")) << which << " Rossi.vlr" << "Rossi.vlr";
        QTest::newRow(qPrintable(which + ", plain name chosen")) << which << "Rossi.vlr" << " Rossi.vlr";
    }
}

void TestChoosers::blanksAroundANameMakeAnotherArchive()
{
    QFETCH(QString, which);
    QFETCH(QString, chosen);
    QFETCH(QString, other);
    WriteArchive(m_env->path(chosen), {MakeScheda({{"Condomino", "scelto"}})});
    WriteArchive(m_env->path(other), {MakeScheda({{"Condomino", "altro"}})});
    ArchiveChooser *c = Chooser(which);
    show(c);
    // The line is looked up by its exact name, since the leading blank changes the order: a blank
    // (0x20) sorts before R (0x52). A result of -1 would mean that the name was not listed as it
    // stands on disk.
    const int row = Items(c).indexOf(chosen);
    QVERIFY(row >= 0);

    // Opening hands over exactly the listed file.
    c->lstFiles->setCurrentRow(row);
    QString opened;
    // Used in the registry case, where the path is read while the export window is up. The records
    // chooser opens the editor instead, and its path is read from there after the click.
    Modal::SetHookForTesting([&](QDialog *) {
        opened = frmApriRegistro->lblFile;
        return 0;
    });
    c->btnApri->click();
    Modal::SetHookForTesting({});
    if (which == QLatin1String("records")) {
        opened = frmProprietari->lblFile;
        // Four characters go, the extension, and the blank in front stays: " Rossi.vlr" gives "
        // Rossi".
        QCOMPARE(frmProprietari->lblNome->text(), chosen.chopped(4));
        // The editor has taken the chooser's place, so the chooser is opened again before the
        // deletion. That reads the folder anew, which is why the line is looked up a second time.
        frmProprietari->hide();
        show(c);
    }
    QCOMPARE(opened, m_env->path(chosen));

    // Deleting removes exactly the listed file.
    c->lstFiles->setCurrentRow(Items(c).indexOf(chosen));
    // Empties the record of boxes shown so far, so that the two counted below both belong to the
    // deletion.
    MessageBox::TakeShown();
    MessageBox::QueueAnswer(MessageBox::Yes);
    c->btnElimina->click();
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].text, kDeleted);
    QVERIFY(!QFileInfo::exists(m_env->path(chosen)));
    // The archive whose name differs by one blank must still hold its single record, so its size
    // is exactly one TScheda::Size.
    QCOMPARE(ReadAll(m_env->path(other)).size(), TScheda::Size);
    QCOMPARE(Items(c), QStringList{other});
}

QTEST_MAIN(TestChoosers)
#include "tst_choosers.moc"
