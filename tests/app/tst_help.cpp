// Help topics, the help, information and splash windows, and the user guide.
#include "common/TestSupport.h"

#include "base/AppSettings.h"
#include "base/ProgramFolder.h"
#include "base/HelpTopics.h"
#include "base/TMisc.h"
#include "widgets/LinkLabel.h"
#include "widgets/Modal.h"
#include "widgets/PictureButton.h"
#include "app/ui/TfrmAvvio.h"
#include "app/ui/TfrmGuida.h"
#include "app/ui/TfrmInfo.h"
#include "app/ui/TfrmSplash.h"
#include "app/ui/WindowRegistry.h"
#include "archives/ui/TfrmApriArchivio.h"
#include "archives/ui/TfrmApriRegistro.h"
#include "archives/ui/TfrmCreaArchivio.h"
#include "editor/ui/TfrmProprietari.h"
#include "output/ui/TfrmExpAnagrafica.h"
#include "output/ui/TfrmExpRegistro.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

namespace {
// What PressHelp copies out of the help window while it is open. The strings are copies, so they
// can be read after the window has gone. The fields keep their empty and null values when no help
// window came up, which then fails the callers' comparisons.
struct Shown {
    QString title;
    QString text;
    QWidget *owner = nullptr;
};

// Presses a help control and returns what the help window showed.
Shown PressHelp(PictureButton *button)
{
    // The hook below fills this local by reference while click() is still running, so the result
    // is complete when click() returns.
    Shown shown;
    Modal::SetHookForTesting([&](QDialog *d) {
        // A dialog of another type leaves the result empty instead of being mistaken for the help
        // window.
        if (auto *g = qobject_cast<TfrmGuida *>(d)) {
            shown.title = g->lblTitolo->text();
            shown.text = g->txtGuida->toPlainText();
            shown.owner = g->parentWidget();
        }
        return 0;
    });
    button->click();
    // The hook refers to a local of this function, so it must be removed before the function
    // returns.
    Modal::SetHookForTesting({});
    return shown;
}

// Sends the event straight to the widget, so it works on windows that were not shown. It sends no
// release: a test can look at the state in between and then call Release.
void Press(QWidget *w, Qt::MouseButton b = Qt::LeftButton)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), b, b, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void Release(QWidget *w, QPointF at = QPointF(2, 2))
{
    // The last button argument is what is still held after the event, hence none. The point may
    // lie outside the widget: sendEvent delivers to the given widget anyway, as happens when the
    // mouse is dragged off it with the button down.
    QMouseEvent e(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
} // namespace

// The long-lived windows are made once for the whole run, while Qt Test calls init and cleanup
// around each test function and each data row. Files and opened addresses therefore start afresh
// every time, but a state left in a long-lived window, such as being shown, carries over to the
// next test.
class TestHelp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WindowRegistry::CreateAll(); }
    void cleanupTestCase() { WindowRegistry::DestroyAll(); }
    void init() { m_env = new TestEnvironment; }
    void cleanup() { delete m_env; }

    void topicComposition_data();
    void topicComposition();
    void overviewHoldsTheWorkingAreas();
    void firstAccessPasswordNamed();
    void helpButtons_data();
    void helpButtons();
    void windowsSharingTopics();
    void exportStepNamesTheButtonAsItReads_data();
    void exportStepNamesTheButtonAsItReads();
    void guideLink_data();
    void guideLink();
    void mailLink();
    void webLink();
    void linkColours_data();
    void linkColours();
    void labelsFitTheirTextWhenShown_data();
    void labelsFitTheirTextWhenShown();
    void guideDocumentBuilt();

private:
    // Records in its opened list what the program asked to open, and gives each test a folder of
    // its own.
    TestEnvironment *m_env = nullptr;
};

void TestHelp::topicComposition_data()
{
    QTest::addColumn<int>("topic");
    QTest::addColumn<int>("paragraphs");
    // The 21 are one opening paragraph, then 4 + 7 + 5 = 16 taken from the new archive, owners and
    // registry topics, then four more. Adding a paragraph to one of those three topics changes its
    // own row and this one.
    QTest::newRow("start") << int(HelpTopic::Avvio) << 21;
    QTest::newRow("new archive") << int(HelpTopic::CreaArchivio) << 4;
    QTest::newRow("owners and properties") << int(HelpTopic::ProprietariImmobili) << 7;
    QTest::newRow("owners export") << int(HelpTopic::EsportazioneAnagrafica) << 3;
    QTest::newRow("registry") << int(HelpTopic::EsportazioneRegistro) << 5;
}

