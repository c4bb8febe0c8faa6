// The two export windows: filling, in-place edits, the export procedure.
#include "common/Fixtures.h"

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
#include "base/TMisc.h"
#include "common/WorkbookCells.h"
#include "widgets/PictureButton.h"
#include <QtTest>

namespace {
// The tests compare these texts whole, so a changed word, accent or line break in a window's
// message fails them.
const QString kAsk = QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero "
                                    "di schede presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString kDone = QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");
// The breaks run \n\r\n\r here, not \r\n\r\n as in the two texts above, and the comparison is
// exact.
const QString kFailed = QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che il file di Excel non sia già aperto.");

// Runs the command line tool and hands back the bytes of the file it wrote. On a non-zero exit
// code the tool's error text comes back instead; ReadExport finds no worksheet name in that, so
// the caller's comparison fails rather than passing on an old file.
QByteArray CliExport(const QString &kind, const QString &archive, const QString &out)
{
    QProcess p;
    p.start(QStringLiteral(VELLORA_CLI_PATH), {"export", kind, archive, out});
    p.waitForFinished(60000);
    if (p.exitCode() != 0)
        return "cli failed: " + p.readAllStandardError();
    return ReadAll(out);
}

// Column 0, the sequence number, has no entry in these lists: grid column c is described by entry
// c - 1. Here and in the helpers below, a value other than "registro" selects the owners' window.
const QList<ColumnAsGiven> &ColumnsAsGiven(const QString &which)
{
    return which == QLatin1String("registro") ? RegistryColumnsAsGiven() : OwnersColumnsAsGiven();
}

// The grid of the small archive below, written out by hand for each window,
// in the order the window shows it (by owner: Bianchi, neri, Verdi), with the
// sequence number first. Verdi fills every column, so a column read from the
// wrong field, or shifted by one, shows.
QList<QStringList> GridAsExpected(const QString &which)
{
    // A full row has 26 cells, the sequence number and 25 data columns. Rows are written out only
    // as far as their last filled cell: Bianchi's registry row lists 7 values and gets 19 empty
    // ones.
    const auto padded = [](QStringList row) {
        while (row.size() < 26)
            row << QString();
        return row;
    };
    // Sequence numbers follow the file, not the sorted grid, and skip hidden records: neri is the
    // fourth record written by archive(), but has number 3 because the third is marked Visibile =
    // NO.
    if (which == QLatin1String("registro"))
        return {padded({"2", "Bianchi & C.", "", "", "", "Napoli", "NA"}),
                padded({"3", "neri", "", "", "", "Roma", ""}),
                {"1", "Verdi", "VRDGPP", "Via Verdi 1", "00100", "Roma", "RM", "061111", "3331111", "v@mail.it",
                 "v@pec.it", "Proprietario", "100", "12,5", "Rossi Anna", "Via Po 2", "P1", "SA", "I3", "H501",
                 "Sez1", "F12", "P345", "S6", "80 mq", "A/2"}};
    // This window joins city and province in one column ("Napoli NA"), where the registry has two.
    return {padded({"2", "Bianchi & C.", "", "", "", "", "", "Napoli NA"}),
            padded({"3", "neri", "", "", "", "", "", "Roma "}), // no province: the space stays in the grid
            {"1", "Verdi", "VRDGPP", "01/02/1960", "Torino", "00743110157", "Via Verdi 1", "Roma RM", "v@pec.it",
             "061111", "3331111", "v@mail.it", "Via Po 2", "Proprietario", "100", "Rossi Anna", "150,00", "12,5",
             "H501", "A/2", "C3", "Caldaia 2020", "Abitazione", "2 persone", "B", "nota"}};
}

// An export file of the grid above: its header cells (label and width) and
// its rows, each cell read back and decoded.
struct FileRead {
    QString worksheet;
    // One width for each header cell, so 25 values and none for the sequence number.
    QList<int> widths;
    // The header labels come first, as a row of their own, then the data rows.
    QList<QStringList> cells;
};

