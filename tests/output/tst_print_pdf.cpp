// The reports drawn into PDF files and read back: words where the layout puts
// them, values cut instead of wrapped, pages of the list; and vellora-cli's
// "stampa" commands, which draw through the same code.
#include "common/TestSupport.h"
#include "output/tst_print_support.h"

#include "output/ListReport.h"
#include "output/RecordFormReport.h"
#include "output/ReportPainter.h"
#include "storage/TScheda.h"

#include <QFile>
#include <QtTest>

namespace {

// Page coordinates of a layout position: 10 mm margins.
double X(double mm) { return MmToPt(10 + mm); }
// Both axes take the same 10 mm margin, so layout positions can be compared with word boxes
// measured from the top-left of the paper: Y(7) is 17 mm, about 48.2 pt.
double Y(double mm) { return MmToPt(10 + mm); }
// Vertical band of record form row k (1-based).
double RowTop(int k) { return Y(7 + 5 * (k - 1)); }
// The band is 4.6 mm high in a row pitch of 5 mm. inBand goes by the vertical middle of a word, so
// the 0.4 mm between bands keeps a word from counting for two rows. Row 43 ends at 7 + 210 + 4.6 =
// 221.6 mm.
double RowBottom(int k) { return Y(7 + 5 * (k - 1) + 4.6); }

// False means that the file could not be opened; rendering itself reports nothing here. The local
// QFile closes when the function returns, so the PDF is complete on disk before ReadPdf hands it
// to pdftotext.
bool WritePdf(const ReportDocument &doc, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    ReportPainter::RenderPdf(doc, file);
    return true;
}

// Builds the full list of editable boxes in index order. A box missing from the map becomes an
// empty string, which keeps the later ones at their own index.
QStringList Boxes(const QMap<int, QString> &set)
{
    QStringList boxes;
    for (int i = 0; i < TScheda::EditableCount; ++i)
        boxes << set.value(i);
    return boxes;
}

// Appending a full width of blanks before cutting gives exactly that width for short and long
// texts alike: "Roma" at 25 gets 21 blanks, and a longer text loses its end.
QString Padded(const QString &text, int width) { return (text + QString(width, QLatin1Char(' '))).left(width); }

// A list line with the record list's column widths.
QString ListLine(const QString &name, const QString &cf, const QString &city)
{
    // With fixed widths, each column begins at the same character on all lines; "C.F." is at index
    // 32, after 30 characters of name and two blanks. listReport_threePages relies on this when it
    // compares the x positions of the column.
    return Padded(name, 30) + "  C.F. " + Padded(cf, 16) + "  Cel. " + Padded("", 15) + "  Città: " + Padded(city, 25)
         + "  Millesimi: " + Padded("", 10) + "  Rata: € 100";
}

struct CliResult {
    int exitCode = -1;
    QByteArray err;
};

// Arguments go to the process as a list, without a shell, so a path with blanks such as "Via Roma
// 12.vlr" stays one argument. Waiting is limited to two minutes.
CliResult Cli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VELLORA_CLI_PATH), args);
    p.waitForFinished(120000);
    // A crash becomes -1, so it can be mistaken neither for success (0) nor for the reported error
    // (2) that cli_errors expects.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError()};
}

} // namespace

class TestPrintPdf : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around each test function and each data row, so the rows of
    // cli_errors do not share a TestEnvironment.
    void init() { m_env = new TestEnvironment; }
    void cleanup() { delete m_env; }

    void recordForm_wordsInPlace();
    void recordForm_longValueCutNotWrapped();
    void listReport_threePages();
    void listReport_emptyList();

    void cli_stampaScheda();
    void cli_stampaElenco();
    void cli_errors_data();
    void cli_errors();

private:
    TestEnvironment *m_env = nullptr;
};

