// The two export windows: filling, in-place edits, the export procedure.
#include "common/TestSupport.h"

#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"
#include "app/ui/WindowRegistry.h"
#include "archives/ui/TfrmApriRegistro.h"
#include "editor/ui/TfrmProprietari.h"
#include "output/ExportTables.h"
#include "output/ui/ExportGridModel.h"
#include "output/ui/TfrmExpAnagrafica.h"
#include "output/ui/TfrmExpRegistro.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QtTest>

namespace {
const QString kAsk = QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero "
                                    "di schede presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString kDone = QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");
const QString kFailed = QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che il file di Excel non sia già aperto.");

QByteArray CliExport(const QString &kind, const QString &archive, const QString &out)
{
    QProcess p;
    p.start(QStringLiteral(VELLORA_CLI_PATH), {"export", kind, archive, out});
    p.waitForFinished(60000);
    if (p.exitCode() != 0)
        return "cli failed: " + p.readAllStandardError();
    return ReadAll(out);
}

ExportWindow *Open(const QString &which, const QString &archive)
{
    ExportWindow *w;
    if (which == QLatin1String("registro")) {
        frmApriRegistro->lblFile = QStringLiteral("  ") + archive + QStringLiteral(" ");
        w = new TfrmExpRegistro(frmApriRegistro);
        w->SetArchivePath(frmApriRegistro->lblFile);
    } else {
        frmProprietari->lblFile = archive;
        w = new TfrmExpAnagrafica(frmProprietari);
        w->SetArchivePath(frmProprietari->lblFile);
    }
    w->show();
    return w;
}

QString FileName(const QString &which)
{
    return which == QLatin1String("registro") ? QStringLiteral("Vellora.xls") : QStringLiteral("Proprietari_e_Immobili.xls");
}

void MoveOver(QWidget *widget)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

QStringList Column(const ExportWindow *w, int col)
{
    QStringList out;
    for (const QStringList &row : w->model->Rows())
        out << row.value(col);
    return out;
}
} // namespace

class TestExportWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WindowRegistry::CreateAll(); }
    void cleanupTestCase() { WindowRegistry::DestroyAll(); }
    void init() { m_env = new TestEnvironment; }
    void cleanup() { delete m_env; }

    void fillsSortedWithFileOrderNumbers_data();
    void fillsSortedWithFileOrderNumbers();
    void gridSetUpWhenShown_data();
    void gridSetUpWhenShown();
    void exportWritesWhatTheCliWrites_data();
    void exportWritesWhatTheCliWrites();
    void noAtFirstQuestionTouchesNothing_data();
    void noAtFirstQuestionTouchesNothing();
    void unwritableFileShowsMessageAndWindowStays_data();
    void unwritableFileShowsMessageAndWindowStays();
    void editsReachExportButNotArchive_data();
    void editsReachExportButNotArchive();
    void missingArchiveIsNotCreated();
    void failedReadIsToldAndNotExported_data();
    void failedReadIsToldAndNotExported();
    void statusLine_data();
    void statusLine();
    void ownersWindowIsGreyOnlyBehindItsParts();

private:
    QString archive(const QString &name = QStringLiteral("Condominio.vlr"));
    TestEnvironment *m_env = nullptr;
};

QString TestExportWindows::archive(const QString &name)
{
    const QString path = m_env->path(name);
    WriteArchive(path, {MakeScheda({{"Condomino", "Verdi"}, {"CodFisc", "VRDGPP"}, {"Cap", "00100"}, {"Note", "nota"}}),
                        MakeScheda({{"Condomino", "Bianchi & C."}, {"Citta", "Napoli"}, {"Prov", "NA"}}),
                        MakeScheda({{"Condomino", "Nascosto"}, {"Visibile", "NO"}}),
                        MakeScheda({{"Condomino", "neri"}, {"Citta", "Roma"}})});
    return path;
}

void TestExportWindows::fillsSortedWithFileOrderNumbers_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("registry") << "registro";
    QTest::newRow("owners") << "proprietari";
}