// Decoding as Latin-1 turns each byte into one character, so the searches below work whatever
// bytes the file holds. XlsCells gets the raw bytes and does its own decoding.
FileRead ReadExport(const QByteArray &file)
{
    FileRead read;
    const QString text = QString::fromLatin1(file);
    static const QRegularExpression name(QStringLiteral("<x:Name>(.*?)</x:Name>"));
    read.worksheet = name.match(text).captured(1);
    // Matches header cells only, since data cells are not bold. The style and the order of the
    // attributes are part of the pattern: if the writer's markup changes, no widths are found and
    // the comparison fails.
    static const QRegularExpression width(QStringLiteral("<td style=\"text-align: left; font-weight: bold;\" width=(\\d+)>"));
    for (const auto &m : width.globalMatch(text))
        read.widths << m.captured(1).toInt();
    read.cells = XlsCells(file);
    return read;
}

// What the file of the grid above must hold: the header labels and widths
// as the window's table gives them, then every cell of columns 1 to 25,
// trimmed.
FileRead ExportAsExpected(const QString &which)
{
    FileRead expected;
    expected.worksheet = which == QLatin1String("registro") ? QStringLiteral("Vellora") : QStringLiteral("Proprietari e Immobili");
    QStringList header;
    for (const ColumnAsGiven &c : ColumnsAsGiven(which)) {
        // The label in the file is a separate entry from the heading shown in the grid, which
        // gridSetUpWhenShown checks.
        header << QString::fromUtf8(c.exportLabel);
        expected.widths << c.exportWidth;
    }
    expected.cells << header;
    for (const QStringList &row : GridAsExpected(which)) {
        QStringList cells;
        // Starting at 1 drops the sequence number, which is shown in the grid but not exported.
        // Trimming turns the owners' "Roma " into "Roma".
        for (int c = 1; c < row.size(); ++c)
            cells << row[c].trimmed();
        expected.cells << cells;
    }
    return expected;
}

// Builds a window on its parent form, gives it the archive path and shows it, in that order, so
// the path is known by the time the window appears. The caller owns the result; the tests hold it
// in a unique_ptr. Both parent forms must already exist.
ExportWindow *Open(const QString &which, const QString &archive)
{
    ExportWindow *w;
    if (which == QLatin1String("registro")) {
        // The registry's path is given two spaces in front and one behind. The tests still expect
        // the same archive to be read and the export to land beside it, so the padding has to be
        // dropped on the way.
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

// The .xls name for each window. The tests look for it in the environment's folder, where the
// archive lies too; the workbook has the same name with an "x" added.
QString FileName(const QString &which)
{
    return which == QLatin1String("registro") ? QStringLiteral("Vellora.xls") : QStringLiteral("Proprietari_e_Immobili.xls");
}

// Delivers a mouse move straight to the widget, handled before sendEvent returns, so the caller
// can check the effect at once. The real pointer stays where it is. For the grid, pass its
// viewport: that is the widget which gets mouse events in a Qt scroll area.
void MoveOver(QWidget *widget)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// One column from top to bottom, in the order shown. value() gives an empty string for a row that
// is too short, so a missing cell turns up as a failed comparison and not as an out-of-range
// access.
QStringList Column(const ExportWindow *w, int col)
{
    QStringList out;
    for (const QStringList &row : w->model->Rows())
        out << row.value(col);
    return out;
}
} // namespace

// Each test opens a window on an archive in its own environment, queues the answers to the coming
// questions, clicks, then takes the list of messages shown and checks it with the files on disk.
// Answers must be queued before the click, in the order the questions are asked. The environment
// also records in "opened" what the program tried to open.
class TestExportWindows : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first test, so the application's windows are shared by the whole run.
    void initTestCase() { WindowRegistry::CreateAll(); }
    void cleanupTestCase() { WindowRegistry::DestroyAll(); }
    // Qt Test calls this before each data row, not just each test, so a file left by the
    // "registry" row cannot be mistaken for the output of the "owners" row.
    void init() { m_env = new TestEnvironment; }
    // Runs also after a failed check. The export windows are local to the tests, so they are gone
    // before the environment is.
    void cleanup() { delete m_env; }

    void fillsSortedWithFileOrderNumbers_data();
    void fillsSortedWithFileOrderNumbers();
    void gridSetUpWhenShown_data();
    void gridSetUpWhenShown();
    void exportWritesTheGridAsGiven_data();
    void exportWritesTheGridAsGiven();
    void noAtFirstQuestionTouchesNothing_data();
    void noAtFirstQuestionTouchesNothing();
    // Qt Test finds the rows by the slot's name, so a test needs a _data slot of its own even when
    // it shares another's rows.
    void noProgramToOpenTheFileSaysWhere_data() { fillsSortedWithFileOrderNumbers_data(); }
    void noProgramToOpenTheFileSaysWhere();
    void workbookHoldsTheSameCells_data() { fillsSortedWithFileOrderNumbers_data(); }
    void workbookHoldsTheSameCells();
    void unwritableFileShowsMessageAndWindowStays_data();
    void unwritableFileShowsMessageAndWindowStays();
    void editsReachExportButNotArchive_data();
    void editsReachExportButNotArchive();
    void missingArchiveIsNotCreated();
    void failedReadIsToldAndNotExported_data();
    void failedReadIsToldAndNotExported();
    void cliSaysWhyItCannotExport_data();
    void cliSaysWhyItCannotExport();
    void statusLine_data();
    void statusLine();
    void ownersWindowIsGreyOnlyBehindItsParts();

private:
    QString archive(const QString &name = QStringLiteral("Condominio.vlr"));
    TestEnvironment *m_env = nullptr;
};