void TestHelp::topicComposition()
{
    QFETCH(int, topic);
    QFETCH(int, paragraphs);
    const HelpTopic t = HelpTopic(topic);
    const QStringList list = HelpTopics::Paragraphs(t);
    QCOMPARE(list.size(), paragraphs);
    const QString text = HelpTopics::Text(t);
    // Splitting must give back the very same list. This fails if the separator differs, and also
    // if a paragraph contains a blank line itself, since it would then come back as two.
    QCOMPARE(text.split(QStringLiteral("\r\n\r\n")), list);
    // Three line ends in a row would mean an extra blank line between two paragraphs.
    QVERIFY(!text.contains(QStringLiteral("\r\n\r\n\r\n")));
    QVERIFY(!text.endsWith(QLatin1Char('\n')) && !text.startsWith(QLatin1Char('\r')));
    for (const QString &p : list) {
        QVERIFY(!p.trimmed().isEmpty());
        // Each paragraph is one unbroken line, so line ends in the joined text come from the
        // separator alone.
        QVERIFY(!p.contains(QLatin1Char('\n')));
    }
}

void TestHelp::overviewHoldsTheWorkingAreas()
{
    const QStringList overview = HelpTopics::Paragraphs(HelpTopic::Avvio);
    const QStringList areas = HelpTopics::Paragraphs(HelpTopic::CreaArchivio) +
                              HelpTopics::Paragraphs(HelpTopic::ProprietariImmobili) +
                              HelpTopics::Paragraphs(HelpTopic::EsportazioneRegistro);
    // Index 0 is the opening and the copied paragraphs take 1 to 16, in the order new archive,
    // owners, registry. The owners export topic is not part of this run.
    QCOMPARE(overview.mid(1, 16), areas);
    QCOMPARE(QSet<QString>(overview.begin(), overview.end()).size(), 21); // no paragraph twice
}

void TestHelp::firstAccessPasswordNamed()
{
    // Counting from 0: the opening, the 16 copied paragraphs at 1 to 16, then 17 and this one. If
    // a copied topic grows, this index moves with it.
    const QString a19 = HelpTopics::Paragraphs(HelpTopic::Avvio).at(18);
    // With an empty password the next check would be satisfied by two blanks in a row.
    QVERIFY(!AppSettings::InitialPassword().isEmpty());
    // Blanks on both sides make the password stand as a word of its own, so no punctuation next to
    // it can be taken as part of it.
    QVERIFY(a19.contains(QLatin1Char(' ') + AppSettings::InitialPassword() + QLatin1Char(' ')));
    QVERIFY(a19.contains(QStringLiteral("Cambia password")));
    // The change-password window compares the new password and its
    // confirmation letter case included; the paragraph must not promise
    // otherwise, while the login and the old password ignore case a-z.
    QVERIFY(!a19.contains(QStringLiteral("considerate uguali")));
    QVERIFY(a19.contains(QStringLiteral("La conferma deve essere identica alla nuova password, anche nelle lettere "
                                        "maiuscole e minuscole.")));
    QVERIFY(a19.contains(QStringLiteral("indifferentemente maiuscole o minuscole")));
}

void TestHelp::helpButtons_data()
{
    // The window column is a key that helpButtons turns into a button and its owner. Two pairs of
    // rows share a title because those windows open the same topic.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    QTest::newRow("start") << "avvio" << "Uno sguardo a Vellora 3.0";
    QTest::newRow("new archive") << "crea" << "Creazione archivi condominiali";
    QTest::newRow("records chooser") << "apriArchivio" << "App Proprietari e Immobili";
    QTest::newRow("record editor") << "proprietari" << "App Proprietari e Immobili";
    QTest::newRow("registry chooser") << "apriRegistro" << "App Esportazione Registro";
    QTest::newRow("registry export") << "expRegistro" << "App Esportazione Registro";
    QTest::newRow("owners export") << "expAnagrafica" << "Esportazione archivio proprietari e immobili in Excel";
}

