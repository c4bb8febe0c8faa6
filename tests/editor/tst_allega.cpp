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

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
const QString kCopyFailed = QStringLiteral("Attenzione: impossibile copiare il file nella cartella dei documenti "
                                           "allegati.\r\n\r\n");
const QString kOverwrite = QStringLiteral("Attenzione: nella cartella dei documenti allegati è presente un file con lo "
                                          "stesso nome.\r\n\r\nSi vuole sovrascrivere il file esistente?");

void Write(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
}
QString U(const char *utf8) { return QString::fromUtf8(utf8); }
} // namespace

class TestAllega : public QObject
{
    Q_OBJECT
private slots:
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
    void eraserEmptiesOnlyTheName();
    void annullaKeepsCopyAndEditorLabels();
    void applicaHandsBackTrimmedTexts();
    void applicaWithoutCallerMarkIgnored();
    void safeName_data();
    void safeName();
    void hostileStoredNamesStayInside_data();
    void hostileStoredNamesStayInside();

private:
    TestEnvironment *m_env = nullptr;
    TfrmAllegaCartella *m_window = nullptr;
    QTemporaryDir m_outside;
};

void TestAllega::init()
{
    m_env = new TestEnvironment;
    m_window = new TfrmAllegaCartella(frmProprietari);
    m_window->lblMemory = QStringLiteral("proprietari");
    m_window->show();
}

void TestAllega::cleanup()
{
    delete m_window;
    delete m_env;
}

void TestAllega::sfogliaCopiesAndEnablesApri()
{
    const QString source = m_outside.filePath("carta identità.pdf");
    Write(source, "PDF-1");
    QVERIFY(!m_window->btnApri02->isEnabled());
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
    QCOMPARE(m_env->opened, QStringList{"\"" + m_env->path("Documenti_Allegati/carta identità.pdf") + "\""});
}

void TestAllega::cancelledChooserChangesNothing()
{
    m_window->txtFile01->setText(QStringLiteral("vecchio.pdf"));
    FileDialog::QueueAnswer(QString());
    m_window->btnSfoglia01->click();
    QCOMPARE(m_window->txtFile01->text(), QStringLiteral("vecchio.pdf"));
    QVERIFY(!QFileInfo::exists(Attachments::Folder()));
}

void TestAllega::overwriteQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("after");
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
    QCOMPARE(m_window->txtFile03->text(), QStringLiteral("doc.txt"));
    QCOMPARE(ReadAll(m_env->path("Documenti_Allegati/doc.txt")), after);
    QCOMPARE(ReadAll(source), QByteArray("new"));
}

void TestAllega::fileAlreadyInFolderSurvives_data() { overwriteQuestion_data(); }

void TestAllega::fileAlreadyInFolderSurvives()
{
    QFETCH(int, answer);
    const QString inside = m_env->path("Documenti_Allegati/contratto.pdf");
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
    Write(m_env->path("Documenti_Allegati"), "a file where the folder should be");
    const QString source = m_outside.filePath("x.pdf");
    Write(source, "x");
    FileDialog::QueueAnswer(source);
    m_window->btnSfoglia01->click();
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Plain);
    QVERIFY2(shown[0].text.startsWith(kCopyFailed), qPrintable(shown[0].text));
    QCOMPARE(m_window->txtFile01->text(), QStringLiteral("x.pdf"));
    QVERIFY(QFileInfo(m_env->path("Documenti_Allegati")).isFile());
}

// Replacing an attachment on a full disk: the failure is told and the file
// already in the folder keeps its content.
void TestAllega::fullDiskKeepsExistingAttachment()
{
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
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].text, kOverwrite);
    QVERIFY2(shown[1].text.startsWith(kCopyFailed), qPrintable(shown[1].text));
    QVERIFY2(shown[1].text.contains(QString::fromLocal8Bit(strerror(ENOSPC))), qPrintable(shown[1].text));
    QCOMPARE(ReadAll(m_env->path("Documenti_Allegati/doc.txt")), QByteArray("old"));
}

