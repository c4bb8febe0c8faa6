// The .xlsx workbook of vellora-cli export --xlsx, unzipped and read back:
// the same cells as the .xls export, every one of them text, the header row
// bold and frozen.
#include "common/Fixtures.h"

#include "output/XlsxFile.h"

#include "common/WorkbookCells.h"
#include <QtTest>
#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <QXmlStreamReader>

namespace {
using Grid = QList<QStringList>;

QByteArray Part(const QString &xlsx, const QString &name) { return WorkbookPart(xlsx, name); }

struct Sheet {
    Grid cells;
    QStringList types;     // the t attribute of every cell
    QStringList headerStyles;
    bool frozenFirstRow = false;
};

int ColumnIndex(QStringView ref)
{
    int col = 0;
    for (const QChar c : ref) {
        if (!c.isUpper())
            break;
        col = col * 26 + (c.unicode() - 'A' + 1);
    }
    return col - 1;
}

Sheet ReadSheet(const QByteArray &xml)
{
    Sheet sheet;
    QXmlStreamReader r(xml);
    int row = -1, col = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == u"pane") {
            sheet.frozenFirstRow = r.attributes().value("state") == u"frozen" && r.attributes().value("ySplit") == u"1";
        } else if (r.name() == u"row") {
            ++row;
            sheet.cells.append(QStringList());
        } else if (r.name() == u"c") {
            col = ColumnIndex(r.attributes().value("r"));
            sheet.types << r.attributes().value("t").toString();
            if (row == 0)
                sheet.headerStyles << r.attributes().value("s").toString();
            while (sheet.cells[row].size() <= col)
                sheet.cells[row].append(QString());
        } else if (r.name() == u"t") {
            sheet.cells[row][col] += r.readElementText();
        }
    }
    return sheet;
}


// Drops empty cells at the end of each row: a workbook leaves them out.
Grid Trimmed(Grid grid)
{
    for (QStringList &row : grid)
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
    return grid;
}
} // namespace

class TestXlsxFile : public QObject
{
    Q_OBJECT
private slots:
    void sameCellsAsTheXlsExport_data();
    void sameCellsAsTheXlsExport();
    void refusedLikeTheXlsExport();
    void libraryThatCannotBeLoaded_data();
    void libraryThatCannotBeLoaded();
};

void TestXlsxFile::sameCellsAsTheXlsExport_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("registry") << "registro";
    QTest::newRow("owners and properties") << "proprietari";
}

void TestXlsxFile::sameCellsAsTheXlsExport()
{
    QFETCH(QString, table);
    TestEnvironment env;
    const QString archive = env.path("A.vlr");
    WriteArchive(archive, {
        MakeScheda({{"Condomino", "zanchi & <figli>"}, {"Cap", "00100"}, {"PartitaIva", "00743110157"},
                    {"Citta", QString::fromUtf8("Città")}, {"Prov", "RM"}, {"TelCasa", "0612345678"},
                    {"Quota", "12,500"}, {"Note", QString::fromUtf8("€ 10, \"citato\"")}}),
        MakeScheda({{"Condomino", "Nascosto"}, {"Visibile", "NO"}}),
        MakeScheda({{"Condomino", QString::fromUtf8("Èrcole")}, {"Perc", "100"}, {"Foglio", "007"}}),
        MakeScheda({{"Condomino", "abate"}}),
    });
    const QString xls = env.path("t.xls");
    const QString xlsx = env.path("t.xlsx");
    QCOMPARE(RunCli({"export", table, archive, xls}).exitCode, 0);
    const CliRun r = RunCli({"export", table, archive, xlsx, "--xlsx"});
    QVERIFY2(r.exitCode == 0, r.err.constData());

    const Sheet sheet = ReadSheet(Part(xlsx, "xl/worksheets/sheet1.xml"));
    const Grid expected = XlsCells(ReadAll(xls));
    QCOMPARE(expected.size(), 4); // header and three visible records
    QCOMPARE(Trimmed(sheet.cells), Trimmed(expected));
    // The header row as the window's table gives it.
    QStringList labels;
    for (const ColumnAsGiven &c : table == "registro" ? RegistryColumnsAsGiven() : OwnersColumnsAsGiven())
        labels << QString::fromUtf8(c.exportLabel);
    QCOMPARE(sheet.cells.value(0), labels);
    // Leading zeros kept: every cell is a string, none a number.
    for (const QString &t : sheet.types)
        QVERIFY2(t == "inlineStr" || t == "s" || t == "str", qPrintable(t));
    QVERIFY(sheet.frozenFirstRow);
    // The header's style is bold, the others' not.
    const QByteArray styles = Part(xlsx, "xl/styles.xml");
    QVERIFY(!sheet.headerStyles.isEmpty());
    QCOMPARE(QSet<QString>(sheet.headerStyles.begin(), sheet.headerStyles.end()).size(), 1);
    QXmlStreamReader s(styles);
    QList<bool> fontBold;
    QList<int> xfFont;
    bool inFonts = false, inCellXfs = false;
    while (!s.atEnd()) {
        s.readNext();
        if (s.isStartElement()) {
            if (s.name() == u"fonts")
                inFonts = true;
            else if (s.name() == u"cellXfs")
                inCellXfs = true;
            else if (inFonts && s.name() == u"font")
                fontBold.append(false);
            else if (inFonts && s.name() == u"b")
                fontBold.last() = true;
            else if (inCellXfs && s.name() == u"xf")
                xfFont.append(s.attributes().value("fontId").toInt());
        } else if (s.isEndElement()) {
            if (s.name() == u"fonts")
                inFonts = false;
            else if (s.name() == u"cellXfs")
                inCellXfs = false;
        }
    }
    const int headerXf = sheet.headerStyles.first().toInt();
    QVERIFY(headerXf < xfFont.size());
    QVERIFY(fontBold.value(xfFont[headerXf]));
}