// Writes four records in an order that differs from the sorted one, so sorting and numbering can
// be told apart. Consistenza, Iban and ProvNasc are filled although neither grid has a column for
// them; should one of these values appear in a cell, the comparison with GridAsExpected fails.
QString TestExportWindows::archive(const QString &name)
{
    const QString path = m_env->path(name);
    WriteArchive(path, {MakeScheda({{"Condomino", "Verdi"}, {"CodFisc", "VRDGPP"}, {"Indirizzo", "Via Verdi 1"},
                                    {"Cap", "00100"}, {"Citta", "Roma"}, {"Prov", "RM"}, {"TelCasa", "061111"},
                                    {"TelCel", "3331111"}, {"Email", "v@mail.it"}, {"Pec", "v@pec.it"},
                                    {"Titolo", "Proprietario"}, {"Perc", "100"}, {"Quota", "12,5"},
                                    {"Comproprietari", "Rossi Anna"}, {"ViaImmobile", "Via Po 2"}, {"Piano", "P1"},
                                    {"Scala", "SA"}, {"Interno", "I3"}, {"Catasto", "H501"}, {"Sezione", "Sez1"},
                                    {"Foglio", "F12"}, {"Particella", "P345"}, {"Sub", "S6"}, {"Superficie", "80 mq"},
                                    {"Categoria", "A/2"}, {"DataNasc", "01/02/1960"}, {"LuogoNasc", "Torino"},
                                    {"PartitaIva", "00743110157"}, {"Rata", "150,00"}, {"Classe", "C3"},
                                    {"Certificati", "Caldaia 2020"}, {"Destinazione", "Abitazione"},
                                    {"Persone", "2 persone"}, {"Energetica", "B"}, {"Note", "nota"},
                                    {"Consistenza", "non mostrata"}, {"Iban", "IT00X"}, {"ProvNasc", "TO"}}),
                        MakeScheda({{"Condomino", "Bianchi & C."}, {"Citta", "Napoli"}, {"Prov", "NA"}}),
                        MakeScheda({{"Condomino", "Nascosto"}, {"Visibile", "NO"}}),
                        MakeScheda({{"Condomino", "neri"}, {"Citta", "Roma"}})});
    return path;
}

