// The record form and list report as object lists: pages, positions in
// millimetres, texts, fonts and page breaks.
#include "output/ListReport.h"
#include "output/RecordFormReport.h"
#include "output/ReportPainter.h"
#include "storage/TScheda.h"

#include <QFontMetricsF>
#include <QtTest>

namespace {

const QColor kLightSteelBlue(0xB0, 0xC4, 0xDE);
const QColor kGold(0xFF, 0xD7, 0x00);
const QColor kSlateGray(0x70, 0x80, 0x90);
// Scales units of 1/96 inch to millimetres, about 3.3925 mm a line. The page counts below rest on
// it: 182 mm under the title hold 53.65 lines, so 53, and a full 190 mm hold 56.006, so 56. A very
// small increase would already drop a line from the later pages.
const qreal kLine = 12.822 * 25.4 / 96; // one line of the list block, mm
// About 2.646 mm. It counts once, after the last line of the list, and pushes the footer down by
// that much.
const qreal kBandExtra = 10 * 25.4 / 96;

// Absolute tolerance in millimetres, since positions come from sums and unit conversions whose
// last bits may differ from the literals expected here.
bool Near(qreal a, qreal b) { return qAbs(a - b) < 1e-6; }
bool Near(const QRectF &a, const QRectF &b)
{
    return Near(a.x(), b.x()) && Near(a.y(), b.y()) && Near(a.width(), b.width()) && Near(a.height(), b.height());
}
// A macro rather than a function, so that a failure is reported at the caller's line and leaves
// the calling test. It prints only the actual rectangle and evaluates that argument several times,
// so pass a plain value without side effects.
#define QVERIFY_RECT(actual, expected)                                                                           \
    QVERIFY2(Near(actual, expected), qPrintable(QStringLiteral("%1,%2 %3x%4").arg((actual).x()).arg((actual).y()) \
                                                    .arg((actual).width()).arg((actual).height())))

// Keeps the items in page order. listReport_pages depends on that when it checks that lines follow
// one another.
QList<ReportItem> Named(const QList<ReportItem> &page, const QString &name)
{
    QList<ReportItem> out;
    for (const ReportItem &item : page)
        if (item.name == name)
            out << item;
    return out;
}

// For names expected once on the page. A wrong count is logged here, and the comparisons in the
// calling test then work on whatever comes back.
ReportItem One(const QList<ReportItem> &page, const QString &name)
{
    const QList<ReportItem> found = Named(page, name);
    if (found.size() != 1)
        qWarning("%lld objects named %s", qlonglong(found.size()), qPrintable(name));
    // value(0) gives a default-constructed item when nothing was found, where indexing an empty
    // list would be out of range. With duplicates it gives the first.
    return found.value(0);
}

// Turns a sparse map of field to text into the full list Build takes, with one entry per editable
// field at the field's own index. Fields missing from the map become empty strings, so a test
// names just the boxes it cares about.
QStringList Boxes(const QMap<int, QString> &set)
{
    QStringList boxes;
    for (int i = 0; i < TScheda::EditableCount; ++i)
        boxes << set.value(i);
    return boxes;
}

// A list line shaped like the record list's: padded columns, trailing value.
QString ListLine(int i)
{
    // The number is padded to three digits and the name to 30 columns: 1 gives "CONDOMINO 001", 13
    // characters, then 17 blanks. The number also makes the lines of a test differ, so a swapped
    // or repeated line shows up when the printed texts are compared.
    const QString name = QStringLiteral("CONDOMINO %1").arg(i, 3, 10, QLatin1Char('0'));
    return (name + QString(30, QLatin1Char(' '))).left(30) + QStringLiteral("  C.F. ")
         + QStringLiteral("RSSMRA80A01H501U  Cel. 333 1234567     ") + QStringLiteral("  Rata: € 120,00");
}

} // namespace

// Works on the documents that the Build functions return: items are looked up by object name and
// their geometry, text and style compared, with nothing drawn. Only cutToWidth needs real font
// metrics.
class TestPrintLayout : public QObject
{
    Q_OBJECT
private slots:
    void recordForm_fixedObjects();
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row.
    // The column names there must match the variables in QFETCH, and the column types must match
    // too.
    void recordForm_rows_data();
    void recordForm_rows();
    void recordForm_values_data();
    void recordForm_values();
    void recordForm_footer_data();
    void recordForm_footer();