void TestHelp::helpButtons()
{
    QFETCH(QString, window);
    QFETCH(QString, title);
    // Owns only the export windows made for this row. The long-lived windows must not be put in
    // it, or they would be deleted while later tests still need them. It outlives the press, so
    // the button pointer stays valid.
    std::unique_ptr<QWidget> perUse;
    PictureButton *button = nullptr;
    QWidget *owner = nullptr;
    if (window == "avvio")
        button = frmAvvio->imgGuida, owner = frmAvvio;
    else if (window == "crea")
        button = frmCreaArchivio->imgGuida, owner = frmCreaArchivio;
    else if (window == "apriArchivio")
        button = frmApriArchivio->imgGuida, owner = frmApriArchivio;
    else if (window == "proprietari") {
        // The editor makes its buttons when first shown, as for the user.
        frmProprietari->show();
        button = frmProprietari->cmdGuida, owner = frmProprietari;
    }
    else if (window == "apriRegistro")
        button = frmApriRegistro->imgGuida, owner = frmApriRegistro;
    else if (window == "expRegistro") {
        // The window has a parent and is also held by perUse. Deleting a child first takes it off
        // its parent, so it is not deleted twice.
        auto *w = new TfrmExpRegistro(frmApriRegistro);
        perUse.reset(w);
        button = w->cmdGuida, owner = w;
    } else {
        auto *w = new TfrmExpAnagrafica(frmProprietari);
        perUse.reset(w);
        button = w->cmdGuida, owner = w;
    }
    const Shown shown = PressHelp(button);
    QCOMPARE(shown.title, title);
    QVERIFY(!shown.text.isEmpty());
    // The help window must belong to the window whose button was pressed, not to the start window
    // or to none.
    QCOMPARE(shown.owner, owner);
}

void TestHelp::windowsSharingTopics()
{
    frmProprietari->show();
    const Shown editor = PressHelp(frmProprietari->cmdGuida);
    const Shown records = PressHelp(frmApriArchivio->imgGuida);
    QCOMPARE(editor.title, records.title);
    QCOMPARE(editor.text, records.text);
    TfrmExpRegistro exportWindow(frmApriRegistro);
    const Shown registry = PressHelp(frmApriRegistro->imgGuida);
    const Shown exported = PressHelp(exportWindow.cmdGuida);
    QCOMPARE(registry.title, exported.title);
    QCOMPARE(registry.text, exported.text);
    // Without this the comparisons above would also pass if every window showed the same text, or
    // none at all.
    QVERIFY(registry.text != editor.text);
}

// The export windows' help tells which button to press by the caption the
// button carries, not by a picture the window does not show.
void TestHelp::exportStepNamesTheButtonAsItReads_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("registry export") << "expRegistro";
    QTest::newRow("owners export") << "expAnagrafica";
}

void TestHelp::exportStepNamesTheButtonAsItReads()
{
    QFETCH(QString, window);
    // Held through the common base class, which gives both windows' export button under one name.
    std::unique_ptr<ExportWindow> w;
    HelpTopic topic;
    if (window == QLatin1String("expRegistro")) {
        w.reset(new TfrmExpRegistro(frmApriRegistro));
        topic = HelpTopic::EsportazioneRegistro;
    } else {
        w.reset(new TfrmExpAnagrafica(frmProprietari));
        topic = HelpTopic::EsportazioneAnagrafica;
    }
    const QString caption = w->cmdEsporta->caption();
    QVERIFY(!caption.isEmpty());
    const QString text = HelpTopics::Text(topic);
    // The caption is read from the live button, so renaming the button without changing the help
    // text fails here. The colon right after it shows that the whole caption is quoted, not just
    // its beginning.
    QVERIFY2(text.contains(QStringLiteral("fare clic sul pulsante ") + caption + QLatin1Char(':')), qPrintable(text));
    // The word is ruled out entirely in the export topics. The overview also holds paragraphs of
    // other topics, so there only the longer phrase is ruled out.
    QVERIFY2(!text.contains(QStringLiteral("icona")), qPrintable(text));
    // The overview repeats the registry's steps: the same words there.
    QVERIFY(!HelpTopics::Text(HelpTopic::Avvio).contains(QStringLiteral("icona di Excel")));
}