void TestExportWindows::fillsSortedWithFileOrderNumbers()
{
    QFETCH(QString, which);
    std::unique_ptr<ExportWindow> w(Open(which, archive()));
    QCOMPARE(Column(w.get(), 1), (QStringList{"Bianchi & C.", "neri", "Verdi"}));
    QCOMPARE(Column(w.get(), 0), (QStringList{"2", "3", "1"}));
    QCOMPARE(w->model->columnCount(), 26);
    QCOMPARE(w->grdRecords->columnWidth(0), 60);
    QCOMPARE(w->grdRecords->verticalHeader()->defaultSectionSize(), 21);
    QCOMPARE(MessageBox::TakeShown().size(), 0);
}

void TestExportWindows::gridSetUpWhenShown_data() { fillsSortedWithFileOrderNumbers_data(); }

void TestExportWindows::gridSetUpWhenShown()
{
    QFETCH(QString, which);
    const ExportTables::Table &table = which == "registro" ? ExportTables::Registro() : ExportTables::Anagrafica();
    // The windows are made at start-up; their grids get the model only once
    // shown, and must then be as a grid set up at once would be.
    std::unique_ptr<ExportWindow> w(Open(which, archive()));
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QTableView *grid = w->grdRecords;
    QCOMPARE(grid->model(), static_cast<QAbstractItemModel *>(w->model));
    QCOMPARE(grid->horizontalHeader()->count(), int(table.columns.size()));
    for (int i = 0; i < table.columns.size(); ++i) {
        QCOMPARE(grid->columnWidth(i), table.columns[i].gridWidth);
        QCOMPARE(grid->model()->headerData(i, Qt::Horizontal).toString(), table.columns[i].header);
    }

    QWidget holder;
    auto *twin = new QTableView(&holder);
    twin->verticalHeader()->hide();
    twin->setModel(w->model);
    for (int i = 0; i < table.columns.size(); ++i)
        twin->setColumnWidth(i, table.columns[i].gridWidth);
    twin->setGeometry(QRect(QPoint(), grid->size()));
    holder.resize(grid->size());
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    QCOMPARE(grid->horizontalHeader()->geometry(), twin->horizontalHeader()->geometry());
    QCOMPARE(grid->viewport()->geometry(), twin->viewport()->geometry());
    QVERIFY(grid->horizontalHeader()->height() > 10);
}

void TestExportWindows::exportWritesWhatTheCliWrites_data() { fillsSortedWithFileOrderNumbers_data(); }

void TestExportWindows::exportWritesWhatTheCliWrites()
{
    QFETCH(QString, which);
    const QString path = archive();
    std::unique_ptr<ExportWindow> w(Open(which, path));
    MessageBox::QueueAnswer(MessageBox::Yes);
    MessageBox::QueueAnswer(MessageBox::Yes);
    w->cmdEsporta->click();
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].kind, MessageBox::Confirmation);
    QCOMPARE(shown[0].text, kAsk);
    QCOMPARE(shown[1].kind, MessageBox::Confirmation);
    QCOMPARE(shown[1].text, kDone);
    const QString file = m_env->path(FileName(which));
    QCOMPARE(m_env->opened, QStringList{QLatin1Char('"') + file + QLatin1Char('"')});
    const QByteArray written = ReadAll(file);
    QVERIFY(written.contains("Bianchi &amp; C."));
    QCOMPARE(written, CliExport(which, path, m_env->path("cli.xls")));
    QVERIFY(w->isVisible());
}

void TestExportWindows::noAtFirstQuestionTouchesNothing_data() { fillsSortedWithFileOrderNumbers_data(); }

void TestExportWindows::noAtFirstQuestionTouchesNothing()
{
    QFETCH(QString, which);
    const QString file = m_env->path(FileName(which));
    { QFile f(file); f.open(QIODevice::WriteOnly); f.write("previous export"); }
    std::unique_ptr<ExportWindow> w(Open(which, archive()));
    MessageBox::QueueAnswer(MessageBox::No);
    w->cmdEsporta->click();
    QCOMPARE(MessageBox::TakeShown().size(), 1);
    QCOMPARE(ReadAll(file), QByteArray("previous export"));
    QVERIFY(m_env->opened.isEmpty());
}