// The two rows most tests run on; their _data slots call this one.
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
    // "neri" is in lower case on purpose: an order by character code would put it after "Verdi",
    // while the window must ignore case.
    QCOMPARE(Column(w.get(), 1), (QStringList{"Bianchi & C.", "neri", "Verdi"}));
    // The numbers move with their records, so after sorting they are no longer ascending.
    QCOMPARE(Column(w.get(), 0), (QStringList{"2", "3", "1"}));
    QCOMPARE(w->model->columnCount(), 26);
    QCOMPARE(w->grdRecords->columnWidth(0), 60);
    QCOMPARE(w->grdRecords->verticalHeader()->defaultSectionSize(), 21);
    // Filling from a readable archive must not bring up a message.
    QCOMPARE(MessageBox::TakeShown().size(), 0);
}

void TestExportWindows::gridSetUpWhenShown_data() { fillsSortedWithFileOrderNumbers_data(); }

// Checks headings, widths and editability against the table as given, then the layout against a
// second view set up from scratch.
void TestExportWindows::gridSetUpWhenShown()
{
    QFETCH(QString, which);
    const ExportTables::Table &table = which == "registro" ? ExportTables::Registro() : ExportTables::Anagrafica();
    // The windows are made at start-up; their grids get the model only once
    // shown, and must then be as the window's table gives them.
    std::unique_ptr<ExportWindow> w(Open(which, archive()));
    // Positions and sizes are compared further down, so the window has to be on screen and laid
    // out first.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QTableView *grid = w->grdRecords;
    // QCOMPARE needs the same type on both sides, hence the cast to the base class.
    QCOMPARE(grid->model(), static_cast<QAbstractItemModel *>(w->model));
    const QList<ColumnAsGiven> &given = ColumnsAsGiven(which);
    QCOMPARE(grid->horizontalHeader()->count(), 26);
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("N."));
    QCOMPARE(grid->columnWidth(0), 60);
    QVERIFY(!(w->model->flags(w->model->index(0, 0)) & Qt::ItemIsEditable));
    for (int c = 1; c <= 25; ++c) {
        const ColumnAsGiven &col = given[c - 1];
        QCOMPARE(grid->model()->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(col.header));
        QCOMPARE(grid->columnWidth(c), col.gridWidth);
        QCOMPARE(bool(w->model->flags(w->model->index(0, c)) & Qt::ItemIsEditable), !col.readOnly);
    }

    QWidget holder;
    // An ordinary view with the same model, column widths and size shows where header and viewport
    // should lie. The window's grid gets its model late, and a header not laid out again after
    // that would differ from this one.
    auto *twin = new QTableView(&holder);
    // A visible row header would push the viewport to the right, and the two geometries would no
    // longer match.
    twin->verticalHeader()->hide();
    twin->setModel(w->model);
    // Unlike the list as given, table.columns includes the sequence number, so its index is the
    // grid column itself.
    for (int i = 0; i < table.columns.size(); ++i)
        twin->setColumnWidth(i, table.columns[i].gridWidth);
    twin->setGeometry(QRect(QPoint(), grid->size()));
    holder.resize(grid->size());
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    QCOMPARE(grid->horizontalHeader()->geometry(), twin->horizontalHeader()->geometry());
    QCOMPARE(grid->viewport()->geometry(), twin->viewport()->geometry());
    // Two collapsed headers would compare equal above, so the height is also checked by itself.
    QVERIFY(grid->horizontalHeader()->height() > 10);
}

void TestExportWindows::exportWritesTheGridAsGiven_data() { fillsSortedWithFileOrderNumbers_data(); }