void TestPrintPdf::recordForm_wordsInPlace()
{
    const QStringList boxes = Boxes({{TScheda::Condomino, "ROSSI MARIO"},
                                     {TScheda::Citta, "Roma"},
                                     {TScheda::Prov, "RM"},
                                     {TScheda::LuogoNasc, "Napoli"},
                                     {TScheda::ProvNasc, "NA"},
                                     {TScheda::Scala, "[B]"},
                                     {TScheda::Note, "ultima"}});
    const QString pdf = m_env->path("scheda.pdf");
    // A fixed date and time make the footer predictable, down to the leading zeros of 05/03/2024.
    QVERIFY(WritePdf(RecordFormReport::Build(boxes, RecordFormReport::Footer(QDateTime(QDate(2024, 3, 5), QTime(9, 30)))),
                     pdf));
    const PdfText text = ReadPdf(pdf);
    QVERIFY(text.ok);
    QCOMPARE(text.pageCount(), 1);
    QCOMPARE(text.pageSizes[0].toSize(), QSize(595, 842)); // A4 portrait

    // Title centred in its bar.
    const QList<PdfWord> title = text.inBand(0, Y(1), Y(6.8));
    QCOMPARE(Joined(title), QStringLiteral("SCHEDA CONDOMINO"));
    const double middle = (title.first().xMin + title.last().xMax) / 2;
    // The bar starts at 2 mm and is 185.8 mm wide, so its centre is at 94.9 mm in the layout,
    // about 297.4 pt on the paper. The middle of the title is taken from the outer edges of its
    // first and last word.
    QVERIFY2(qAbs(middle - X(2 + 185.8 / 2)) < 2, qPrintable(QString::number(middle)));

    // Labels start at 2 mm, values at 44 mm, each in its own row.
    struct Expect { int row; QString label; QString value; };
    // Rows 4 and 8 join two boxes in one value, town and province, and row 43 is the last of the
    // form, so an error in the row pitch would add up to its largest there.
    const QList<Expect> rows = {{1, "Cognome e nome:", "ROSSI MARIO"},
                                {4, "Città:", "Roma RM"},
                                {8, "Luogo di nascita:", "Napoli NA"},
                                {15, "Scala:", "[B]"},
                                {43, "Note:", "ultima"}};
    for (const Expect &e : rows) {
        QList<PdfWord> label, value;
        // The cut at 42 mm lies just before the value column at 44 mm, so a word that starts left
        // of it counts as label even if it ends further right.
        for (const PdfWord &w : text.inBand(0, RowTop(e.row), RowBottom(e.row)))
            (w.xMin < X(42) ? label : value) << w;
        // These comparisons come before first() is called below: the expected texts are not empty,
        // so an empty list ends the test here instead of being indexed.
        QCOMPARE(Joined(label), e.label);
        QCOMPARE(Joined(value), e.value);
        QVERIFY(qAbs(label.first().xMin - X(2)) < 1.5);
        QVERIFY(qAbs(value.first().xMin - X(44)) < 1.5);
    }
    // Two blanks between birthplace and province, one between city and province.
    const auto gap = [&](int row) {
        // The last two words of the row are the place and its province, as the words of a line are
        // sorted from left to right; the gap is the space between their boxes.
        const QList<PdfWord> v = text.inBand(0, RowTop(row), RowBottom(row));
        return v[v.size() - 1].xMin - v[v.size() - 2].xMax;
    };
    // Two blanks should measure about twice one blank; asking for 1.6 times leaves some play in
    // the word boxes.
    QVERIFY2(gap(8) > 1.6 * gap(4), qPrintable(QStringLiteral("%1 vs %2").arg(gap(8)).arg(gap(4))));

    // The footer in the gold bar.
    QCOMPARE(Joined(text.inBand(0, Y(223), Y(228.8))).left(44),
             QStringLiteral("Stampa eseguita in data 05/03/2024 alle ore "));
    // Nothing else on the page: 43 labels + the filled values + title + footer.
    QCOMPARE(text.inBand(0, Y(6.8), Y(221.6)).size(), text.onPage(0).size() - 2
                                                          - text.inBand(0, Y(223), Y(228.8)).size());
}

