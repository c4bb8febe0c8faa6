// The new-archive window: names, the character filter, creation and the
// unsafe names refused.
#include "common/TestSupport.h"

#include "widgets/BoxHighlight.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"
#include "app/ui/TfrmAvvio.h"
#include "app/ui/WindowRegistry.h"
#include "archives/ui/TfrmCreaArchivio.h"

#include <QLineEdit>
#include <QtTest>

namespace {
// The tests compare these texts whole, line breaks included, so a change to the window's wording
// has to be made here too.
const QString kEmpty = QStringLiteral("Attenzione: per creare l'archivio di un nuovo condominio è necessario indicarne il nome.");
const QString kUsed = QStringLiteral("Attenzione: il nome del condominio indicato è già stato utilizzato in precedenza.\r\n\r\n"
                                     "Inserire un nome diverso oppure, se si desidera aprire l'archivio di un condominio "
                                     "già creato, premere il pulsante Proprietari e immobili.");
const QString kCreated = QStringLiteral("Il file di archivio relativo al nuovo condominio è stato creato con successo.\r\n\r\n"
                                        "E' ora possibile visualizzarlo nell'elenco dei condomini esistenti.");
} // namespace

// The windows live for the whole run, while the folder they work in is new for each test and each
// data row. Anything a test leaves in a window would therefore reach the next one, and init and
// cleanup exist to prevent that.
class TestCreaArchivio : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, after the application object exists and before the first init. The tests reach
    // the windows through the global frm pointers, so nothing may use those before this call.
    void initTestCase() { WindowRegistry::CreateAll(); }
    void cleanupTestCase() { WindowRegistry::DestroyAll(); }
    void init();
    void cleanup();

    void emptyNamesWarn_data();
    void emptyNamesWarn();
    void createsTrimmedName();
    void nameUsedBeforeLeavesFileUntouched();
    void typedCharacterFilter_data();
    void typedCharacterFilter();
    void lengthLimit();
    void unsafePastedNamesRefused_data();
    void unsafePastedNamesRefused();
    void plainNamesCreated_data();
    void plainNamesCreated();
    void namesTooLongForTheFileSystem_data();
    void namesTooLongForTheFileSystem();
    void refusedByFileSystemThrowsForErrorBox();
    void reopeningShowsEmptyFocusedBox();
    void restoringTheWindowKeepsTheName();
    void annullaReturnsToStart_data();
    void annullaReturnsToStart();
    void highlightFollowsFocus();

private:
    TestEnvironment *m_env = nullptr;
};

// Opens the window the way a user does, through the start window, so each test begins from a real
// show with an empty name box. The environment comes first because the archives are made in its
// folder.
void TestCreaArchivio::init()
{
    m_env = new TestEnvironment;
    frmAvvio->show();
    frmAvvio->imgCondominio->click();
    QVERIFY(frmCreaArchivio->isVisible());
}

void TestCreaArchivio::cleanup()
{
    // A test that fails halfway returns early and can leave any window open. Showing a visible
    // widget does nothing in Qt, so without this the next init would not count as a new use and
    // the old name would stay in the box.
    for (QWidget *w : QApplication::topLevelWidgets())
        w->hide();
    delete m_env;
}

// Each of these names has nothing left once blanks and tabs are trimmed, so all of them must get
// the same warning as an empty box.
void TestCreaArchivio::emptyNamesWarn_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("tab and blanks") << " \t ";
}

void TestCreaArchivio::emptyNamesWarn()
{
    QFETCH(QString, name);
    frmCreaArchivio->txtFile->setText(name);
    frmCreaArchivio->btnApplica->click();
    const auto shown = MessageBox::TakeShown();
    // Exactly one message: a second one, such as a success after the warning, would fail here.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Warning);
    QCOMPARE(shown[0].text, kEmpty);
    // The window keeps the path of the archive it made in this string. It must stay empty when no
    // file was made.
    QCOMPARE(frmCreaArchivio->lblFile, QString());
    QCOMPARE(QDir(m_env->folder()).entryList(QDir::Files), QStringList());
    QVERIFY(frmCreaArchivio->isVisible());
}

// Two blanks on each side of the name must not reach the file name. Success also closes this
// window and brings the start window back, where a refusal leaves the user in place.
void TestCreaArchivio::createsTrimmedName()
{
    frmCreaArchivio->txtFile->setText(QStringLiteral("  Condominio Via Roma 12  "));
    frmCreaArchivio->btnApplica->click();
    const QString path = m_env->path("Condominio Via Roma 12.vlr");
    QVERIFY(QFileInfo::exists(path));
    // A new archive has no header: with no records in it, the file is zero bytes long.
    QCOMPARE(QFileInfo(path).size(), 0);
    QCOMPARE(frmCreaArchivio->lblFile, path);
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Information);
    QCOMPARE(shown[0].text, kCreated);
    QVERIFY(!frmCreaArchivio->isVisible());
    QVERIFY(frmAvvio->isVisible());
}