// The grid and the file are compared with the grid written out by hand for
// the small archive, and the headers with the window's table as given; the
// command line tool must write the same table.
void TestExportWindows::exportWritesTheGridAsGiven()
{
    QFETCH(QString, which);
    const QString path = archive();
    std::unique_ptr<ExportWindow> w(Open(which, path));
    QCOMPARE(w->model->Rows(), GridAsExpected(which));
    // The first Yes starts the export, the second asks for the finished file to be opened.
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
    // The path is handed over in double quotes, and the file is opened once.
    QCOMPARE(m_env->opened, QStringList{QLatin1Char('"') + file + QLatin1Char('"')});
    QVERIFY(w->isVisible());

    const QByteArray written = ReadAll(file);
    // Looked up in the raw bytes, because ReadExport decodes the cells and would hide a missing
    // escape.
    QVERIFY(written.contains("<td style=\"text-align: left;\">Bianchi &amp; C.</td>"));
    // The file is in a single-byte encoding, with "à" as the one byte E0; in UTF-8 it would be
    // two.
    QVERIFY(written.contains("Citt\xE0 di residenza</td>"));
    const FileRead expected = ExportAsExpected(which);
    // The tool reads the archive itself, not the window's grid, and must arrive at the same table.
    // It writes to cli.xls so that it leaves the window's file alone.
    for (const QByteArray &bytes : {written, CliExport(which, path, m_env->path("cli.xls"))}) {
        const FileRead read = ReadExport(bytes);
        QCOMPARE(read.worksheet, expected.worksheet);
        QCOMPARE(read.widths, expected.widths);
        QCOMPARE(read.cells, expected.cells);
    }
}

// "Esporta .xlsx" writes the grid, edits included, as a workbook beside the
// .xls: the same cells, which every spreadsheet program reads as written.
void TestExportWindows::workbookHoldsTheSameCells()
{
    QFETCH(QString, which);
    std::unique_ptr<ExportWindow> w(Open(which, archive()));
    const int editable = which == QLatin1String("registro") ? 4 : 25; // the CAP, the notes
    // Row 0 is Bianchi, whose CAP and notes are both empty in the archive, so this text can only
    // reach a file through the edit.
    QVERIFY(w->model->setData(w->model->index(0, editable), QStringLiteral("00184 Modificato"), Qt::EditRole));
    // Both buttons ask the same two questions and give the same closing text, so one loop serves
    // for the two formats.
    for (PictureButton *button : {w->cmdEsporta, w->cmdEsportaXlsx}) {
        MessageBox::QueueAnswer(MessageBox::Yes);
        MessageBox::QueueAnswer(MessageBox::No); // do not open it
        button->click();
        const auto shown = MessageBox::TakeShown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].text, kDone);
    }
    const QString xls = m_env->path(FileName(which));
    const QString xlsx = xls + QLatin1Char('x');
    QVERIFY(QFileInfo::exists(xlsx));
    // A workbook leaves out a row's empty cells at its end.
    const auto trimmed = [](QList<QStringList> rows) {
        // Done to both sides, as the .xls writes all 25 cells: Bianchi's registry row shrinks to
        // 6, ending at the province.
        for (QStringList &row : rows)
            while (!row.isEmpty() && row.last().isEmpty())
                row.removeLast();
        return rows;
    };
    const QList<QStringList> cells = trimmed(WorkbookSheetCells(xlsx, 1));
    QCOMPARE(cells, trimmed(ReadExport(ReadAll(xls)).cells));
    // The two files would also agree if both had lost the edit, so its presence is checked
    // separately.
    QVERIFY(std::any_of(cells.cbegin(), cells.cend(),
                        [](const QStringList &row) { return row.contains(QStringLiteral("00184 Modificato")); }));
    QCOMPARE(m_env->opened, QStringList());
}