void TestHelp::guideLink_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << "Vellora";
    QTest::newRow("blanks in path") << "Programmi di Vellora 3.0";
}

void TestHelp::guideLink()
{
    QFETCH(QString, folder);
    QDir(m_env->folder()).mkpath(folder);
    // Set before the window is made, so the path is the same whether it is read at construction or
    // at the click.
    SetProgramFolderForTesting(m_env->path(folder));
    TfrmGuida guida;
    guida.lnkWeb->click();
    guida.imgPDF->click();
    // Only the folder was made, not the guide in it: what is checked is the request to open. The
    // path is in quotes because of the row with blanks. Two entries for two clicks also prove that
    // the icon does not open the guide twice.
    const QString expected = "\"" + m_env->path(folder) + "/Guida.pdf\"";
    QCOMPARE(m_env->opened, (QStringList{expected, expected}));
    // Taking off the quotes must give back the plain path, blanks included.
    QCOMPARE(TMisc::Unquote(m_env->opened[0]), m_env->path(folder) + "/Guida.pdf");
}

void TestHelp::mailLink()
{
    TfrmInfo info;
    QCOMPARE(info.lnkWeb->text(), AppSettings::InfoMail());
    info.lnkWeb->click();
    info.imgEmail->click();
    // The subject and body keep their blanks as they are, without percent encoding, and the quotes
    // enclose the whole address. The text must match to the letter, the final colon included.
    const QString expected = "\"mailto:" + AppSettings::InfoMail() +
                             "?subject=Software Vellora 3.0&body=Salve, desidererei avere le seguenti informazioni "
                             "sul software in oggetto:\"";
    QCOMPARE(m_env->opened, (QStringList{expected, expected}));
}

void TestHelp::webLink()
{
    TfrmSplash splash(frmAvvio);
    QCOMPARE(splash.lnkWeb->text(), AppSettings::WebSite());
    // The leading blank is part of the title.
    QCOMPARE(splash.windowTitle(), QStringLiteral(" Vellora 3.0"));
    splash.imgWeb->click();
    // The site address is passed without quotes, unlike the guide's path and the mail address.
    QCOMPARE(m_env->opened, QStringList{AppSettings::WebSite()});
}

void TestHelp::linkColours_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("onIcon");
    // Two rows for each window, six in all. Pressing the icon must have the same effect on the
    // link's colour as pressing the link.
    for (const QString w : {"guida", "info", "splash"}) {
        QTest::newRow(qPrintable(w + " link")) << w << false;
        QTest::newRow(qPrintable(w + " icon")) << w << true;
    }
}

void TestHelp::linkColours()
{
    QFETCH(QString, window);
    QFETCH(bool, onIcon);
    std::unique_ptr<QDialog> d;
    LinkLabel *link;
    PictureButton *icon;
    if (window == "guida") {
        auto *g = new TfrmGuida;
        d.reset(g), link = g->lnkWeb, icon = g->imgPDF;
    } else if (window == "info") {
        auto *i = new TfrmInfo;
        d.reset(i), link = i->lnkWeb, icon = i->imgEmail;
    } else {
        auto *s = new TfrmSplash;
        d.reset(s), link = s->lnkWeb, icon = s->imgWeb;
    }
    // The cast gives both branches one common type, as the two classes do not convert to each
    // other.
    QWidget *target = onIcon ? static_cast<QWidget *>(icon) : link;
    QCOMPARE(link->Color(), LinkLabel::Normal);
    // The colour is read from the link even when the icon is the target, which shows that the icon
    // passes its press on.
    Press(target);
    QCOMPARE(link->Color(), LinkLabel::Pressed);
    // A press alone opens nothing; opening waits for the release over the target.
    QVERIFY(m_env->opened.isEmpty());
    // Released outside: no click, dark blue again.
    Release(target, QPointF(-50, -50));
    QCOMPARE(link->Color(), LinkLabel::Normal);
    QVERIFY(m_env->opened.isEmpty());
    // A completed click opens once and leaves it dark blue.
    Press(target);
    Release(target);
    QCOMPARE(link->Color(), LinkLabel::Normal);
    QCOMPARE(m_env->opened.size(), 1);
    // Pins the two shades themselves, since the checks above only compare with the named
    // constants. QColor ignores the alpha byte of such a number, so only the last six digits
    // count.
    QCOMPARE(LinkLabel::Normal, QColor(0xFF00008B));
    QCOMPARE(LinkLabel::Pressed, QColor(0xFFFFA500));
}