    void listReport_objects();
    void listReport_pages_data();
    void listReport_pages();
    void listReport_footerDate();

    void cutToWidth_data();
    void cutToWidth();
};

void TestPrintLayout::recordForm_fixedObjects()
{
    // All boxes are empty, so this also shows that every row is laid out when there is nothing to
    // print in it.
    const ReportDocument doc = RecordFormReport::Build(Boxes({}), QStringLiteral("piede"));
    QCOMPARE(doc.name, QStringLiteral("Scheda Condomino"));
    QCOMPARE(doc.pageLayout.pageSize().id(), QPageSize::A4);
    QCOMPARE(doc.pageLayout.orientation(), QPageLayout::Portrait);
    QCOMPARE(doc.pageLayout.margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));
    QCOMPARE(doc.pages.size(), 1);
    const QList<ReportItem> &page = doc.pages[0];
    // 4 fixed boxes and texts, one line, and 3 objects for each of 43 rows.
    QCOMPARE(page.size(), 5 + 3 * 43);

    const ReportItem bar = One(page, "shpTitolo");
    QCOMPARE(bar.kind, ReportItem::Box);
    QVERIFY_RECT(bar.rect, QRectF(1, 1, 188, 5.8));
    QCOMPARE(bar.fill, kLightSteelBlue);
    QCOMPARE(bar.outline, QColor(Qt::black));

    const ReportItem title = One(page, "titArcataSup");
    QCOMPARE(title.kind, ReportItem::Text);
    QVERIFY_RECT(title.rect, QRectF(2, 2, 185.8, 4.2));
    QCOMPARE(title.text, QStringLiteral("SCHEDA CONDOMINO"));
    QCOMPARE(title.font, (ReportFont{"Arial", 9, false, false}));
    // Alignment is a set of flags, so the horizontal bit is tested alone and a vertical flag
    // beside it does not matter.
    QVERIFY(title.alignment & Qt::AlignHCenter);

    const ReportItem line = One(page, "linSeparatore");
    QCOMPARE(line.kind, ReportItem::Line);
    QCOMPARE(line.rect.topLeft(), QPointF(42, 7));
    // The separator ends where the last row's frame does: row 43 starts at 7 + 5 * 42 = 217 and is
    // 4.6 high, which gives 221.6. Changing the number of rows or their spacing moves this end as
    // well.
    QCOMPARE(line.rect.bottomRight(), QPointF(42, 221.6));

    const ReportItem footerBar = One(page, "shpCalce");
    QVERIFY_RECT(footerBar.rect, QRectF(1, 223, 188, 5.8));
    QCOMPARE(footerBar.fill, kGold);
    QCOMPARE(footerBar.outline, QColor(Qt::black));

    const ReportItem footer = One(page, "txtCalce");
    QVERIFY_RECT(footer.rect, QRectF(2, 224, 185.8, 4.2));
    QCOMPARE(footer.text, QStringLiteral("piede"));
    QCOMPARE(footer.font, (ReportFont{"Arial", 8, false, false}));
    QVERIFY(footer.alignment & Qt::AlignHCenter);

    // Everything stays inside the 190 x 277 mm area within the margins.
    QCOMPARE(doc.ContentSize(), QSizeF(190, 277));
    // Shrinking by 1e-9 does two jobs. It absorbs rounding at the right and bottom edges, and it
    // gives the separator, whose width is zero, a tiny extent: QRectF::contains is false for a
    // rectangle of no width.
    for (const ReportItem &item : page)
        QVERIFY(QRectF(0, 0, 190, 277).contains(item.rect.normalized().adjusted(0, 0, -1e-9, -1e-9)));
}