// A computer without a spreadsheet program: "Sì" to the open question
// cannot open the file, so the user is told where it was saved and may have
// its folder opened instead.
void TestExportWindows::noProgramToOpenTheFileSaysWhere()
{
    QFETCH(QString, which);
    std::unique_ptr<ExportWindow> w(Open(which, archive()));
    // From here on opening reports failure, but the attempt is still recorded in "opened".
    TMisc::SetOpenResultForTesting(false);
    for (const bool showFolder : {true, false}) {
        // Both passes share one environment, so the first pass's entries must go before the second
        // is checked.
        m_env->opened.clear();
        MessageBox::QueueAnswer(MessageBox::Yes);
        MessageBox::QueueAnswer(MessageBox::Yes);
        MessageBox::QueueAnswer(showFolder ? MessageBox::Yes : MessageBox::No);
        w->cmdEsporta->click();
        const auto shown = MessageBox::TakeShown();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[1].text, kDone);
        const QString file = m_env->path(FileName(which));
        QCOMPARE(shown[2].kind, MessageBox::Confirmation);
        QVERIFY2(shown[2].text.contains(QDir::toNativeSeparators(file)), qPrintable(shown[2].text));
        QVERIFY2(shown[2].text.contains(QStringLiteral("aprire la cartella")), qPrintable(shown[2].text));
        QStringList expected{QLatin1Char('"') + file + QLatin1Char('"')};
        // The folder is opened after the failed attempt on the file, not instead of it, so a Yes
        // leaves two entries and a No leaves one.
        if (showFolder)
            expected << QLatin1Char('"') + QFileInfo(file).absolutePath() + QLatin1Char('"');
        QCOMPARE(m_env->opened, expected);
        // Only the opening failed; the export itself must be on disk.
        QVERIFY(QFileInfo(file).size() > 0);
    }
    // The setting is static and would otherwise carry over into later tests.
    TMisc::SetOpenResultForTesting(true);
}

void TestExportWindows::noAtFirstQuestionTouchesNothing_data() { fillsSortedWithFileOrderNumbers_data(); }

void TestExportWindows::noAtFirstQuestionTouchesNothing()
{
    QFETCH(QString, which);
    // The file gets known content first, so that "untouched" can be told from "written again".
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
    // Stands for a file held open by another program. Without this check the test could go on with
    // a file that can still be written.
    QVERIFY(MakeUnwritable(file));
    std::unique_ptr<ExportWindow> w(Open(which, archive()));
    MessageBox::QueueAnswer(MessageBox::Yes);
    w->cmdEsporta->click();
    // Made writable again before the checks, so a failing one does not leave a locked file for the
    // clean-up.
    MakeWritable(file);
    const auto shown = MessageBox::TakeShown();
    // The failure message takes the place of the question about opening the file, so one queued
    // answer is enough.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].kind, MessageBox::Plain);
    QCOMPARE(shown[1].text, kFailed);
    // A failed export must leave the earlier file whole, neither emptied nor half written.
    QCOMPARE(ReadAll(file), QByteArray("held open elsewhere"));
    QVERIFY(m_env->opened.isEmpty());
    // Released: the next export succeeds.
    MessageBox::QueueAnswer(MessageBox::Yes);
    MessageBox::QueueAnswer(MessageBox::No);
    w->cmdEsporta->click();
    QCOMPARE(MessageBox::TakeShown().last().text, kDone);
    // The same window can export again without being reopened, and the new file replaces the old
    // content.
    QVERIFY(ReadAll(file).startsWith("<html"));
}

void TestExportWindows::editsReachExportButNotArchive_data()
{
    // The two numbers are grid columns, counted with the sequence number as 0; column 2 is the tax
    // code in both windows.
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
    // The archive is compared byte by byte at the end, so even a rewrite with equal records would
    // show if it changed the file.
    const QByteArray archiveBefore = ReadAll(path);
    std::unique_ptr<ExportWindow> w(Open(which, path));
    const QModelIndex cell = w->model->index(2, editable); // Verdi's row
    QVERIFY(w->model->flags(cell) & Qt::ItemIsEditable);
    QVERIFY(w->model->setData(cell, QStringLiteral("MODIFICATO"), Qt::EditRole));
    const QModelIndex fixed = w->model->index(2, readOnly);
    QVERIFY(!(w->model->flags(fixed) & Qt::ItemIsEditable));
    // The model itself has to refuse the change; the flags alone only tell a view not to start an
    // editor.
    QVERIFY(!w->model->setData(fixed, QStringLiteral("NO"), Qt::EditRole));
    QCOMPARE(w->model->Rows()[2][readOnly], QStringLiteral("VRDGPP"));
    MessageBox::QueueAnswer(MessageBox::Yes);
    MessageBox::QueueAnswer(MessageBox::No);
    w->cmdEsporta->click();
    QVERIFY(ReadAll(m_env->path(FileName(which))).contains("MODIFICATO"));
    QCOMPARE(ReadAll(path), archiveBefore);
}

