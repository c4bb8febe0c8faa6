// The whole road of one record, in real windows on a real display (run under
// xvfb-run): the program's own 19 windows created as at start-up, driven with
// the mouse and the keyboard from the login to the deletion of the record, and
// the files on disk checked at every step. The message boxes and the print
// dialog answer through their seams; every other window is the real one,
// shown on screen.
#include "common/TestSupport.h"

#include "access/Crypt.h"
#include "access/PasswordStore.h"
#include "access/ui/TfrmPassword.h"
#include "widgets/MessageBox.h"
#include "widgets/Modal.h"
#include "widgets/PictureButton.h"
#include "widgets/PrintDialog.h"
#include "app/ui/TfrmAvvio.h"
#include "app/ui/WindowRegistry.h"
#include "archives/ui/TfrmApriArchivio.h"
#include "archives/ui/TfrmApriRegistro.h"
#include "archives/ui/TfrmCreaArchivio.h"
#include "editor/ui/TfrmProprietari.h"
#include "lookup/ui/RecordListView.h"
#include "lookup/ui/TfrmTrovaCondomini.h"
#include "output/ui/TfrmExpRegistro.h"
#include "output/ui/TfrmStampaAnagrafica.h"
#include "storage/TArchivio.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {
void Click(QWidget *w)
{
    QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

void Type(QLineEdit *box, const QString &text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClicks(box, text);
}

void SelectRow(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    const QRect rect = list->visualItemRect(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(list->currentItem(), items.first());
}

// A user's double click on the first line: the first click of the pair,
// then the double click itself.
void DoubleClickFirst(RecordListView *list)
{
    const QPoint at = list->rowRect(0).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// From the start window, through the records chooser, into the editor.
void OpenInEditor(const QString &listed)
{
    Click(frmAvvio->btnProprietari);
    QVERIFY(QTest::qWaitForWindowExposed(frmApriArchivio));
    SelectRow(frmApriArchivio->lstFiles, listed);
    Click(frmApriArchivio->btnApri);
    QVERIFY(QTest::qWaitForWindowExposed(frmProprietari));
}

void Show(QDialog *dialog)
{
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
}

QList<TScheda> Records(const QString &path)
{
    QList<TScheda> out;
    TArchivio a;
    a.Apri(path, TArchivio::Modo::Lettura);
    TScheda s;
    int n = 0;
    while (a.Leggi(s, n))
        out.append(s);
    return out;
}
} // namespace

class TestRoad : public QObject
{
    Q_OBJECT
private slots:
    void oneRecordFromLoginToDeletion();
};

void TestRoad::oneRecordFromLoginToDeletion()
{
    TestEnvironment env;
    PasswordStore::Write(env.path("unins000.dll"), CryptEncode(QStringLiteral("VELLORA")));
    WindowRegistry::CreateAll();
    WindowRegistry::ShowFirst();
    QVERIFY(QTest::qWaitForWindowExposed(frmPassword));

    // Log in: letters typed in small case count as capitals.
    Type(frmPassword->txtPassword, QStringLiteral("vellora"));
    Click(frmPassword->cmdOK);
    QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
    QVERIFY(!frmPassword->isVisible());

    // A new condominium.
    Click(frmAvvio->btnCondominio);
    QVERIFY(QTest::qWaitForWindowExposed(frmCreaArchivio));
    Type(frmCreaArchivio->txtFile, QStringLiteral("Condominio Aurora"));
    Click(frmCreaArchivio->btnApplica);
    const QString archive = env.path("Condominio Aurora.vlr");
    QVERIFY(QFileInfo(archive).isFile());
    QCOMPARE(QFileInfo(archive).size(), 0);
    MessageBox::TakeShown();
    if (frmCreaArchivio->isVisible())
        Click(frmCreaArchivio->btnAnnulla);
    QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));

    // Open it in the record editor.
    OpenInEditor(QStringLiteral("Condominio Aurora.vlr"));
    QCOMPARE(frmProprietari->lblFile, archive);

    // Type a record and save it.
    Type(frmProprietari->Box(TScheda::Condomino), QStringLiteral("Rossi Mario"));
    Type(frmProprietari->Box(TScheda::Citta), QStringLiteral("Roma"));
    Type(frmProprietari->Box(TScheda::Cap), QStringLiteral("00100"));
    Type(frmProprietari->Box(TScheda::CodFisc), QStringLiteral("rssmra80a01h501u"));
    Click(frmProprietari->cmdSalva);
    MessageBox::TakeShown();
    QCOMPARE(frmProprietari->lblPosizione, QStringLiteral("1"));
    QList<TScheda> stored = Records(archive);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0].Get(TScheda::Condomino), QStringLiteral("Rossi Mario"));
    QCOMPARE(stored[0].Get(TScheda::CodFisc), QStringLiteral("RSSMRA80A01H501U"));
    QCOMPARE(stored[0].Get(TScheda::Cap), QStringLiteral("00100"));

    // Start afresh, then find it with the search window.
    Click(frmProprietari->cmdNuovo);
    MessageBox::TakeShown();
    QVERIFY(frmProprietari->Box(TScheda::Condomino)->text().isEmpty());
    bool searched = false;
    // The search window: one filter typed, Cerca, the only line found
    // double-clicked into the editor.
    const auto searchBy = [&searched](QLineEdit *TfrmTrovaCondomini::*box, const QString &text) {
        return [&searched, box, text](QDialog *dialog) {
            auto *search = qobject_cast<TfrmTrovaCondomini *>(dialog);
            if (!search)
                return 0;
            Show(search);
            Type(search->*box, text);
            Click(search->btnCerca);
            if (search->lstRecords->count() == 1) {
                DoubleClickFirst(search->lstRecords);
                searched = true;
            }
            search->hide();
            return 1;
        };
    };
    Modal::SetHookForTesting(searchBy(&TfrmTrovaCondomini::txtCondomino, QStringLiteral("rossi")));
    Click(frmProprietari->cmdTrova);
    QVERIFY(searched);
    QCOMPARE(frmProprietari->lblPosizione, QStringLiteral("1"));
    QCOMPARE(frmProprietari->Box(TScheda::Citta)->text(), QStringLiteral("Roma"));

    // Change it and save it in place.
    Type(frmProprietari->Box(TScheda::Citta), QStringLiteral("Milano"));
    Click(frmProprietari->cmdSalva);
    MessageBox::TakeShown();
    stored = Records(archive);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0].Get(TScheda::Citta), QStringLiteral("Milano"));

    // Print it to PDF.
    const QString pdf = env.path("scheda.pdf");
    PrintDialog::QueueAnswer(pdf);
    Modal::SetHookForTesting([&](QDialog *dialog) {
        auto *print = qobject_cast<TfrmStampaAnagrafica *>(dialog);
        if (!print)
            return 0;
        Show(print);
        Click(print->btnStampa);
        print->hide();
        return 1;
    });
    Click(frmProprietari->cmdStampa);
    QVERIFY(QFileInfo(pdf).size() > 0);
    QVERIFY(ReadAll(pdf).startsWith("%PDF"));

    // Back to the start window, and the registry export.
    Click(frmProprietari->cmdEsci);
    QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));
    Click(frmAvvio->btnRegistro);
    QVERIFY(QTest::qWaitForWindowExposed(frmApriRegistro));
    SelectRow(frmApriRegistro->lstFiles, QStringLiteral("Condominio Aurora.vlr"));
    bool exported = false;
    Modal::SetHookForTesting([&](QDialog *dialog) {
        auto *exportWindow = qobject_cast<TfrmExpRegistro *>(dialog);
        if (!exportWindow)
            return 0;
        Show(exportWindow);
        MessageBox::QueueAnswer(MessageBox::Ok);
        MessageBox::QueueAnswer(MessageBox::No); // do not open the spreadsheet
        Click(exportWindow->cmdEsporta);
        exported = true;
        exportWindow->hide();
        return 1;
    });
    Click(frmApriRegistro->btnApri);
    QVERIFY(exported);
    const QByteArray xls = ReadAll(env.path("Vellora.xls"));
    QVERIFY(xls.contains("Rossi Mario"));
    QVERIFY(xls.contains("Milano"));
    MessageBox::TakeShown();
    Click(frmApriRegistro->btnAnnulla);
    QVERIFY(QTest::qWaitForWindowExposed(frmAvvio));

    // Open it again, load the record through the search and delete it.
    OpenInEditor(QStringLiteral("Condominio Aurora.vlr"));
    searched = false;
    Modal::SetHookForTesting(searchBy(&TfrmTrovaCondomini::txtCitta, QStringLiteral("milano")));
    Click(frmProprietari->cmdTrova);
    QVERIFY(searched);
    QCOMPARE(frmProprietari->lblPosizione, QStringLiteral("1"));
    MessageBox::QueueAnswer(MessageBox::Yes);
    Click(frmProprietari->cmdElimina);
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].kind, MessageBox::Information);

    // On disk: the one record, hidden, with the change it was saved with.
    stored = Records(archive);
    QCOMPARE(stored.size(), 1);
    QVERIFY(stored[0].IsHidden());
    QCOMPARE(stored[0].Get(TScheda::Condomino), QStringLiteral("Rossi Mario"));
    QCOMPARE(stored[0].Get(TScheda::Citta), QStringLiteral("Milano"));
    QCOMPARE(QFileInfo(archive).size(), qint64(TScheda::Size));

    Modal::SetHookForTesting({});
    Click(frmProprietari->cmdEsci);
    WindowRegistry::DestroyAll();
}

QTEST_MAIN(TestRoad)
#include "xtst_road.moc"