// The same rules as every output: the archive itself and a pipe are refused,
// and neither is touched.
void TestXlsxFile::refusedLikeTheXlsExport()
{
    TestEnvironment env;
    const QString archive = env.path("A.vlr");
    WriteArchive(archive, {MakeScheda({{"Condomino", "Uno"}})});
    const QByteArray before = ReadAll(archive);
    CliRun r = RunCli({"export", "registro", archive, archive, "--xlsx"});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(QString::fromUtf8(r.err).contains(QStringLiteral("è l'archivio stesso")), r.err.constData());
    QCOMPARE(ReadAll(archive), before);

#ifdef _WIN32
    const NotRegular kind = NotRegular::Folder; // Windows has no named pipes among files
#else
    const NotRegular kind = NotRegular::Fifo;
#endif
    const QString pipe = env.path("uscita.xlsx");
    QVERIFY(MakeNotRegular(pipe, kind));
    r = RunCli({"export", "registro", archive, pipe, "--xlsx"});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(QString::fromUtf8(r.err).contains(QStringLiteral("non è un file normale")), r.err.constData());
    QVERIFY(IsStillNotRegular(pipe, kind));
    QCOMPARE(ReadAll(archive), before);
}

// zlib as this process has loaded it (the zip library needs it), from the
// process's own map of files, or on Windows from its module list.
QString LoadedZlib()
{
#ifdef Q_OS_WIN
    wchar_t name[MAX_PATH];
    const HMODULE module = GetModuleHandleW(L"zlib1.dll");
    const DWORD n = module ? GetModuleFileNameW(module, name, MAX_PATH) : 0;
    return n > 0 && n < MAX_PATH ? QString::fromWCharArray(name, int(n)) : QString();
#else
    const QString start = QStringLiteral("libz.so.");
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        if (line.contains('/') && QFileInfo(path).fileName().startsWith(start))
            return path;
    }
    return {};
#endif
}

// The workbook library is loaded when the first workbook is written, from the
// program folder's lib/ when it holds a copy: a copy that is not that library
// makes a clear error, writes nothing, and does not spoil a later workbook
// once the copy is gone.
void TestXlsxFile::libraryThatCannotBeLoaded_data()
{
    QTest::addColumn<QByteArray>("copy");
    QTest::newRow("not a library") << QByteArray("questo file non è una libreria\n");
    const QString zlib = LoadedZlib();
    QVERIFY2(!zlib.isEmpty(), "zlib is not in the process's map");
    QTest::newRow("a library without the workbook's functions") << ReadAll(zlib);
}

void TestXlsxFile::libraryThatCannotBeLoaded()
{
    QFETCH(QByteArray, copy);
    TestEnvironment env;
    const QList<ExcelFile::Column> columns = {{QStringLiteral("Condomino"), 120, 1}};
    const QList<QStringList> rows = {{QStringLiteral("1"), QStringLiteral("Rossi Mario")}};

    QVERIFY(QDir().mkpath(env.path("lib")));
    QFile library(env.path("lib/" + XlsxFile::LibraryName()));
    QVERIFY(library.open(QIODevice::WriteOnly) && library.write(copy) == copy.size());
    library.close();
    QByteArray workbook("untouched");
    QString error;
    QVERIFY(!XlsxFile::Build(QStringLiteral("Registro"), columns, rows, workbook, error));
    QVERIFY2(error.startsWith(QStringLiteral("Impossibile usare la libreria che scrive i file .xlsx")), qPrintable(error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(library.fileName())), qPrintable(error));
    QCOMPARE(workbook, QByteArray("untouched"));

    // Without the copy, the system's library writes the workbook.
    QVERIFY(library.remove());
    error.clear();
    QVERIFY2(XlsxFile::Build(QStringLiteral("Registro"), columns, rows, workbook, error), qPrintable(error));
    QFile written(env.path("x.xlsx"));
    QVERIFY(written.open(QIODevice::WriteOnly) && written.write(workbook) == workbook.size());
    written.close();
    const Sheet sheet = ReadSheet(Part(written.fileName(), QStringLiteral("xl/worksheets/sheet1.xml")));
    QCOMPARE(Trimmed(sheet.cells), Grid({{"Condomino"}, {"Rossi Mario"}}));
}

QTEST_GUILESS_MAIN(TestXlsxFile)
#include "tst_xlsx_file.moc"