// Opening a path where no file exists must give one error and an empty grid, without leaving a new
// file behind.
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

// Covers a read that breaks off after some records and an archive that cannot be opened at all.
// Both must be reported when the window opens, and both must block the export afterwards.
void TestExportWindows::failedReadIsToldAndNotExported()
{
    QFETCH(QString, which);
    QFETCH(bool, midway);
    const QString path = m_env->path("Guasto.vlr");
    // Declared before the window, so it is destroyed after it and stays in place as long as the
    // window may read.
    std::unique_ptr<ArchiveFailingPartWay> failing;
    if (midway) {
        failing = std::make_unique<ArchiveFailingPartWay>(path);
        QVERIFY(failing->active());
    } else {
        QVERIFY(QDir(m_env->folder()).mkdir("Guasto.vlr"));
    }
    const QString file = m_env->path(FileName(which));
    { QFile f(file); f.open(QIODevice::WriteOnly); f.write("previous export"); }

    std::unique_ptr<ExportWindow> w(Open(which, path));
    if (midway) {
        // Makes sure the failure really took place; otherwise a complete read would be judged as a
        // partial one.
        QVERIFY(failing->fired());
        // What was read before the failure stays, in file order.
        const int rows = w->model->rowCount();
        // Some rows but not all: zero would mean the records already read were dropped.
        QVERIFY2(rows > 0 && rows < ArchiveFailingPartWay::Count, qPrintable(QString::number(rows)));
        const QStringList numbers = Column(w.get(), 0), owners = Column(w.get(), 1);
        for (int r = 0; r < rows; ++r) {
            // The rows are numbered from 1 without gaps: row 0 shows "1" and the owner given by
            // Owner(1).
            QCOMPARE(numbers[r], QString::number(r + 1));
            QCOMPARE(owners[r], ArchiveFailingPartWay::Owner(r + 1));
        }
    } else {
        QCOMPARE(w->model->rowCount(), 0);
    }
    auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Error);
    QVERIFY(shown[0].text.contains(QStringLiteral("leggere l'archivio")));
    // The reason, as the archive gave it, in a paragraph of its own.
    const QStringList paragraphs = shown[0].text.split(QStringLiteral("\r\n\r\n"));
    // The third paragraph, index 2, holds the reason; it is used again below for the message on
    // export.
    QCOMPARE(paragraphs.size(), 3);
    QVERIFY2(paragraphs[2].contains(midway ? QStringLiteral("Errore di lettura") : QStringLiteral("cartella")),
             qPrintable(shown[0].text));

    // Neither answer should be used. If the window did ask and export after all, these would let
    // it run to the end, and the checks on messages and file would catch it.
    MessageBox::QueueAnswer(MessageBox::Yes);
    MessageBox::QueueAnswer(MessageBox::Yes);
    w->cmdEsporta->click();
    shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, MessageBox::Error);
    QVERIFY(!shown[0].text.contains(QStringLiteral("successo")));
    QVERIFY(shown[0].text.contains(QStringLiteral("non possono essere esportati")));
    // The refusal must repeat the very reason given at opening, as its last paragraph.
    QVERIFY(shown[0].text.endsWith(QStringLiteral("\r\n\r\n") + paragraphs[2]));
    QCOMPARE(ReadAll(file), QByteArray("previous export"));
    QVERIFY(m_env->opened.isEmpty());
    QVERIFY(w->isVisible());
}