void TestCreaArchivio::nameUsedBeforeLeavesFileUntouched()
{
    const QString path = m_env->path("Esistente.vlr");
    WriteArchive(path, {MakeScheda({{"Condomino", "Rossi"}})});
    frmCreaArchivio->txtFile->setText(QStringLiteral("Esistente"));
    frmCreaArchivio->btnApplica->click();
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Warning);
    QCOMPARE(shown[0].text, kUsed);
    // The size of an archive with a single record. Had the window created the file again, it would
    // be 0 bytes, as for any new archive.
    QCOMPARE(QFileInfo(path).size(), 4877);
    QVERIFY(frmCreaArchivio->isVisible());
    // The refused name stays in the box, so the user can correct it instead of typing it again.
    QCOMPARE(frmCreaArchivio->txtFile->text(), QStringLiteral("Esistente"));
}

void TestCreaArchivio::typedCharacterFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // One row for each refused character, named by its code point in hex: the double quote gives
    // "U+0022", ç gives "U+00e7". The character is typed between a and b, so "ab" shows that it
    // was dropped and that typing went on after it.
    for (const QChar c : QString::fromUtf8("\"*/:<>?\\°ÇÑçñ"))
        QTest::newRow(qPrintable(QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))))
            << QStringLiteral("a") + c + QStringLiteral("b") << "ab";
    // The key filter lets this character through, yet Applica refuses it, as the "character |" row
    // of unsafePastedNamesRefused shows. The two checks are separate and do not hold the same
    // list.
    QTest::newRow("vertical line passes") << "a|b" << "a|b";
    QTest::newRow("accents pass") << QString::fromUtf8("Città è") << QString::fromUtf8("Città è");
}

void TestCreaArchivio::typedCharacterFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    frmCreaArchivio->txtFile->setFocus();
    // Each character arrives as a key press carrying its text.
    for (const QChar c : typed) {
        // The key code is 0 and the character travels as the event's text, so letters such as ç or
        // è need no key of their own. The filter therefore has to judge the text, not the key.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(frmCreaArchivio->txtFile, &press);
    }
    QCOMPARE(frmCreaArchivio->txtFile->text(), shown);
}

void TestCreaArchivio::lengthLimit()
{
    frmCreaArchivio->txtFile->setFocus();
    // One letter more than the box takes: the 251st is dropped and the first 250 stay.
    QTest::keyClicks(frmCreaArchivio->txtFile, QString(251, 'x'));
    QCOMPARE(frmCreaArchivio->txtFile->text().size(), 250);
}

// Names that reach the box without passing the key filter. They are refused on every system, also
// where the file system would accept them, so the Windows rules below hold on Linux too.
void TestCreaArchivio::unsafePastedNamesRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("slash") << "../fuori";
    QTest::newRow("absolute") << "/tmp/evil";
    QTest::newRow("backslash") << "..\\..\\evil";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("inner slash") << "Via Roma 1/A";
    // A hex escape runs on for as long as hex digits follow. It ends here because R is not one; a
    // word starting with A to F would be swallowed into the escape.
    QTest::newRow("control char") << QStringLiteral("Via\x01Roma");
    QTest::newRow("line feed") << QStringLiteral("Via\nRoma");
    QTest::newRow("delete char") << QStringLiteral("Via\x7FRoma");
    for (const char *c : {"<", ">", ":", "\"", "|", "?", "*"})
        QTest::newRow(qPrintable(QStringLiteral("character %1").arg(QLatin1String(c))))
            << QStringLiteral("Via%1Roma").arg(QLatin1String(c));
    QTest::newRow("drive letter") << "C:Roma";
    // Dots are refused at the end of the name only: "Residence Pini... Nord" is among the plain
    // names that must be created.
    QTest::newRow("ends in dots") << "Residence Pini...";
    QTest::newRow("ends in a dot") << "Condominio.";
    QTest::newRow("single dot") << ".";
    // Windows reserves these names in any case and with any extension, so adding .vlr does not
    // make them usable. What counts is the part before the first dot without its trailing blanks:
    // "NUL .Roma" is still NUL, and "Nul.tar.gz" too.
    for (const char *d : {"CON", "prn", "Aux", "nUl", "COM0", "COM1", "com9", "LPT0", "LPT1", "lpt9", "con.txt",
                          "Nul.tar.gz", "COM3.vlr", "NUL .Roma", "aux  .vlr"})
        QTest::newRow(qPrintable(QStringLiteral("device %1").arg(QLatin1String(d)))) << QString::fromLatin1(d);
    // Windows reads the superscript digits as digits in device names.
    for (const char16_t digit : {u'\u00B9', u'\u00B2', u'\u00B3'}) {
        // The row name carries the code point, as in "COM superscript b9" for the superscript one,
        // so it stays plain ASCII.
        QTest::newRow(qPrintable(QStringLiteral("COM superscript %1").arg(int(digit), 0, 16)))
            << QStringLiteral("COM") + QChar(digit);
        QTest::newRow(qPrintable(QStringLiteral("lpt superscript %1").arg(int(digit), 0, 16)))
            << QStringLiteral("lpt") + QChar(digit) + QStringLiteral(".x");
    }
}