void TestPrintPdf::recordForm_longValueCutNotWrapped()
{
    QStringList words;
    // Numbered words make every part of the value distinct, so the prefix check below would notice
    // a word skipped or moved.
    for (int i = 1; i <= 40; ++i)
        words << QStringLiteral("parola%1").arg(i, 2, 10, QLatin1Char('0'));
    const QString value = words.join(' '); // 359 characters, far wider than 144 mm at 7 pt
    const QString pdf = m_env->path("lunga.pdf");
    QVERIFY(WritePdf(RecordFormReport::Build(Boxes({{TScheda::Comproprietari, value}, {TScheda::Rata, "120"}}), "x"),
                     pdf));
    const PdfText text = ReadPdf(pdf);
    QVERIFY(text.ok);

    // Row 19 holds a start of the value, on one line, inside the memo.
    QList<PdfWord> shown;
    for (const PdfWord &w : text.inBand(0, RowTop(19), RowBottom(19)))
        if (w.xMin > X(42))
            shown << w;
    // More than five words shows that the row was not simply left blank, and fewer than forty that
    // the value really was cut.
    QVERIFY(shown.size() > 5);
    QVERIFY(shown.size() < 40);
    // A prefix test also accepts a last word cut in the middle, such as "parola1" out of
    // "parola12".
    QVERIFY2(value.startsWith(Joined(shown)), qPrintable(Joined(shown)));
    for (const PdfWord &w : shown) {
        // The memo starts at 44 mm and is 144 mm wide, so no word may pass 188 mm; the equal tops
        // checked next show that the words share one line.
        QVERIFY(w.xMax <= X(44 + 144) + 0.5);
        QVERIFY(qAbs(w.yMin - shown.first().yMin) < 0.5);
    }
    // The next row is untouched: its label and its own value only.
    QCOMPARE(Joined(text.inBand(0, RowTop(20), RowBottom(20))), QStringLiteral("Rata condominiale: 120"));
}

void TestPrintPdf::listReport_threePages()
{
    QStringList lines;
    // Names grow by zero to six X, as in "N013XXXXXX", and short and long towns alternate, so
    // columns that depended on the text before them would drift apart.
    for (int i = 0; i < 130; ++i)
        lines << ListLine(QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0')) + QString(i % 7, QLatin1Char('X')),
                          "RSSMRA80A01H501U", i % 2 ? "Roma" : "Sant'Angelo dei Lombardi");
    const QString pdf = m_env->path("elenco.pdf");
    QVERIFY(WritePdf(ListReport::Build("Condominio Aurora", lines, ListReport::Footer(QDate(2024, 3, 5))), pdf));
    const PdfText text = ReadPdf(pdf);
    QVERIFY(text.ok);
    QCOMPARE(text.pageCount(), 3);
    for (const QSizeF &size : text.pageSizes)
        QCOMPARE(size.toSize(), QSize(842, 595)); // A4 landscape

    // Title on the first page only, the footer once on the last.
    QCOMPARE(text.named("Aurora").size(), 1);
    QCOMPARE(text.named("Aurora")[0].page, 0);
    QCOMPARE(text.named("eseguita").size(), 1);
    QCOMPARE(text.named("eseguita")[0].page, 2);
    // Using the word's own top and bottom as the band collects the whole footer line wherever the
    // list ends.
    QCOMPARE(Joined(text.inBand(2, text.named("eseguita")[0].yMin, text.named("eseguita")[0].yMax)),
             QStringLiteral("Stampa eseguita in data 05/03/2024"));

    // Lines in list order, page after page; columns line up on every line.
    QList<PdfWord> names, cf;
    for (const PdfWord &w : text.words) {
        // The digit after the N picks out the generated names; no other word of a line has that
        // form.
        if (w.text.startsWith('N') && w.text.size() >= 4 && w.text[1].isDigit())
            names << w;
        if (w.text == QLatin1String("C.F."))
            cf << w;
    }
    // The counts must match before the loop, which uses one index for names, cf and lines. It can
    // do so because ReadPdf sorts words by page and then from top to bottom.
    QCOMPARE(names.size(), 130);
    QCOMPARE(cf.size(), 130);
    QCOMPARE(text.onPage(0).size() > 0, true);
    int perPage[3] = {0, 0, 0};
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(names[i].text, lines[i].left(30).trimmed());
        ++perPage[names[i].page];
        QVERIFY(qAbs(names[i].xMin - X(3)) < 1.5);
        QVERIFY2(qAbs(cf[i].xMin - cf[0].xMin) < 0.3, qPrintable(QString::number(cf[i].xMin - cf[0].xMin)));
        // The pitch is 12.822 units of 1/96 inch, about 3.39 mm or 9.62 pt. The first line of a
        // page is left out because its position starts again from the top.
        if (i > 0 && names[i].page == names[i - 1].page)
            QVERIFY(qAbs(names[i].yMin - names[i - 1].yMin - MmToPt(12.822 * 25.4 / 96)) < 0.3);
    }
    // 53 + 56 + 21 makes the 130 lines. The 8 mm taken by the title cost the first page three
    // lines of 3.39 mm against a full page.
    QCOMPARE(perPage[0], 53);
    QCOMPARE(perPage[1], 56);
    QCOMPARE(perPage[2], 21);
    // The block starts under the title on page 1, at the top of the others.
    QVERIFY(names[0].yMin > Y(8) - 0.5 && names[0].yMin < Y(8 + 3.4));
    QVERIFY(names[53].yMin > Y(0) - 0.5 && names[53].yMin < Y(3.4));
}