void TestPrintLayout::recordForm_rows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("valueName");
    QTest::addColumn<int>("field"); // the box whose text shows in the row

    // The field is cast to int because the column is declared as int, and Qt Test checks the type
    // of each value against its column.
    QTest::newRow("first") << 1 << "Cognome e nome:" << "txtCondomino" << int(TScheda::Condomino);
    QTest::newRow("city") << 4 << "Città:" << "txtCitta" << int(TScheda::Citta);
    QTest::newRow("birthplace") << 8 << "Luogo di nascita:" << "txtLuogoNasc" << int(TScheda::LuogoNasc);
    QTest::newRow("percentage") << 18 << "Percentuale di possesso:" << "txtPerc" << int(TScheda::Perc);
    QTest::newRow("subunit") << 30 << "Subalterno:" << "txtSub" << int(TScheda::Sub);
    QTest::newRow("certificates") << 39 << "Certificazioni impianti:" << "txtCertificati" << int(TScheda::Certificati);
    QTest::newRow("people") << 41 << "Persone abitanti:" << "txtPersone" << int(TScheda::Persone);
    // The energy class comes before the notes, unlike the field order.
    QTest::newRow("energy") << 42 << "Classe energetica:" << "txtEnergetica" << int(TScheda::Energetica);
    QTest::newRow("last") << 43 << "Note:" << "txtNote" << int(TScheda::Note);
}

void TestPrintLayout::recordForm_rows()
{
    QFETCH(int, row);
    QFETCH(QString, label);
    QFETCH(QString, valueName);
    QFETCH(int, field);

    // A single box is filled, so the marker text can only come from the field under test. This is
    // what gives the count at the end its meaning.
    const ReportDocument doc = RecordFormReport::Build(Boxes({{field, QStringLiteral("VALORE")}}), QString());
    const QList<ReportItem> &page = doc.pages[0];
    // Rows are 5 mm apart and 4.6 mm high, leaving 0.4 mm between frames. Row 4 starts at 22, row
    // 43 at 217.
    const qreal y = 7 + 5 * (row - 1);
    // Object names carry the row with two digits, so row 4 is looked up as "shpRigo04".
    const QString suffix = QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));

    const ReportItem frame = One(page, "shpRigo" + suffix);
    QCOMPARE(frame.kind, ReportItem::Box);
    QVERIFY_RECT(frame.rect, QRectF(1, y, 188, 4.6));
    // An invalid colour stands for no fill at all, which is different from a white one.
    QVERIFY(!frame.fill.isValid());
    QCOMPARE(frame.outline, QColor(Qt::black));

    const ReportItem labelItem = One(page, "lblRigo" + suffix);
    QVERIFY_RECT(labelItem.rect, QRectF(2, y + 0.5, 37.8, 3.5));
    QCOMPARE(labelItem.text, label);
    QCOMPARE(labelItem.font, (ReportFont{"Arial", 7, false, false}));
    QVERIFY(labelItem.alignment & Qt::AlignLeft);

    const ReportItem value = One(page, valueName);
    QVERIFY_RECT(value.rect, QRectF(44, y + 0.5, 144, 3.5));
    // Only the start is compared, because the city and birthplace rows add blanks and the province
    // after the value, even when the province is empty.
    QVERIFY(value.text.startsWith(QStringLiteral("VALORE")));
    QCOMPARE(value.font, (ReportFont{"Arial", 7, false, false}));
    QVERIFY(value.alignment & Qt::AlignLeft);

    // The value is in no other row.
    int carrying = 0;
    for (const ReportItem &item : page)
        carrying += item.text.contains(QStringLiteral("VALORE"));
    QCOMPARE(carrying, 1);
}