// The counterpart of the refused names: each row comes close to a rule without breaking it. A
// check that looked for ".." or CON anywhere in the name, or for COM followed by any number, would
// fail here.
void TestCreaArchivio::plainNamesCreated_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("inner dots") << "Residence Pini... Nord";
    QTest::newRow("double dot inside") << "A..B";
    QTest::newRow("leading dot") << ".Nascosto";
    QTest::newRow("device name as a prefix") << "Console";
    QTest::newRow("COM10 is no device") << "COM10";
    QTest::newRow("device name inside") << "Via CON 1";
    QTest::newRow("accents and apostrophe") << QString::fromUtf8("Città dell'Olmo");
}

void TestCreaArchivio::plainNamesCreated()
{
    QFETCH(QString, name);
    frmCreaArchivio->txtFile->setText(name);
    frmCreaArchivio->btnApplica->click();
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, kCreated);
    QVERIFY(QFileInfo(m_env->path(name + ".vlr")).isFile());
}

void TestCreaArchivio::namesTooLongForTheFileSystem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("created");
#ifdef Q_OS_WIN
    // The whole path counts: at most 259 characters with the folder. The
    // folder is made for each test, so the rows give the letters beyond the
    // room it leaves ("+0": a path of exactly 259 characters).
    QTest::newRow("path of 259 characters") << "+0" << true;
    QTest::newRow("path of 260 characters") << "+1" << false;
#else
    // 255 bytes of name: an accented letter takes two in UTF-8.
    QTest::newRow("250 plain letters") << QString(250, QLatin1Char('x')) << true;
    // 125 letters of two bytes plus the 4 of ".vlr" make 254 bytes, which fits. One letter more
    // makes 256 and does not, although 126 characters are far below the limit of the box.
    QTest::newRow("125 accented letters") << QString(125, QChar(0xE8)) << true;
    QTest::newRow("126 accented letters") << QString(126, QChar(0xE8)) << false;
    QTest::newRow("250 accented letters") << QString(250, QChar(0xE8)) << false;
#endif
}

void TestCreaArchivio::namesTooLongForTheFileSystem()
{
    QFETCH(QString, name);
    QFETCH(bool, created);
#ifdef Q_OS_WIN
    // The 4 is the length of ".vlr". With a folder of 50 characters the room is 259 - 50 - 4 = 205
    // letters; the row "+1" then gives 206 letters and a path of 260.
    const int room = 259 - int(QDir::toNativeSeparators(m_env->folder()).size()) - 4; // folder() ends in '/'
    name = QString(room + name.mid(1).toInt(), QLatin1Char('x'));
#endif
    frmCreaArchivio->txtFile->setText(name);
    frmCreaArchivio->btnApplica->click();
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    if (created) {
        QCOMPARE(shown[0].text, kCreated);
        QVERIFY(QFileInfo(m_env->path(name + ".vlr")).isFile());
    } else {
        // The program's own message, not the system's error box.
        QVERIFY2(shown[0].kind == MessageBox::Warning, qPrintable(shown[0].text));
        // Only a fragment is compared, so the rest of the message may change. On failure the whole
        // text is printed, which tells a system error from another warning.
        QVERIFY2(shown[0].text.contains(QStringLiteral("troppo lungo")), qPrintable(shown[0].text));
        QCOMPARE(QDir(m_env->folder()).entryList(QDir::Files), QStringList());
        QVERIFY(frmCreaArchivio->isVisible());
    }
}