void TestExportWindows::unwritableFileShowsMessageAndWindowStays_data() { fillsSortedWithFileOrderNumbers_data(); }

void TestExportWindows::unwritableFileShowsMessageAndWindowStays()
{
    QFETCH(QString, which);
    const QString file = m_env->path(FileName(which));
    { QFile f(file); f.open(QIODevice::WriteOnly); f.write("held open elsewhere"); }
    if (!MakeUnwritable(file))
        QSKIP("no way to protect a file here");
    std::unique_ptr<ExportWindow> w(Open(which, archive()));
    MessageBox::QueueAnswer(MessageBox::Yes);
    w->cmdEsporta->click();
    MakeWritable(file);
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].kind, MessageBox::Plain);
    QCOMPARE(shown[1].text, kFailed);
    QCOMPARE(ReadAll(file), QByteArray("held open elsewhere"));
    QVERIFY(m_env->opened.isEmpty());
    // Released: the next export succeeds.
    MessageBox::QueueAnswer(MessageBox::Yes);
    MessageBox::QueueAnswer(MessageBox::No);
    w->cmdEsporta->click();
    QCOMPARE(MessageBox::TakeShown().last().text, kDone);
    QVERIFY(ReadAll(file).startsWith("<html"));
}

void TestExportWindows::editsReachExportButNotArchive_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("editable");
    QTest::addColumn<int>("readOnly");
    QTest::newRow("registry: CAP editable, tax code not") << "registro" << 4 << 2;
    QTest::newRow("owners: notes editable, tax code not") << "proprietari" << 25 << 2;
}

void TestExportWindows::editsReachExportButNotArchive()
{
    QFETCH(QString, which);
    QFETCH(int, editable);
    QFETCH(int, readOnly);
    const QString path = archive();
    const QByteArray archiveBefore = ReadAll(path);
    std::unique_ptr<ExportWindow> w(Open(which, path));
    const QModelIndex cell = w->model->index(2, editable); // Verdi's row
    QVERIFY(w->model->flags(cell) & Qt::ItemIsEditable);
    QVERIFY(w->model->setData(cell, QStringLiteral("MODIFICATO"), Qt::EditRole));
    const QModelIndex fixed = w->model->index(2, readOnly);
    QVERIFY(!(w->model->flags(fixed) & Qt::ItemIsEditable));
    QVERIFY(!w->model->setData(fixed, QStringLiteral("NO"), Qt::EditRole));
    QCOMPARE(w->model->Rows()[2][readOnly], QStringLiteral("VRDGPP"));
    MessageBox::QueueAnswer(MessageBox::Yes);
    MessageBox::QueueAnswer(MessageBox::No);
    w->cmdEsporta->click();
    QVERIFY(ReadAll(m_env->path(FileName(which))).contains("MODIFICATO"));
    QCOMPARE(ReadAll(path), archiveBefore);
}

void TestExportWindows::missingArchiveIsNotCreated()
{
    const QString path = m_env->path("Nuovo.vlr");
    std::unique_ptr<ExportWindow> w(Open("registro", path));
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Error);
    QCOMPARE(w->model->rowCount(), 0);
    QVERIFY(!QFileInfo::exists(path));
}

void TestExportWindows::failedReadIsToldAndNotExported_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("midway"); // else the archive cannot even be opened
    QTest::newRow("registry, read fails part-way") << "registro" << true;
    QTest::newRow("owners, read fails part-way") << "proprietari" << true;
    QTest::newRow("registry, a folder instead of the archive") << "registro" << false;
    QTest::newRow("owners, a folder instead of the archive") << "proprietari" << false;
}