void TestPrintLayout::recordForm_values_data()
{
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("valueName");
    QTest::addColumn<QString>("expected");

    const QStringList empty = Boxes({});
    // The separator is written even when both parts are empty: one blank for the city, two for the
    // birthplace. The blanks come from the joining, so trimming the parts does not remove them.
    QTest::newRow("empty city: one blank") << empty << "txtCitta" << " ";
    QTest::newRow("empty birthplace: two blanks") << empty << "txtLuogoNasc" << "  ";
    QTest::newRow("empty name") << empty << "txtCondomino" << "";
    QTest::newRow("city and province")
        << Boxes({{TScheda::Citta, "Roma"}, {TScheda::Prov, "RM"}}) << "txtCitta" << "Roma RM";
    QTest::newRow("birthplace and province")
        << Boxes({{TScheda::LuogoNasc, "Napoli"}, {TScheda::ProvNasc, "NA"}}) << "txtLuogoNasc" << "Napoli  NA";
    // Each part is trimmed by itself and then joined with one blank: "  Roma \t" and " RM " become
    // "Roma" and "RM", then "Roma RM". Trimming only the joined text would leave the inner blanks
    // and the tab.
    QTest::newRow("parts trimmed before joining")
        << Boxes({{TScheda::Citta, "  Roma \t"}, {TScheda::Prov, " RM "}}) << "txtCitta" << "Roma RM";
    QTest::newRow("province alone")
        << Boxes({{TScheda::ProvNasc, "NA"}}) << "txtLuogoNasc" << "  NA";
    QTest::newRow("box trimmed") << Boxes({{TScheda::Condomino, "  ROSSI MARIO  "}}) << "txtCondomino"
                                 << "ROSSI MARIO";
    // Only codes up to 32 are blanks: a no-break space is part of the value.
    QTest::newRow("no-break space kept") << Boxes({{TScheda::Note, QString(QChar(0xA0)) + "x"}}) << "txtNote"
                                         << QString(QChar(0xA0)) + "x";
    // Square brackets and braces must come out as typed, with no replacement of what looks like a
    // placeholder.
    QTest::newRow("brackets literal") << Boxes({{TScheda::Note, "[DATE] [Condomino] {x}"}}) << "txtNote"
                                      << "[DATE] [Condomino] {x}";
    // Far wider than the 144 mm value box at 7 points. The document must still hold the whole
    // text, so building it may not shorten values.
    const QString longValue = QString(250, QLatin1Char('W'));
    QTest::newRow("long value whole in the memo") << Boxes({{TScheda::Certificati, longValue}}) << "txtCertificati"
                                                  << longValue;
    QTest::newRow("sub box") << Boxes({{TScheda::Sub, "12"}}) << "txtSub" << "12";
}

void TestPrintLayout::recordForm_values()
{
    QFETCH(QStringList, boxes);
    QFETCH(QString, valueName);
    QFETCH(QString, expected);
    const ReportDocument doc = RecordFormReport::Build(boxes, QString());
    QCOMPARE(One(doc.pages[0], valueName).text, expected);
    // Attachments and marker have no row: 43 rows from 45 boxes.
    QCOMPARE(RecordFormReport::RowValues(boxes).size(), 43);
}

void TestPrintLayout::recordForm_footer_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("datePart");
    QTest::addColumn<QString>("minutesSeconds");
    QTest::newRow("padded day and month") << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)) << "05/03/2024" << "07.09";
    QTest::newRow("two-digit day and month") << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58)) << "31/12/1999"
                                             << "59.58";
}

void TestPrintLayout::recordForm_footer()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, datePart);
    QFETCH(QString, minutesSeconds);
    const QString footer = RecordFormReport::Footer(when);
    const QString head = QStringLiteral("Stampa eseguita in data ") + datePart + QStringLiteral(" alle ore ");
    // Checked first because the time is whatever follows the head, and cutting at its length means
    // nothing if the head differs.
    QVERIFY2(footer.startsWith(head), qPrintable(footer));
    // The time is written in the workstation's own format; whatever its
    // separators, minutes and seconds follow each other and no time zone is added.
    const QString time = footer.mid(head.size());
    const QStringList ms = minutesSeconds.split('.');
    // Accepts any single non-digit between minutes and seconds: for 14:07:09 the pattern is
    // 07\D09, which fits "14:07:09", "14.07.09" and "2:07:09 PM". The hour is left unchecked, as
    // 12-hour formats write it differently.
    QVERIFY2(QRegularExpression(ms[0] + "\\D" + ms[1]).match(time).hasMatch(), qPrintable(time));
    // The second condition is needed because every string contains the empty string, so a date
    // without a zone abbreviation would otherwise fail here.
    QVERIFY2(!time.contains(when.timeZoneAbbreviation()) || when.timeZoneAbbreviation().isEmpty(), qPrintable(time));
    QVERIFY(!time.endsWith(' '));
}

