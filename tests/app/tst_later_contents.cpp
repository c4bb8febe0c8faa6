// ContentsWhenShown: a per-use window made while one lives (as the start-up
// makes its windows) has none of its contents until it is shown; shown, it
// looks pixel for pixel as the same window made at any other time, which
// makes its contents at once.
#include "common/TestSupport.h"

#include "app/ui/TfrmGuida.h"
#include "app/ui/TfrmInfo.h"
#include "app/ui/TfrmSplash.h"
#include "checks/ui/TfrmCodFisc.h"
#include "checks/ui/TfrmIban.h"
#include "checks/ui/TfrmPartitaIva.h"
#include "editor/CampiEditor.h"
#include "editor/ui/TfrmAllegaCartella.h"
#include "editor/ui/TfrmProprietari.h"
#include "lookup/ui/TfrmApriCondomino.h"
#include "lookup/ui/TfrmTrovaCondomini.h"
#include "output/ui/TfrmExpAnagrafica.h"
#include "output/ui/TfrmExpRegistro.h"
#include "output/ui/TfrmStampaAnagrafica.h"
#include "widgets/LaterContents.h"

#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QtTest>

#include <memory>

namespace {

std::unique_ptr<QWidget> Make(const QString &kind, const QString &archive)
{
    if (kind == QLatin1String("search"))
        return std::make_unique<TfrmTrovaCondomini>();
    if (kind == QLatin1String("list"))
        return std::make_unique<TfrmApriCondomino>();
    if (kind == QLatin1String("record editor"))
        return std::make_unique<TfrmProprietari>();
    if (kind == QLatin1String("attachments"))
        return std::make_unique<TfrmAllegaCartella>();
    if (kind == QLatin1String("help"))
        return std::make_unique<TfrmGuida>();
    if (kind == QLatin1String("information"))
        return std::make_unique<TfrmInfo>();
    if (kind == QLatin1String("splash"))
        return std::make_unique<TfrmSplash>();
    if (kind == QLatin1String("tax code"))
        return std::make_unique<TfrmCodFisc>();
    if (kind == QLatin1String("VAT number"))
        return std::make_unique<TfrmPartitaIva>();
    if (kind == QLatin1String("IBAN"))
        return std::make_unique<TfrmIban>();
    if (kind == QLatin1String("record print"))
        return std::make_unique<TfrmStampaAnagrafica>();
    ExportWindow *w = kind == QLatin1String("registry export") ? static_cast<ExportWindow *>(new TfrmExpRegistro)
                                                               : static_cast<ExportWindow *>(new TfrmExpAnagrafica);
    w->SetArchivePath(archive);
    return std::unique_ptr<QWidget>(w);
}

// The window as it looks once shown (then hidden again, so that the next
// window shown takes the focus as this one did).
QImage Shown(QWidget *w)
{
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return {};
    QCoreApplication::processEvents();
    const QImage picture = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    w->hide();
    return picture;
}

} // namespace

class TestLaterContents : public QObject
{
    Q_OBJECT
private slots:
    void madeBareWhileHeldWholeOnceShown_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("search") << QStringLiteral("search");
        QTest::newRow("record list") << QStringLiteral("list");
        QTest::newRow("registry export") << QStringLiteral("registry export");
        QTest::newRow("owners export") << QStringLiteral("owners export");
        QTest::newRow("attachments") << QStringLiteral("attachments");
        QTest::newRow("record editor") << QStringLiteral("record editor");
        QTest::newRow("help") << QStringLiteral("help");
        QTest::newRow("information") << QStringLiteral("information");
        QTest::newRow("splash") << QStringLiteral("splash");
        QTest::newRow("tax code check") << QStringLiteral("tax code");
        QTest::newRow("VAT number check") << QStringLiteral("VAT number");
        QTest::newRow("IBAN check") << QStringLiteral("IBAN");
        QTest::newRow("record print") << QStringLiteral("record print");
    }
    void madeBareWhileHeldWholeOnceShown()
    {
        QFETCH(QString, kind);
        TestEnvironment env;
        const QString archive = env.path(QStringLiteral("Condominio.vlr"));
        WriteArchive(archive, {MakeScheda({{"Condomino", QStringLiteral("Verdi & Rossi")}, {"Citta", "Roma"}}),
                               MakeScheda({{"Condomino", QStringLiteral("Bianchi")}, {"Citta", "Napoli"}})});

        std::unique_ptr<QWidget> held;
        {
            ContentsWhenShown holding;
            QVERIFY(!ContentsWhenShown::MakeNow());
            held = Make(kind, archive);
        }
        QVERIFY(ContentsWhenShown::MakeNow());
        const std::unique_ptr<QWidget> whole = Make(kind, archive);

        // The window itself is made: its name, title and size; not its parts.
        QVERIFY(held->findChildren<QWidget *>().isEmpty());
        QVERIFY(!whole->findChildren<QWidget *>().isEmpty());
        QCOMPARE(held->objectName(), whole->objectName());
        QCOMPARE(held->windowTitle(), whole->windowTitle());
        QCOMPARE(held->size(), whole->size());

        const QImage expected = Shown(whole.get());
        const QImage got = Shown(held.get());
        QVERIFY(!expected.isNull());
        QCOMPARE(held->findChildren<QWidget *>().size(), whole->findChildren<QWidget *>().size());
        QCOMPARE(got.size(), expected.size());
        QVERIFY2(got == expected, "the window made bare looks unlike the one made whole");

        // Shown again, it keeps the contents it made.
        const qsizetype parts = held->findChildren<QWidget *>().size();
        Shown(held.get());
        QCOMPARE(held->findChildren<QWidget *>().size(), parts);
    }

    // The record editor is a long-lived window that others reach before it is
    // shown: whatever reaches its boxes makes them first, as made at once.
    void editorMadeWhenItsBoxesAreReached()
    {
        TestEnvironment env;
        std::unique_ptr<TfrmProprietari> editor;
        {
            ContentsWhenShown holding;
            editor = std::make_unique<TfrmProprietari>();
        }
        QVERIFY(editor->findChildren<QWidget *>().isEmpty());
        QLineEdit *city = editor->Box(TScheda::Citta);
        QVERIFY(city);
        QVERIFY(!editor->findChildren<QLineEdit *>().isEmpty());
        QCOMPARE(city->maxLength(), CampiEditor::Limit(TScheda::Citta));
        QVERIFY(!editor->HasUnsavedChanges());
        QVERIFY(editor->cmdSalva);

        // Records loaded into a bare editor.
        std::unique_ptr<TfrmProprietari> loaded;
        {
            ContentsWhenShown holding;
            loaded = std::make_unique<TfrmProprietari>();
        }
        loaded->CaricaScheda(MakeScheda({{"Condomino", QStringLiteral("Bianchi")}, {"Citta", "Napoli"}}), 4);
        QCOMPARE(loaded->Box(TScheda::Citta)->text(), QStringLiteral("Napoli"));
        QCOMPARE(loaded->lblPosizione, QStringLiteral("4"));
        QVERIFY(!loaded->HasUnsavedChanges());
    }

    // Holders nest: windows wait until the last one ends.
    void holdersNest()
    {
        {
            ContentsWhenShown outer;
            {
                ContentsWhenShown inner;
            }
            QVERIFY(!ContentsWhenShown::MakeNow());
        }
        QVERIFY(ContentsWhenShown::MakeNow());
    }
};

QTEST_MAIN(TestLaterContents)
#include "tst_later_contents.moc"