void TestPrintPdf::listReport_emptyList()
{
    const QString pdf = m_env->path("vuoto.pdf");
    // A list without lines still gives a page, with title and footer, not an empty document.
    QVERIFY(WritePdf(ListReport::Build("Riepilogo schede condomini", {}, ListReport::Footer(QDate(2024, 1, 2))), pdf));
    const PdfText text = ReadPdf(pdf);
    QVERIFY(text.ok);
    QCOMPARE(text.pageCount(), 1);
    QCOMPARE(Joined(text.onPage(0)),
             QStringLiteral("Riepilogo schede condomini Stampa eseguita in data 02/01/2024"));
    // Footer band right under the empty block: 8 mm title + 10 units.
    const PdfWord stampa = text.named("Stampa").value(0);
    // Ten units of 1/96 inch are 2.65 mm, so the footer band runs from about 12.65 to 17.65 mm in
    // the layout. If the word were absent, value(0) would return a zero box and this check would
    // fail.
    QVERIFY(stampa.yMin > Y(8 + 10 * 25.4 / 96 + 2) - 0.5 && stampa.yMax < Y(8 + 10 * 25.4 / 96 + 7) + 0.5);
}

void TestPrintPdf::cli_stampaScheda()
{
    const QString archive = m_env->path("Aurora.vlr");
    WriteArchive(archive, {MakeScheda({{"Condomino", "BIANCHI ANNA"}}),
                           MakeScheda({{"Condomino", "ROSSI MARIO"}, {"Citta", "Roma"}, {"Prov", "RM"},
                                       {"LuogoNasc", "Napoli"}, {"ProvNasc", "NA"}, {"Note", "[nota]"},
                                       {"File01", "allegato.pdf"}})});
    const QString pdf = m_env->path("scheda.pdf");
    // Record numbers on the command line start at 1, so "2" selects ROSSI MARIO, the second record
    // written; BIANCHI must then be absent from the page.
    const CliResult r = Cli({"stampa", "scheda", archive, "2", pdf});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const PdfText text = ReadPdf(pdf);
    QVERIFY(text.ok);
    QCOMPARE(text.pageCount(), 1);
    QCOMPARE(Joined(text.inBand(0, RowTop(1), RowBottom(1))), QStringLiteral("Cognome e nome: ROSSI MARIO"));
    QCOMPARE(Joined(text.inBand(0, RowTop(4), RowBottom(4))), QStringLiteral("Città: Roma RM"));
    QCOMPARE(Joined(text.inBand(0, RowTop(43), RowBottom(43))), QStringLiteral("Note: [nota]"));
    QVERIFY(text.named("BIANCHI").isEmpty());
    QVERIFY(text.named("allegato.pdf").isEmpty()); // attachments are not printed
    const QString footer = Joined(text.inBand(0, Y(223), Y(228.8)));
    // The moment of printing is not known here, so the check covers the date and the words before
    // the time, not the time itself.
    QVERIFY2(StartsWithPrintedFooter(footer, QStringLiteral(" alle ore ")), qPrintable(footer));
}