// The command line tool's export says why it wrote nothing: the archive's
// own reason when it cannot be read, a name the file system cannot hold
// called so (not a file that "is not a regular file").
void TestExportWindows::cliSaysWhyItCannotExport_data()
{
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("archive unreadable") << "folder" << QStringList{"Impossibile leggere l'archivio", "cartella"};
    QTest::newRow("output name too long") << "long name" << QStringList{"troppo lungo"};
}

void TestExportWindows::cliSaysWhyItCannotExport()
{
    QFETCH(QString, problem);
    QFETCH(QStringList, said);
    // The good archive is written in both cases: the long-name case reads it, and the folder
    // listing at the end expects it.
    QString path = archive();
    QString out = m_env->path("uscita.xls");
    if (problem == "folder") {
        path = m_env->path("Cartella.vlr");
        QVERIFY(QDir().mkdir(path));
    } else {
        // 300 letters and the extension make a name of 304 characters, more than the 255 that
        // common file systems allow.
        out = m_env->path(QString(300, QLatin1Char('x')) + ".xls");
    }
    for (const QString &kind : {QStringLiteral("registro"), QStringLiteral("proprietari")}) {
        const CliRun r = RunCli({"export", kind, path, out});
        QCOMPARE(r.exitCode, 2);
        const QString err = QString::fromUtf8(r.err);
        for (const QString &part : said)
            QVERIFY2(err.contains(part), r.err.constData());
        QVERIFY2(!err.contains(QStringLiteral("non è un file normale")), r.err.constData());
        // The explanation belongs on the error stream; standard output stays empty.
        QCOMPARE(r.out, QByteArray());
    }
    // The listing covers files only, so the folder made for the first case does not appear in it.
    QCOMPARE(QDir(m_env->folder()).entryList(QDir::Files), QStringList{"Condominio.vlr"}); // nothing written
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
    // The opening text, before the pointer has been over anything.
    QCOMPARE(w->panInfo->text(), ready);
    const QList<QPair<PictureButton *, QString>> hints = {
        {w->cmdEsporta, "Esporta l'archivio in formato Microsoft Excel."},
        {w->cmdGuida, "Visualizza la pagina della guida sensibile al contesto."},
        {w->cmdEsci, "Esci da questo ambiente di lavoro."}};
    for (const auto &h : hints) {
        MoveOver(h.first);
        QCOMPARE(w->panInfo->text(), h.second);
        // Leaving a button for the grid empties the line; the opening text does not come back.
        MoveOver(w->grdRecords->viewport());
        QCOMPARE(w->panInfo->text(), QString());
    }
    w->cmdEsci->click();
    // The window may only hide when closed. The test still owns it, and this call would reach a
    // deleted object if it destroyed itself.
    QVERIFY(!w->isVisible());
}

void TestExportWindows::ownersWindowIsGreyOnlyBehindItsParts()
{
    // The owners' window is light grey where nothing covers it; the grid
    // (its empty part, under the rows) stays white.
    std::unique_ptr<ExportWindow> w(Open(QStringLiteral("proprietari"), archive()));
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QImage window = w->grab().toImage();
    // Sampled close to two opposite corners, where no part of the window lies.
    QCOMPARE(window.pixelColor(2, 2), QColor(0xEE, 0xED, 0xED));
    QCOMPARE(window.pixelColor(window.width() - 3, window.height() - 3), QColor(0xEE, 0xED, 0xED));
    // Taken from the viewport alone, without header or scroll bars. The three rows of 21 pixels
    // end well above the sampled point near the bottom.
    const QImage grid = w->grdRecords->viewport()->grab().toImage();
    QCOMPARE(grid.pixelColor(grid.width() / 2, grid.height() - 5), QColor(Qt::white));
    QCOMPARE(MessageBox::TakeShown().size(), 0);
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included below it.
QTEST_MAIN(TestExportWindows)
#include "tst_export_windows.moc"