void TestHelp::labelsFitTheirTextWhenShown_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    // The expected top left corner inside the window. The size is not in the table because it
    // depends on the fonts of the machine; the test measures it instead.
    QTest::addColumn<QPoint>("place");
    QTest::newRow("guide title") << "guida" << "lblTitolo" << QPoint(8, 104);
    QTest::newRow("guide title of a topic") << "topic" << "lblTitolo" << QPoint(8, 104);
    QTest::newRow("guide title of a topic given while hidden")
        << "hidden topic" << "lblTitolo" << QPoint(8, 104);
    QTest::newRow("guide link") << "guida" << "lnkWeb" << QPoint(44, 500);
    QTest::newRow("mail link") << "info" << "lnkWeb" << QPoint(46, 536);
    QTest::newRow("web link") << "splash" << "lnkWeb" << QPoint(54, 409);
}

void TestHelp::labelsFitTheirTextWhenShown()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QPoint, place);
    std::unique_ptr<QDialog> d;
    if (window == "info") {
        d.reset(new TfrmInfo);
    } else if (window == "splash") {
        d.reset(new TfrmSplash);
    } else {
        auto *g = new TfrmGuida;
        d.reset(g);
        if (window == "hidden topic") {
            // Shown once already: showing it again sizes nothing by itself.
            g->show();
            QVERIFY(QTest::qWaitForWindowExposed(g));
            g->hide();
        }
        // Both topic rows come here. In one the window has not been shown yet, in the other it has
        // been shown and hidden, so the label has to follow a new title in either state.
        if (window != "guida")
            g->SetTopic(QStringLiteral("Esportazione archivio proprietari e immobili in Excel"), QStringLiteral("x"));
    }
    auto *label = d->findChild<QLabel *>(name);
    QVERIFY(label);

    // The size the label has when sized to its text at once: the same text,
    // font and style sheet in a label of its own.
    QWidget holder;
    auto *twin = new QLabel(label->text(), &holder);
    twin->setFont(label->font());
    twin->setStyleSheet(label->styleSheet());
    twin->adjustSize();
    const QSize fitted = twin->size();
    // Qt gives a child widget 100 by 30 pixels until something sizes it, so a wider text tells the
    // two cases apart.
    QVERIFY(fitted.width() > 100); // not the size of a label never sized

    // A link reacts to a release over itself only, also before its window
    // was ever shown: just below its text is outside it.
    if (auto *link = qobject_cast<LinkLabel *>(label)) {
        // If the text is 16 pixels high, this point is at 17: below the text, yet within the 30
        // pixels of an unsized label. A link that had not been sized yet would take the release as
        // a click and open its address.
        const QPointF below(2, fitted.height() + 1);
        QVERIFY(below.y() < 30); // inside the size a label has before it is sized
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(link, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, below, link->mapToGlobal(below), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(link, &release);
        QVERIFY(m_env->opened.isEmpty());
    }

    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    // The position comes from the table and the size from the twin, so a label that was moved or
    // left at another size fails.
    QCOMPARE(label->geometry(), QRect(place, fitted));
}

void TestHelp::guideDocumentBuilt()
{
    // The guide is expected in the same folder as the command line program, whose path the build
    // passes in as a macro.
    const QString guide = QFileInfo(QStringLiteral(VELLORA_CLI_PATH)).absolutePath() + "/Guida.pdf";
    QVERIFY2(QFileInfo::exists(guide), qPrintable(guide));
    QByteArray read;
    QVERIFY(PdfToText(guide, {}, &read));
    // Text taken from a PDF breaks where the page breaks its lines. Folding every run of white
    // space into one blank lets a phrase be found even when it wraps.
    const QString text = QString::fromUtf8(read).simplified();
    QVERIFY(text.contains(QStringLiteral("Uno sguardo a Vellora 3.0")));
    QVERIFY(text.contains(QStringLiteral("Esportazione archivio proprietari e immobili in Excel")));
    // The initial password comes from the settings, so a guide built with a different one fails
    // here.
    QVERIFY(text.contains(QStringLiteral("password ") + AppSettings::InitialPassword()));
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