void TestPrintPdf::cli_stampaElenco()
{
    const QString archive = m_env->path("Via Roma 12.vlr");
    // The records are stored in a different order from the one expected on paper, and one is
    // marked not visible, so both the sorting and the filter show in the result.
    WriteArchive(archive, {MakeScheda({{"Condomino", "verdi luca"}, {"CodFisc", "VRDLCU"}}),
                           MakeScheda({{"Condomino", "NASCOSTO"}, {"Visibile", "NO"}}),
                           MakeScheda({{"Condomino", "BIANCHI ANNA"}, {"Citta", "Roma"}}),
                           MakeScheda({{"Condomino", "ROSSI MARIO"}})});
    const QString pdf = m_env->path("elenco.pdf");
    CliResult r = Cli({"stampa", "elenco", archive, pdf});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    PdfText text = ReadPdf(pdf);
    QVERIFY(text.ok);
    QCOMPARE(text.pageCount(), 1);
    // Title: the condominium name; visible records in list order (a..z folded).
    QCOMPARE(Joined(text.inBand(0, Y(1), Y(6))), QStringLiteral("Via Roma 12"));
    QList<PdfWord> first;
    // The left edge of the block selects the first word of each line; "ANNA" starts further right
    // and is not collected.
    for (const PdfWord &w : text.words)
        if (qAbs(w.xMin - X(3)) < 1.5 && w.yMin > Y(8) - 0.5 && w.yMax < Y(30))
            first << w;
    QCOMPARE(Joined(first), QStringLiteral("BIANCHI ROSSI verdi"));
    QVERIFY(text.named("NASCOSTO").isEmpty());
    QVERIFY(!text.named("VRDLCU").isEmpty());

    // An optional fifth argument replaces the archive's name as title, with the blanks around it
    // removed. The output path is the same as before, so an existing PDF has to be replaced.
    r = Cli({"stampa", "elenco", archive, pdf, "  Titolo scelto "});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    text = ReadPdf(pdf);
    QCOMPARE(Joined(text.inBand(0, Y(1), Y(6))), QStringLiteral("Titolo scelto"));
}

void TestPrintPdf::cli_errors_data()
{
    // Qt Test calls this function before init has made the environment for a row, so real paths
    // cannot be built here; cli_errors puts them in.
    QTest::addColumn<QStringList>("args"); // "@" stands for the archive, "#" for the output PDF
    QTest::newRow("record 0") << QStringList{"stampa", "scheda", "@", "0", "#"};
    // The archive holds two records, so 0 and 3 are the nearest numbers outside the valid range on
    // either side.
    QTest::newRow("record beyond the count") << QStringList{"stampa", "scheda", "@", "3", "#"};
    QTest::newRow("not a number") << QStringList{"stampa", "scheda", "@", "due", "#"};
    QTest::newRow("missing archive") << QStringList{"stampa", "scheda", "missing", "1", "#"};
    QTest::newRow("list of a missing archive") << QStringList{"stampa", "elenco", "missing", "#"};
    QTest::newRow("too few arguments") << QStringList{"stampa", "scheda", "@", "1"};
    QTest::newRow("unknown report") << QStringList{"stampa", "busta", "@", "#"};
    // The path leads into a folder that the test does not create, so the output file cannot be
    // opened.
    QTest::newRow("unwritable output") << QStringList{"stampa", "elenco", "@", "nodir/x.pdf"};
}

void TestPrintPdf::cli_errors()
{
    QFETCH(QStringList, args);
    const QString archive = m_env->path("Aurora.vlr");
    WriteArchive(archive, {MakeScheda({{"Condomino", "A"}}), MakeScheda({{"Condomino", "B"}})});
    const QString pdf = m_env->path("out.pdf");
    // QFETCH makes a local copy of the row's list, so the placeholders can be replaced in place
    // through the reference.
    for (QString &a : args) {
        if (a == "@")
            a = archive;
        else if (a == "#")
            a = pdf;
        else if (a == "missing" || a.startsWith("nodir"))
            a = m_env->path(a);
    }
    const CliResult r = Cli(args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY(!r.err.isEmpty());
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(!QFile::exists(m_env->path("missing"))); // a reading command never creates an archive
    // An archive is as long as its records together, with nothing added, so two records of
    // TScheda::Size bytes show that the failed command neither appended nor truncated anything.
    QCOMPARE(ReadAll(archive).size(), 2 * TScheda::Size);
}

QTEST_MAIN(TestPrintPdf)
#include "tst_print_pdf.moc"