void TestExportWindows::failedReadIsToldAndNotExported()
{
    QFETCH(QString, which);
    QFETCH(bool, midway);
    const QString path = m_env->path("Guasto.vlr");
    const int count = 300; // more than one read-ahead of the reader
    std::unique_ptr<FailingScan> failing;
    if (midway) {
        QList<TScheda> schede;
        for (int i = 0; i < count; ++i)
            schede.append(MakeScheda({{"Condomino", QStringLiteral("Nome %1").arg(999 - i)}}));
        WriteArchive(path, schede);
        failing = std::make_unique<FailingScan>(path, 1);
        if (!failing->active())
            QSKIP("no way to make a read fail part-way here");
    } else {
        QVERIFY(QDir(m_env->folder()).mkdir("Guasto.vlr"));
    }
    const QString file = m_env->path(FileName(which));
    { QFile f(file); f.open(QIODevice::WriteOnly); f.write("previous export"); }

    std::unique_ptr<ExportWindow> w(Open(which, path));
    if (midway) {
        QVERIFY(failing->fired());
        // What was read before the failure stays, in file order.
        const int rows = w->model->rowCount();
        QVERIFY2(rows > 0 && rows < count, qPrintable(QString::number(rows)));
        QCOMPARE(Column(w.get(), 0).first(), QStringLiteral("1"));
        QCOMPARE(Column(w.get(), 1).first(), QStringLiteral("Nome 999"));
    } else {
        QCOMPARE(w->model->rowCount(), 0);
    }
    auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Error);
    QVERIFY(shown[0].text.contains(QStringLiteral("leggere l'archivio")));

    MessageBox::QueueAnswer(MessageBox::Yes);
    MessageBox::QueueAnswer(MessageBox::Yes);
    w->cmdEsporta->click();
    shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Error);
    QVERIFY(!shown[0].text.contains(QStringLiteral("successo")));
    QVERIFY(shown[0].text.contains(QStringLiteral("non possono essere esportati")));
    QCOMPARE(ReadAll(file), QByteArray("previous export"));
    QVERIFY(m_env->opened.isEmpty());
    QVERIFY(w->isVisible());
}

void TestExportWindows::statusLine_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("ready");
    QTest::newRow("registry") << "registro" << "Pronto per esportare l'archivio in Excel...";
    QTest::newRow("owners") << "proprietari" << "Esportazione archivio in Microsoft Excel.";
}

void TestExportWindows::statusLine()
{
    QFETCH(QString, which);
    QFETCH(QString, ready);
    std::unique_ptr<ExportWindow> w(Open(which, archive()));
    QCOMPARE(w->panInfo->text(), ready);
    const QList<QPair<PictureButton *, QString>> hints = {
        {w->cmdEsporta, "Esporta l'archivio in formato Microsoft Excel."},
        {w->cmdGuida, "Visualizza la pagina della guida sensibile al contesto."},
        {w->cmdEsci, "Esci da questo ambiente di lavoro."}};
    for (const auto &h : hints) {
        MoveOver(h.first);
        QCOMPARE(w->panInfo->text(), h.second);
        MoveOver(w->grdRecords->viewport());
        QCOMPARE(w->panInfo->text(), QString());
    }
    w->cmdEsci->click();
    QVERIFY(!w->isVisible());
}

void TestExportWindows::ownersWindowIsGreyOnlyBehindItsParts()
{
    // The owners' window is light grey where nothing covers it; the grid
    // (its empty part, under the rows) stays white.
    std::unique_ptr<ExportWindow> w(Open(QStringLiteral("proprietari"), archive()));
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QImage window = w->grab().toImage();
    QCOMPARE(window.pixelColor(2, 2), QColor(0xEE, 0xED, 0xED));
    QCOMPARE(window.pixelColor(window.width() - 3, window.height() - 3), QColor(0xEE, 0xED, 0xED));
    const QImage grid = w->grdRecords->viewport()->grab().toImage();
    QCOMPARE(grid.pixelColor(grid.width() / 2, grid.height() - 5), QColor(Qt::white));
    QCOMPARE(MessageBox::TakeShown().size(), 0);
}

QTEST_MAIN(TestExportWindows)
#include "tst_export_windows.moc"