void TestCreaArchivio::unsafePastedNamesRefused()
{
    QFETCH(QString, name);
    QTemporaryDir outside;
    frmCreaArchivio->txtFile->setText(name); // as pasted: no key filter
    frmCreaArchivio->btnApplica->click();
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Warning);
    // Only the start is fixed, since the rows break different rules and the rest of the message is
    // left open.
    QVERIFY(shown[0].text.startsWith(QStringLiteral("Attenzione: il nome del condominio non può contenere")));
    // Hidden entries count as well: the name "." would give the file "..vlr", which a plain
    // listing leaves out on Unix.
    QCOMPARE(QDir(m_env->folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    // Where "../fuori" would land if it were joined to the folder unchecked. The next line does
    // the same for the absolute name, which would ignore the folder altogether.
    QVERIFY(!QFileInfo::exists(QDir(m_env->folder()).absoluteFilePath("../fuori.vlr")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/evil.vlr")));
    QVERIFY(frmCreaArchivio->isVisible());
}

void TestCreaArchivio::refusedByFileSystemThrowsForErrorBox()
{
    // A folder where no file can be made: the system's error reaches the
    // application-wide error box; no success message, window stays.
    const QString folder = QDir(m_env->folder()).absolutePath();
    QVERIFY(MakeUnwritable(folder));
    frmCreaArchivio->txtFile->setText(QStringLiteral("Condominio Via Roma"));
    bool thrown = false;
    try {
        // Called directly instead of through a click, so that the exception comes straight to this
        // try block and does not have to cross Qt's signal delivery.
        frmCreaArchivio->btnApplicaClick();
    } catch (const std::runtime_error &) {
        thrown = true;
    }
    // The folder is made writable again before any check, because a failing QVERIFY returns at
    // once and cleanup could then not remove the folder.
    MakeWritable(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(thrown);
    QCOMPARE(MessageBox::TakeShown().size(), 0);
    QVERIFY(frmCreaArchivio->isVisible());
    QVERIFY(!QFileInfo::exists(m_env->path("Condominio Via Roma.vlr")));
}

void TestCreaArchivio::reopeningShowsEmptyFocusedBox()
{
    frmCreaArchivio->txtFile->setText(QStringLiteral("Primo"));
    frmCreaArchivio->btnApplica->click();
    // Takes the success message away, so that it is not left for a later check.
    MessageBox::TakeShown();
    // Another control of the start window than the one init clicks; both must lead to the same
    // fresh window.
    frmAvvio->btnCondominio->click();
    QVERIFY(frmCreaArchivio->isVisible());
    QCOMPARE(frmCreaArchivio->txtFile->text(), QString());
    // Asks the window which child holds its focus, which works even when the window is not the
    // active one. hasFocus would need an active window.
    QCOMPARE(frmCreaArchivio->focusWidget(), frmCreaArchivio->txtFile);
}

// Both a restore and a new use arrive as a show event; the spontaneous flag is what tells them
// apart. If the window emptied the box on each show, a half-typed name would be lost by
// minimising.
void TestCreaArchivio::restoringTheWindowKeepsTheName()
{
    frmCreaArchivio->txtFile->setText(QStringLiteral("Condominio Aurora"));
    // The window system shows the window again after a minimise.
    QShowEvent restored;
    QSpontaneKeyEvent::setSpontaneous(&restored);
    QApplication::instance()->notify(frmCreaArchivio, &restored); // sendEvent would clear the flag
    QCOMPARE(frmCreaArchivio->txtFile->text(), QStringLiteral("Condominio Aurora"));
    // A show by the program is a new use: the box starts empty.
    frmCreaArchivio->hide();
    frmCreaArchivio->show();
    QCOMPARE(frmCreaArchivio->txtFile->text(), QString());
}

void TestCreaArchivio::annullaReturnsToStart_data()
{
    QTest::addColumn<bool>("escape"); // Escape in the name box, else the Annulla button
    QTest::newRow("Annulla") << false;
    QTest::newRow("Escape") << true;
}

// A name is waiting in the box, so leaving by either way must drop it without making a file.
// Escape is sent to the box, where the focus normally is, and has to take effect on the window
// from there.
void TestCreaArchivio::annullaReturnsToStart()
{
    QFETCH(bool, escape);
    frmCreaArchivio->txtFile->setText(QStringLiteral("Mai creato"));
    if (escape)
        QTest::keyClick(frmCreaArchivio->txtFile, Qt::Key_Escape);
    else
        frmCreaArchivio->btnAnnulla->click();
    QVERIFY(frmAvvio->isVisible());
    QVERIFY(!frmCreaArchivio->isVisible());
    QCOMPARE(QDir(m_env->folder()).entryList(QDir::Files), QStringList());
}

void TestCreaArchivio::highlightFollowsFocus()
{
    QLineEdit *box = frmCreaArchivio->txtFile;
    frmCreaArchivio->activateWindow();
    // A widget has the keyboard focus only in an active window, and activation comes from the
    // window system some time after the request. Without the wait the colour could be read too
    // early.
    QVERIFY(QTest::qWaitForWindowActive(frmCreaArchivio));
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(BoxHighlight::Fill(box), BoxHighlight::FocusedFill);
    box->clearFocus();
    QCOMPARE(BoxHighlight::Fill(box), BoxHighlight::IdleFill);
}

// Makes a full QApplication, which the widgets need before initTestCase can create them.
QTEST_MAIN(TestCreaArchivio)
#include "tst_crea_archivio.moc"