void TestPrintLayout::listReport_objects()
{
    const ReportDocument doc =
        ListReport::Build(QStringLiteral("Condominio Aurora"), {ListLine(1)}, QStringLiteral("piede"));
    QCOMPARE(doc.name, QStringLiteral("Riepilogo dati"));
    QCOMPARE(doc.pageLayout.pageSize().id(), QPageSize::A4);
    QCOMPARE(doc.pageLayout.orientation(), QPageLayout::Landscape);
    QCOMPARE(doc.ContentSize(), QSizeF(277, 190));
    QCOMPARE(doc.pages.size(), 1);

    const ReportItem title = One(doc.pages[0], "txtTitolo");
    QVERIFY_RECT(title.rect, QRectF(2, 1, 273, 5));
    QCOMPARE(title.text, QStringLiteral("Condominio Aurora"));
    QCOMPARE(title.font, (ReportFont{"Verdana", 9, true, false}));
    QCOMPARE(title.fill, kSlateGray);
    QCOMPARE(title.textColor, QColor(Qt::white));
    QVERIFY(title.alignment & Qt::AlignHCenter);

    const ReportItem line = One(doc.pages[0], "txtRiepilogo");
    // The list block starts at 8 mm, below the title, which ends at 6. The line is as high as one
    // unit of the block, so consecutive lines touch.
    QVERIFY_RECT(line.rect, QRectF(3, 8, 273, kLine));
    QCOMPARE(line.text, ListLine(1));
    QCOMPARE(line.font, (ReportFont{"Courier New", 8, false, true}));
    QCOMPARE(line.textColor, QColor(Qt::black));
    QVERIFY(!line.fill.isValid());

    // Footer band right under the master data band (lines + 10 units).
    const ReportItem footer = One(doc.pages[0], "txtPagina");
    QVERIFY_RECT(footer.rect, QRectF(3, 8 + kLine + kBandExtra + 2, 272, 5));
    QCOMPARE(footer.text, QStringLiteral("piede"));
    QCOMPARE(footer.font, (ReportFont{"Verdana", 8, true, false}));
    QCOMPARE(footer.fill, kSlateGray);
    QCOMPARE(footer.textColor, QColor(Qt::white));
}

void TestPrintLayout::listReport_pages_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QList<int>>("linesPerPage");
    QTest::addColumn<int>("footerPage");
    // Declared as double, so whole numbers in the rows below need a decimal point, as in 2.0. A
    // plain 2 would be an int and not match the column.
    QTest::addColumn<double>("footerTop"); // top of the footer memo on its page, mm

    // 190 mm of page: the first holds 53 lines under the 8 mm title, the
    // others 56.
    QTest::newRow("empty list") << 0 << QList<int>{0} << 0 << 8 + kBandExtra + 2;
    QTest::newRow("one line") << 1 << QList<int>{1} << 0 << 8 + kLine + kBandExtra + 2;
    // The last count that leaves room: 50 lines end at about 177.6 mm, the footer memo starts at
    // 182.3 and ends at 187.3, within the 190 mm.
    QTest::newRow("footer still fits") << 50 << QList<int>{50} << 0 << 8 + 50 * kLine + kBandExtra + 2;
    // One more line would put the bottom of the footer memo at about 190.7 mm, past the page. It
    // moves to a page without lines, 2 mm from the top, and neither the title height nor the extra
    // space after the list is added there.
    QTest::newRow("footer pushed to next page") << 51 << QList<int>{51, 0} << 1 << 2.0;
    QTest::newRow("first page full") << 53 << QList<int>{53, 0} << 1 << 2.0;
    // The line that does not fit takes the top of the second page, which has no title, and the
    // footer follows it there.
    QTest::newRow("one line over") << 54 << QList<int>{53, 1} << 1 << kLine + kBandExtra + 2;
    // 53 + 56 + 21 = 130: the first page is shorter by the title, the middle one is full, and the
    // footer follows the 21 lines left over.
    QTest::newRow("three pages") << 130 << QList<int>{53, 56, 21} << 2 << 21 * kLine + kBandExtra + 2;
}