void TestAllega::unstorableNameCopiedAsStored_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("existing"); // a file already in the folder, or empty
    QTest::addColumn<QString>("stored");
    const QString longBase(248, QLatin1Char('a'));
    QTest::newRow("Windows-1252 name kept") << U("perizia €.pdf") << "" << U("perizia €.pdf");
    QTest::newRow("Cyrillic letters") << U("Договор.pdf") << "" << "_______.pdf";
    QTest::newRow("character outside the BMP is one") << U("foto😀.jpg") << "" << "foto_.jpg";
    QTest::newRow("too long: extension kept") << longBase + ".pdf" << "" << QString(246, 'a') + ".pdf";
    QTest::newRow("clash gets a number") << U("Договор.pdf") << "_______.pdf" << "_______ (2).pdf";
    QTest::newRow("clash of a long name stays within the field")
        << longBase + ".pdf" << QString(246, 'a') + ".pdf" << QString(242, 'a') + " (2).pdf";
}

void TestAllega::unstorableNameCopiedAsStored()
{
    QFETCH(QString, chosen);
    QFETCH(QString, existing);
    QFETCH(QString, stored);
    if (!existing.isEmpty())
        Write(Attachments::Folder() + existing, "altro allegato");
    const QString source = m_outside.filePath(chosen);
    Write(source, "contenuto");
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
    TScheda record;
    record.Set(TScheda::File02, frmProprietari->lblFile02);
    QCOMPARE(record.Get(TScheda::File02), stored);
    m_window->txtFile02->setText(record.Get(TScheda::File02));
    m_window->btnApri02->click();
    QCOMPARE(m_env->opened, QStringList{"\"" + Attachments::Folder() + stored + "\""});
}

void TestAllega::descriptionBoxesHoldTheField()
{
    for (QLineEdit *box : {m_window->txtDesc01, m_window->txtDesc02, m_window->txtDesc03}) {
        QCOMPARE(box->maxLength(), 250);
        box->setText(QString(300, QLatin1Char('d')));
        QCOMPARE(box->text().size(), 250);
    }
}

void TestAllega::eraserEmptiesOnlyTheName()
{
    Write(m_env->path("Documenti_Allegati/a.pdf"), "a");
    m_window->txtFile01->setText(QStringLiteral("a.pdf"));
    m_window->txtDesc01->setText(QStringLiteral("Carta d'identità"));
    QVERIFY(m_window->btnApri01->isEnabled());
    m_window->imgCancella01->click();
    QCOMPARE(m_window->txtFile01->text(), QString());
    QVERIFY(!m_window->btnApri01->isEnabled());
    QCOMPARE(m_window->txtDesc01->text(), QStringLiteral("Carta d'identità"));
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
    QVERIFY(QFileInfo::exists(m_env->path("Documenti_Allegati/nuovo.pdf")));
    QCOMPARE(frmProprietari->lblFile01, QStringLiteral("prima.pdf"));
}

void TestAllega::applicaHandsBackTrimmedTexts()
{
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
}

void TestAllega::safeName()
{
    QFETCH(QString, stored);
    QFETCH(QString, safe);
    QCOMPARE(Attachments::SafeName(stored), safe);
}

void TestAllega::hostileStoredNamesStayInside_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("opened"); // relative to the attachments folder; empty = nothing opened
    QTest::newRow("parent folders") << "../../../../etc/passwd" << "passwd";
    QTest::newRow("absolute") << "/etc/passwd" << "passwd";
    QTest::newRow("backslashes") << "..\\..\\archivio.vlr" << "archivio.vlr";
    QTest::newRow("dot dot") << ".." << "";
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
    for (const QString &path : m_env->opened)
        QVERIFY(TMisc::Unquote(path).startsWith(Attachments::Folder()));
}

QTEST_MAIN(TestAllega)
#include "tst_allega.moc"