void TestPrintLayout::listReport_pages()
{
    QFETCH(int, lineCount);
    QFETCH(QList<int>, linesPerPage);
    QFETCH(int, footerPage);
    QFETCH(double, footerTop);

    QStringList lines;
    for (int i = 0; i < lineCount; ++i)
        lines << ListLine(i);
    const ReportDocument doc = ListReport::Build(QStringLiteral("Titolo"), lines, QStringLiteral("piede"));
    // Must come before the loop, which indexes linesPerPage by page. A failed comparison ends the
    // test here, so the index stays in range.
    QCOMPARE(doc.pages.size(), linesPerPage.size());

    QStringList printed;
    int titles = 0, footers = 0;
    for (int p = 0; p < doc.pages.size(); ++p) {
        const QList<ReportItem> page = doc.pages[p];
        const QList<ReportItem> lineItems = Named(page, "txtRiepilogo");
        QCOMPARE(lineItems.size(), linesPerPage[p]);
        // Lines follow each other without gaps from the top of the block.
        qreal y = p == 0 ? 8 : 0;
        for (const ReportItem &item : lineItems) {
            QVERIFY_RECT(item.rect, QRectF(3, y, 273, kLine));
            QVERIFY(item.rect.bottom() <= 190 + 1e-9);
            y += kLine;
            printed << item.text;
        }
        const QList<ReportItem> t = Named(page, "txtTitolo");
        QCOMPARE(t.size(), p == 0 ? 1 : 0);
        titles += t.size();
        const QList<ReportItem> f = Named(page, "txtPagina");
        footers += f.size();
        // Position is checked on the expected page only. A footer on another page is caught by the
        // total after the loop, which must be one.
        if (p == footerPage) {
            QCOMPARE(f.size(), 1);
            QVERIFY2(Near(f[0].rect.y(), footerTop), qPrintable(QString::number(f[0].rect.y())));
            QVERIFY(f[0].rect.bottom() <= 190 + 1e-9);
        }
    }
    QCOMPARE(titles, 1);
    QCOMPARE(footers, 1);
    // Every line once, in list order, blanks included.
    QCOMPARE(printed, lines);
}

void TestPrintLayout::listReport_footerDate()
{
    QCOMPARE(ListReport::Footer(QDate(2024, 3, 5)), QStringLiteral("Stampa eseguita in data 05/03/2024"));
    QCOMPARE(ListReport::Footer(QDate(2025, 11, 30)), QStringLiteral("Stampa eseguita in data 30/11/2025"));
    QCOMPARE(ListReport::SearchTitle(), QStringLiteral("Riepilogo schede condomini"));
}

void TestPrintLayout::cutToWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("columns"); // width in characters of the fixed-pitch font
    QTest::addColumn<QString>("expected");
    QTest::newRow("fits") << "ABCDE" << 10 << "ABCDE";
    QTest::newRow("exact") << "ABCDEFGHIJ" << 10 << "ABCDEFGHIJ";
    QTest::newRow("cut") << "ABCDEFGHIJKLMN" << 10 << "ABCDEFGHIJ";
    // Blanks take up columns like letters: "AB" and eight blanks fill all ten, so "CD" goes and
    // the trailing blanks stay.
    QTest::newRow("blanks count") << "AB        CD" << 10 << "AB        ";
    QTest::newRow("no room") << "ABC" << 0 << "";
    QTest::newRow("empty") << "" << 5 << "";
}

void TestPrintLayout::cutToWidth()
{
    QFETCH(QString, text);
    QFETCH(int, columns);
    QFETCH(QString, expected);
    // The font is made by the painter's own function, so the widths measured here are those of the
    // report's list font.
    const QFont font = ReportPainter::MakeFont(ReportFont{"Courier New", 8, false, true});
    const QFontMetricsF metrics(font);
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('M'));
    // The expected cuts count characters, which works only if each is as wide as the M measured
    // above. If the system substitutes a proportional font, the test stops here instead of failing
    // with a puzzling cut.
    QVERIFY(QFontInfo(font).fixedPitch());
    // Half a character of slack: the cut happens at whole characters.
    QCOMPARE(ReportPainter::CutToWidth(text, metrics, advance * (columns + 0.5)), expected);
}

// Fonts and their metrics need a GUI application object, which this macro creates. The guiless
// variant would not do for cutToWidth.
QTEST_MAIN(TestPrintLayout)
#include "tst_print_layout.moc"
