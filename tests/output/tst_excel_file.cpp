// The spreadsheet export file, byte for byte, and the grids it is made from.
#include "common/FullDisk.h"
#include "common/Fixtures.h"
#include "widgets/MessageBox.h"
#include "output/ExcelFile.h"
#include "output/ExportTables.h"
#include "output/ui/TExcelExport.h"
#include "storage/SplitScan.h"

#include <QCollator>
#include <QtTest>
#include <numeric>
#include <atomic>
#include <cstring>
#include <stdexcept>

namespace {
const QByteArray kHead =
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
    "xmlns=\"http://www.w3.org/TR/REC-html40\"><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
    "charset=windows-1252\"><!--[if gte mso 9]><xml><x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>"
    "<x:Name>Prova</x:Name><x:WorksheetOptions><x:Selected/><x:Panes><x:Pane><x:Number>1</x:Number>"
    "<x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes><x:ProtectContents>False</x:ProtectContents>"
    "<x:ProtectObjects>False</x:ProtectObjects><x:ProtectScenarios>False</x:ProtectScenarios>"
    "</x:WorksheetOptions></x:ExcelWorksheet></x:ExcelWorksheets></x:ExcelWorkbook></xml><![endif]-->"
    "</head><body><table x:str><tr>";
const QByteArray kTail = "</table></body></html>";

QByteArray Cell(const QByteArray &text) { return "<td style=\"text-align: left;\">" + text + "</td>"; }

// An archive large enough for a scan in two parts (SplitScan), where the
// first part would end at record count / 2. Owners repeat and do not follow the
// file order; cells run from empty to full, with accented letters and the
// euro sign; every ninth record is hidden, and so are the two records where
// the halves meet. The tax code is the record's number. 'visible' tells which
// records the export must show.
QList<TScheda> LargeArchive(const QString &path, int count, QList<bool> &visible)
{
    const QStringList owners = {QString::fromUtf8("Èrcole Bianchi"), QStringLiteral("D'Angelo Anna"),
                                QStringLiteral("de Luca Pia"),       QString::fromUtf8("Nicolò Verdi"),
                                QStringLiteral("ZETA ZENO"),         QStringLiteral("abate Ugo"),
                                QString::fromUtf8("Àlfieri Rita"),   QStringLiteral("esposito lia")};
    const QString accented = QString::fromUtf8("àèéìòù€");
    const int middle = count / 2;
    QList<TScheda> schede;
    visible.clear();
    for (int n = 1; n <= count; ++n) {
        const bool hidden = n % 9 == 0 || n == middle || n == middle + 1;
        const QString letter = accented.mid(n % accented.size(), 1);
        schede.append(MakeScheda(
            {{"Condomino", owners[(count - n) % owners.size()] + (n % 5 ? QString() : QStringLiteral(" jr"))},
             {"CodFisc", QString::number(n)},
             {"Citta", QString::fromUtf8("Città %1").arg(n % 13)},
             {"Prov", n % 3 ? QStringLiteral("MI") : QString()},
             {"Email", QString(n % 121, QLatin1Char('e'))},
             {"Comproprietari", letter.repeated((n * 37) % 251)},
             {"Note", QString((n * 13) % 251, QLatin1Char('n'))},
             {"Sub", n % 4 ? QStringLiteral("  %1  ").arg(n % 100) : QString()},
             // Only "NO" hides a record; lower case does not.
             {"Visibile", hidden ? QStringLiteral("NO") : QStringList{"OK", "no", ""}[n % 3]}}));
        visible.append(!hidden);
    }
    WriteArchive(path, schede);
    return schede;
}
} // namespace

class TestExcelFile : public QObject
{
    Q_OBJECT
private slots:
    void goldenSmallFile();
    void cellText_data();
    void cellText();
    void columnTablesAsGiven_data();
    void columnTablesAsGiven();
    void registryRowsAndOrder();
    void ownersTableJoinsTownAndProvince();
    void emptyOrAllHiddenGivesHeaderOnly();
    void failureWhileReadingKeepsRowsUnsorted();
    void exportOnFullDiskKeepsPreviousFile();
    void sortByOwnerUsesItalianCollation_data();
    void sortByOwnerUsesItalianCollation();
    void sortByOwnerAsQtsCollator();
    void readSortsLikeTheStringSort_data();
    void readSortsLikeTheStringSort();
    void gridFileEqualsStringFile_data();
    void gridFileEqualsStringFile();
    void largeArchiveGivesOneReadersRows_data();
    void largeArchiveGivesOneReadersRows();
    void readFailureInEitherHalfKeepsOneReadersRows_data();
    void readFailureInEitherHalfKeepsOneReadersRows();
    void sinkFailingLateStopsTheFile_data();
    void sinkFailingLateStopsTheFile();
    void largeExportOnFullDiskKeepsPreviousFile_data();
    void largeExportOnFullDiskKeepsPreviousFile();
};

void TestExcelFile::goldenSmallFile()
{
    const QList<ExcelFile::Column> columns = {{QString::fromUtf8("Città"), 250, 2}, {"CAP", 200, 1}};
    const QList<QStringList> rows = {{"1", " 00100 ", QString::fromUtf8("Roma & <Lazio>")}, {"2", "   ", ""}};
    const QByteArray expected = kHead +
        "<td style=\"text-align: left; font-weight: bold;\" width=250>Citt\xE0</td>"
        "<td style=\"text-align: left; font-weight: bold;\" width=200>CAP</td></tr>"
        "<tr>" + Cell("Roma &amp; &lt;Lazio&gt;") + Cell("00100") + "</tr>"
        "<tr>" + Cell("") + Cell("") + "</tr>" + kTail;
    const QByteArray got = ExcelFile::Build("Prova", columns, rows);
    QCOMPARE(got, expected);
    QVERIFY(!got.contains('\r') && !got.contains('\n'));
}

void TestExcelFile::cellText_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("inner blanks kept") << "  Via  Roma  " << QByteArray("Via  Roma");
    QTest::newRow("tab trimmed") << "\tx\t" << QByteArray("x");
    QTest::newRow("euro") << QString::fromUtf8("€ 5") << QByteArray("\x80 5");
    QTest::newRow("a grave") << QString::fromUtf8("à") << QByteArray("\xE0");
    QTest::newRow("unmappable") << QString::fromUtf8("Łódź") << QByteArray("?\xF3" "d?");
    QTest::newRow("entities") << "a&b<c>d\"e" << QByteArray("a&amp;b&lt;c&gt;d\"e");
    QTest::newRow("already escaped stays literal") << "&amp;" << QByteArray("&amp;amp;");
}

void TestExcelFile::cellText()
{
    QFETCH(QString, cell);
    QFETCH(QByteArray, bytes);
    const QByteArray file = ExcelFile::Build("Prova", {{"X", 1, 0}}, {{cell}});
    const QByteArray header = "<td style=\"text-align: left; font-weight: bold;\" width=1>X</td></tr>";
    QCOMPARE(file, kHead + header + "<tr>" + Cell(bytes) + "</tr>" + kTail);
}

// Every column of the two windows' tables against the tables copied by hand:
// header, widths, whether it can be edited, the field that fills it, and the
// label and width of its header cell in the exported file. A record with a
// different text in every field shows which field fills each column.
void TestExcelFile::columnTablesAsGiven_data()
{
    QTest::addColumn<bool>("owners");
    QTest::addColumn<int>("column");
    for (const bool owners : {false, true}) {
        const QList<ColumnAsGiven> &given = owners ? OwnersColumnsAsGiven() : RegistryColumnsAsGiven();
        for (int c = 1; c <= int(given.size()); ++c)
            QTest::addRow("%s %d %s", owners ? "owners" : "registry", c, given[c - 1].name) << owners << c;
    }
}

void TestExcelFile::columnTablesAsGiven()
{
    QFETCH(bool, owners);
    QFETCH(int, column);
    const ExportTables::Table &table = owners ? ExportTables::Anagrafica() : ExportTables::Registro();
    const ColumnAsGiven &given = (owners ? OwnersColumnsAsGiven() : RegistryColumnsAsGiven())[column - 1];
    QCOMPARE(table.fileName, owners ? QStringLiteral("Proprietari_e_Immobili.xls") : QStringLiteral("Vellora.xls"));
    QCOMPARE(table.worksheet, owners ? QStringLiteral("Proprietari e Immobili") : QStringLiteral("Vellora"));
    QCOMPARE(table.columns.size(), 26);
    QCOMPARE(table.columns[0].header, QStringLiteral("N."));
    QCOMPARE(table.columns[0].gridWidth, 60);
    QVERIFY(table.columns[0].readOnly);

    const ExportTables::GridColumn &col = table.columns[column];
    QCOMPARE(col.name, QString::fromUtf8(given.name));
    QCOMPARE(col.header, QString::fromUtf8(given.header));
    QCOMPARE(col.gridWidth, given.gridWidth);
    QCOMPARE(col.readOnly, given.readOnly);
    QCOMPARE(col.exportLabel, QString::fromUtf8(given.exportLabel));
    QCOMPARE(col.exportWidth, given.exportWidth);

    // The file's header cell, and the grid column that fills it.
    const QList<ExcelFile::Column> exported = ExportTables::ExportColumns(table);
    QCOMPARE(exported.size(), 25);
    QCOMPARE(exported[column - 1].label, QString::fromUtf8(given.exportLabel));
    QCOMPARE(exported[column - 1].width, given.exportWidth);
    QCOMPARE(exported[column - 1].gridColumn, column);

    // The field (or fields, joined by one space) that fill the column.
    TScheda all;
    for (int f = 0; f < TScheda::FieldCount; ++f)
        all.Set(f, QStringLiteral("v%1").arg(f));
    all.Set(TScheda::Visibile, QStringLiteral("OK"));
    QStringList texts;
    for (const QString &name : QString::fromUtf8(given.fields).split(QLatin1Char('+')))
        texts << QStringLiteral("v%1").arg(TScheda::IndexOf(name));
    const QStringList row = ExportTables::Row(table, all, 7);
    QCOMPARE(row.size(), 26);
    QCOMPARE(row[0], QStringLiteral("7"));
    QCOMPARE(row[column], texts.join(QLatin1Char(' ')));
}

void TestExcelFile::registryRowsAndOrder()
{
    TestEnvironment env;
    const QString path = env.path("R.vlr");
    WriteArchive(path, {MakeScheda({{"Condomino", "Verdi"}, {"CodFisc", "VRD"}}),
                        MakeScheda({{"Condomino", "Nascosto"}, {"Visibile", "NO"}}),
                        MakeScheda({{"Condomino", "bianchi"}, {"Visibile", "no"}}),
                        MakeScheda({{"Condomino", "Neri"}, {"Sub", "  7  "}})});
    QList<QStringList> rows;
    QVERIFY(ExportTables::Fill(ExportTables::Registro(), path, rows));
    QCOMPARE(rows.size(), 3);
    // Locale order ignoring case; the sequence number keeps file order.
    QCOMPARE(rows[0].mid(0, 2), (QStringList{"2", "bianchi"}));
    QCOMPARE(rows[1].mid(0, 2), (QStringList{"3", "Neri"}));
    QCOMPARE(rows[2].mid(0, 3), (QStringList{"1", "Verdi", "VRD"}));
    QCOMPARE(rows[1][23], QStringLiteral("7"));
    QCOMPARE(rows[0].size(), 26);
    const auto columns = ExportTables::ExportColumns(ExportTables::Registro());
    QCOMPARE(columns.size(), 25);
    QCOMPARE(columns.first().label, QStringLiteral("Cognome e nome proprietario"));
    QCOMPARE(columns.first().width, 280);
    QCOMPARE(columns.last().label, QStringLiteral("Categoria"));
    QCOMPARE(columns[13].label, QStringLiteral("Cointestatari"));
    QCOMPARE(columns[13].width, 400);
}

void TestExcelFile::ownersTableJoinsTownAndProvince()
{
    TestEnvironment env;
    const QString path = env.path("P.vlr");
    WriteArchive(path, {MakeScheda({{"Condomino", "A"}, {"Citta", "Napoli"}, {"Prov", "NA"}}),
                        MakeScheda({{"Condomino", "B"}, {"Citta", "Roma"}})});
    QList<QStringList> rows;
    QVERIFY(ExportTables::Fill(ExportTables::Anagrafica(), path, rows));
    QCOMPARE(rows[0][7], QStringLiteral("Napoli NA"));
    QCOMPARE(rows[1][7], QStringLiteral("Roma ")); // the grid keeps the space
    const auto columns = ExportTables::ExportColumns(ExportTables::Anagrafica());
    QCOMPARE(columns.first().label, QStringLiteral("Cognome e nome"));
    QCOMPARE(ExportTables::Anagrafica().columns[1].header, QStringLiteral("Condomino"));
    const QByteArray file = ExcelFile::Build("x", columns, rows);
    QVERIFY(file.contains(Cell("Roma"))); // ... and the export removes it
    QVERIFY(file.contains("width=280>Citt\xE0 di residenza</td>"));
}

void TestExcelFile::emptyOrAllHiddenGivesHeaderOnly()
{
    TestEnvironment env;
    const QString path = env.path("H.vlr");
    WriteArchive(path, {MakeScheda({{"Condomino", "X"}, {"Visibile", "NO"}})});
    QList<QStringList> rows;
    QVERIFY(ExportTables::Fill(ExportTables::Registro(), path, rows));
    QVERIFY(rows.isEmpty());
    const QByteArray file = ExcelFile::Build("Vellora", ExportTables::ExportColumns(ExportTables::Registro()), rows);
    QVERIFY(file.endsWith("</td></tr></table></body></html>"));
    QCOMPARE(file.count("<tr>"), 1);
    QCOMPARE(file.count("<td"), 25);
}

void TestExcelFile::failureWhileReadingKeepsRowsUnsorted()
{
    TestEnvironment env;
    // A folder where the archive should be: opening fails, nothing is listed.
    QDir(env.folder()).mkdir("Cartella.vlr");
    QList<QStringList> rows = {{"stale"}};
    QVERIFY(!ExportTables::Fill(ExportTables::Registro(), env.path("Cartella.vlr"), rows));
    QVERIFY(rows.isEmpty());

    // A read that fails in the middle of the archive: owners in reverse
    // order, one hidden record near the start, so sorting would show.
    const QString path = env.path("Guasto.vlr");
    ArchiveFailingPartWay failing(path, {2});
    QVERIFY(failing.active());
    QVERIFY(!ExportTables::Fill(ExportTables::Registro(), path, rows));
    QVERIFY(failing.fired());
    QVERIFY2(rows.size() > 1 && rows.size() < ArchiveFailingPartWay::Count - 1, qPrintable(QString::number(rows.size())));
    for (int r = 0; r < rows.size(); ++r) {
        QCOMPARE(rows[r][0], QString::number(r + 1)); // file order, unsorted
        QCOMPARE(rows[r][1], ArchiveFailingPartWay::Owner(r == 0 ? 1 : r + 2));
    }
}

void TestExcelFile::sortByOwnerUsesItalianCollation_data()
{
    QTest::addColumn<QStringList>("owners"); // in file order
    QTest::addColumn<QStringList>("sorted");
    const auto U = [](const char *s) { return QString::fromUtf8(s); };
    QTest::newRow("apostrophe, accented capital, lower-case particle")
        << QStringList{"Zeta", U("Èrcole"), "de Luca", "eco", "D'Angelo", "abate", "Esposito", "Dante"}
        << QStringList{"abate", "D'Angelo", "Dante", "de Luca", "eco", U("Èrcole"), "Esposito", "Zeta"};
    QTest::newRow("accents are secondary to the letters")
        << QStringList{U("Nicolò"), "Nicola", U("Àlfieri"), "Alfonsi", "Nicoletti"}
        << QStringList{U("Àlfieri"), "Alfonsi", "Nicola", "Nicoletti", U("Nicolò")};
}

void TestExcelFile::sortByOwnerUsesItalianCollation()
{
    QFETCH(QStringList, owners);
    QFETCH(QStringList, sorted);
    QList<QStringList> rows;
    for (int i = 0; i < owners.size(); ++i)
        rows.append({QString::number(i + 1), owners[i], QStringLiteral("x%1").arg(i + 1)});
    ExportTables::SortByOwner(rows, QLocale(QLocale::Italian, QLocale::Italy));
    QStringList got;
    for (const QStringList &row : rows) {
        got << row[1];
        // The whole row moves: its number and last cell still match its owner.
        const int n = owners.indexOf(row[1]) + 1;
        QCOMPARE(row[0], QString::number(n));
        QCOMPARE(row[2], QStringLiteral("x%1").arg(n));
    }
    QCOMPARE(got, sorted);
    // A plain comparison of code units gives another order: the case would
    // pass without the collator.
    QStringList plain = owners;
    plain.sort();
    QVERIFY(plain != sorted);
}

// The owners' order is the one Qt's own case-insensitive collator gives for
// the same locale, equal names in file order, whatever the names hold:
// accents, apostrophes and hyphens, digits, blanks, letters outside Italian,
// and names equal but for case or accents.
void TestExcelFile::sortByOwnerAsQtsCollator()
{
    const auto U = [](const char *s) { return QString::fromUtf8(s); };
    const QStringList base = {U("Nicolò"), "Nicola", "NICOLA", "nicola", U("Àlfieri"), "Alfonsi", "D'Angelo",
                              "d'angelo", "Dangelo", "De Angelis", "De-Angelis", "Deangelis", "Condominio 12",
                              "Condominio 2", "Condominio  2", "  spazi", "Zeta", U("Øster"), U("Straße"), "Strasse",
                              U("Æsop"), "Aesop", U("Ülker"), "Ulker", U("€uro s.r.l."), "Euro srl", "(Rossi)",
                              "Rossi & Figli", "ROSSI E FIGLI", "o'neill", "O'Neill", "Oneill", "1000 Lire",
                              U("Ćirić"), "Ciric", "Z", "", "a", "A", U("à"), U("á"), "ab", "Ab", U("àb")};
    QStringList owners;
    for (int round = 0; round < 3; ++round) // equal names several times, far apart in the file
        for (qsizetype i = 0; i < base.size(); ++i)
            owners << base[(i * 7 + round * 5) % base.size()];
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    QList<QStringList> rows;
    for (int i = 0; i < owners.size(); ++i)
        rows.append({QString::number(i + 1), owners[i]});
    ExportTables::SortByOwner(rows, italian);

    QCollator collator(italian);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QList<int> expected(owners.size());
    std::iota(expected.begin(), expected.end(), 0);
    std::stable_sort(expected.begin(), expected.end(),
                     [&](int a, int b) { return collator.compare(owners[a], owners[b]) < 0; });
    QStringList got, want;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        got << rows[i][0] + QLatin1Char(' ') + rows[i][1];
        want << QString::number(expected[i] + 1) + QLatin1Char(' ') + owners[expected[i]];
    }
    QCOMPARE(got, want);
}

// The export reads the archive and sorts it by owner itself (large tables
// make their sort keys on two threads); the order must be the one the sort
// of the same rows as strings gives, equal owners in file order.
void TestExcelFile::readSortsLikeTheStringSort_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("numbered"); // owners get a number below this; 0: the ten names alone
    QTest::addColumn<QStringList>("more"); // names besides the ten
    QTest::addColumn<int>("alone");        // a record with a name of its own ("Weiß"); -1: none
    QTest::newRow("small table") << 40 << 0 << QStringList() << -1;
    QTest::newRow("large table, ten owners") << 4001 << 0 << QStringList() << -1;
    // Thousands of distinct names: their keys are made in two halves, and
    // names that differ only in case ("Esposito Lia 7", "esposito lia 7")
    // are distinct bytes with equal keys, in file order.
    QTest::newRow("large table, many names") << 6007 << 2903 << QStringList() << -1;
    // One name the table of Latin keys has no weights for (ß) leaves every
    // key to the collator, made in two halves: a name met throughout the
    // file, or once near its start or its end.
    QTest::newRow("large table, keys made in two halves by the collator")
        << 6007 << 2903 << QStringList{QString::fromUtf8("Weiß")} << -1;
    QTest::newRow("large table, a name without Latin key near the start") << 6007 << 2903 << QStringList() << 17;
    QTest::newRow("large table, a name without Latin key near the end")
        << 6007 << 2903 << QStringList() << 6000;
    // Names one bit apart where only a letter's case is: brackets and
    // braces, @ and `, ^ and ~, the accented capitals and small letters,
    // ß and ÿ, × and ÷. Only the case of A-Z may make two names one.
    const auto U = [](const char *s) { return QString::fromUtf8(s); };
    QTest::newRow("names a bit apart") << 300 << 0
                                       << QStringList{"Rossi {B}", "Rossi [B]", "rossi [b]", "Conti`", "Conti@",
                                                      "CONTI@", "Neri~", "Neri^", U("Ègli"), U("ègli"), U("EGLI"),
                                                      U("Weiß"), U("Weiÿ"), U("Lotto 2÷3"), U("Lotto 2×3"),
                                                      U("LOTTO 2×3")} << -1;
}

void TestExcelFile::readSortsLikeTheStringSort()
{
    QFETCH(int, records);
    QFETCH(int, numbered);
    QFETCH(QStringList, more);
    QFETCH(int, alone);
    const QStringList names = QStringList{QString::fromUtf8("Èrcole Bianchi"), QStringLiteral("D'Angelo Anna"),
                                          QStringLiteral("de Luca Pia"),       QString::fromUtf8("Nicolò Verdi"),
                                          QStringLiteral("ZETA ZENO"),         QStringLiteral("abate Ugo"),
                                          QStringLiteral("Nicola Verdi"),      QString::fromUtf8("Àlfieri Rita"),
                                          QStringLiteral("Esposito Lia"),      QStringLiteral("esposito lia")} +
                              more;
    TestEnvironment env;
    const QString path = env.path("S.vlr");
    QList<TScheda> schede;
    for (int i = 0; i < records; ++i) {
        // Names repeat (equal owners), and the tax code tells the records apart.
        const QString name = names[(i * 7) % names.size()];
        const QString owner = i == alone ? QString::fromUtf8("Weiß Ada")
                              : numbered   ? name + QStringLiteral(" %1").arg(i % numbered)
                                           : name;
        schede.append(MakeScheda({{"Condomino", owner},
                                  {"CodFisc", QStringLiteral("CF%1").arg(i, 6, 10, QLatin1Char('0'))}}));
    }
    WriteArchive(path, schede);
    const ExportTables::Table &table = ExportTables::Registro();

    QList<QStringList> expected;
    for (int i = 0; i < records; ++i)
        expected.append(ExportTables::Row(table, schede[i], i + 1));
    ExportTables::SortByOwner(expected);

    ExportTables::Rows rows(table);
    QVERIFY(rows.read(path));
    QCOMPARE(rows.rowCount(), records);
    for (int r = 0; r < records; ++r) {
        QCOMPARE(rows.cell(r, 1), expected[r][1]);
        QCOMPARE(rows.cell(r, 2), expected[r][2]);
    }
}

// The program folder lies on a disk without a free byte: the export says it
// failed (never "esportate con successo") and the last export stays.
void TestExcelFile::exportOnFullDiskKeepsPreviousFile()
{
    TestEnvironment env;
    FullDisk disk(env.folder());
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));
    const QString path = env.path(QStringLiteral("Vellora.xls"));
    const QByteArray previous = "<html>esportazione precedente</html>";
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(previous);
    }
    QVERIFY(disk.fill());

    MessageBox::QueueAnswer(MessageBox::Yes); // export now
    TExcelExport::Run(nullptr, QStringLiteral("Vellora.xls"), QStringLiteral("Prova"),
                      {{QStringLiteral("Condomino"), 200, 0}}, {{QStringLiteral("ROSSI MARIO")}});
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].kind, MessageBox::Plain);
    QCOMPARE(shown[1].text, QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                           "Accertarsi che il file di Excel non sia già aperto."));
    QCOMPARE(ReadAll(path), previous);
    QVERIFY(env.opened.isEmpty());
}

// The export window writes its file straight from the record bytes; the
// file must be the one the strings of the same rows give, byte for byte:
// escaping, trimming of raw padded bytes, Windows-1252 characters (C1 codes
// too), joined fields, edits, and files longer than one written piece.
void TestExcelFile::gridFileEqualsStringFile_data()
{
    QTest::addColumn<bool>("owners");
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("withEdits");
    QTest::addColumn<bool>("escapes"); // whether the rows hold '&', '<' or '>'
    QTest::newRow("registry, few records") << false << 7 << false << true;
    QTest::newRow("registry, several pieces") << false << 3000 << false << true;
    QTest::newRow("registry, edited cells") << false << 40 << true << true;
    QTest::newRow("owners, joined town and province") << true << 40 << false << true;
    QTest::newRow("owners, edited cells, several pieces") << true << 2500 << true << true;
    // Rows with nothing to escape, whose cells are copied as they are.
    QTest::newRow("registry, nothing to escape") << false << 300 << false << false;
    QTest::newRow("owners, nothing to escape") << true << 300 << false << false;
}

void TestExcelFile::gridFileEqualsStringFile()
{
    QFETCH(bool, owners);
    QFETCH(int, records);
    QFETCH(bool, withEdits);
    QFETCH(bool, escapes);
    TestEnvironment env;
    const QString path = env.path("G.vlr");
    QList<TScheda> schede;
    const QString owner = escapes ? QString::fromUtf8("Rossi & <Figli> %1 \u20AC") : QString::fromUtf8("Rossi %1 \u20AC");
    for (int i = 0; i < records; ++i) {
        TScheda s = MakeScheda({{"Condomino", owner.arg(records - i)},
                                {"Citta", i % 3 ? QStringLiteral("Milano") : QStringLiteral("Roma")},
                                {"Prov", i % 2 ? QStringLiteral("MI") : QString()},
                                // A character to escape at every place in an
                                // eight-byte word and in the tail, and cells
                                // of every short length without one.
                                {"Email", QString(i % 27, QLatin1Char('x')) +
                                              (i % 4 ? QString(QLatin1Char((escapes ? "&<>" : "-+.")[i % 3]))
                                                     : QString()) +
                                              QString(i % 9, QLatin1Char('y'))},
                                {"Note", QString(200, QLatin1Char('n'))},
                                {"Comproprietari", QString(240, QLatin1Char(i % 26 + 'a'))},
                                {"Visibile", i % 11 == 5 ? QStringLiteral(" NO ") : QStringLiteral("SI")}});
        // Raw bytes the editor never writes: padding inside the length, a
        // C1 code and the Windows-1252 letters above 0x80.
        const TScheda::FieldInfo &sub = TScheda::Info(TScheda::Catasto);
        const char *const raw = escapes ? "  \x81\x9D\xE0>7\t " : "  \x81\x9D\xE0=7\t ";
        s.Data()[sub.offset] = char(std::strlen(raw));
        memcpy(s.Data() + sub.offset + 1, raw, std::strlen(raw));
        schede.append(s);
    }
    WriteArchive(path, schede);

    const ExportTables::Table &table = owners ? ExportTables::Anagrafica() : ExportTables::Registro();
    ExportTables::Rows grid(table);
    QVERIFY(grid.read(path));
    if (withEdits) {
        for (int r = 0; r < grid.rowCount(); r += 7) {
            for (int c = 1; c < grid.columnCount(); ++c)
                if (!table.columns[c].readOnly)
                    grid.setCell(r, c, QString::fromUtf8("  modifica \u0142 & <%1> \u20AC ").arg(r));
        }
    }
    const QList<QStringList> rows = grid.toStringLists();
    QCOMPARE(rows.size(), records - (records + 5) / 11);
    if (!withEdits) {
        QList<QStringList> filled;
        QVERIFY(ExportTables::Fill(table, path, filled));
        QCOMPARE(rows, filled);
    }

    const QList<ExcelFile::Column> columns = ExportTables::ExportColumns(table);
    const QByteArray expected = ExcelFile::Build(table.worksheet, columns, rows);
    const QByteArray got = ExcelFile::BuildGrid(table.worksheet, columns, grid);
    QCOMPARE(got.size(), expected.size());
    QVERIFY(got == expected);
    QVERIFY(got.contains(Cell(escapes ? "\x81\x9D\xE0&gt;7" : "\x81\x9D\xE0=7")));
    if (records > 9 && !withEdits) // record 9: nine letters, then "&" (or "-")
        QVERIFY(got.contains(Cell(escapes ? "xxxxxxxxx&amp;" : "xxxxxxxxx-")));
    QCOMPARE(got.contains("&amp;") || got.contains("&lt;") || got.contains("&gt;"), escapes || withEdits);
    QCOMPARE(got.contains("modifica ? &amp; &lt;0&gt; \x80"), withEdits);

    // Streamed, every piece but the last about a megabyte, the same bytes.
    QList<qint64> pieces;
    QByteArray streamed;
    QVERIFY(ExcelFile::Write(table.worksheet, columns, grid, [&](const char *data, qint64 size) {
        pieces.append(size);
        streamed.append(data, size);
        return true;
    }));
    QVERIFY(streamed == expected);
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i)
        QVERIFY(pieces[i] >= (1 << 20) && pieces[i] < (1 << 20) + 64 * 1024);
    QCOMPARE(pieces.size() > 1, expected.size() > (1 << 20));

    // A sink that refuses stops the writing at once.
    int calls = 0;
    QCOMPARE(ExcelFile::Write(table.worksheet, columns, grid, [&](const char *, qint64) { return ++calls > 1; }),
             false);
    QCOMPARE(calls, 1);
}

// A large archive, of the size that whole-archive scans read in two halves
// at once: the rows, their cells and their sequence numbers must be the
// ones one reader going through the file gives, sorted as the export sorts
// (equal owners in file order, also across the halves).
void TestExcelFile::largeArchiveGivesOneReadersRows_data()
{
    QTest::addColumn<bool>("owners");
    QTest::newRow("registry") << false;
    QTest::newRow("owners, joined town and province") << true;
}

void TestExcelFile::largeArchiveGivesOneReadersRows()
{
    QFETCH(bool, owners);
    TestEnvironment env;
    const QString path = env.path("Grande.vlr");
    const int count = int(SplitScan::MinRecordsToSplit) + 7;
    QList<bool> visible;
    const QList<TScheda> schede = LargeArchive(path, count, visible);
    const ExportTables::Table &table = owners ? ExportTables::Anagrafica() : ExportTables::Registro();

    QList<QStringList> expected;
    for (int i = 0; i < count; ++i)
        if (visible[i])
            expected.append(ExportTables::Row(table, schede[i], int(expected.size()) + 1));
    ExportTables::SortByOwner(expected);

    ExportTables::Rows rows(table);
    QVERIFY(rows.read(path));
    QCOMPARE(rows.rowCount(), count - count / 9 - 2);
    const QList<QStringList> got = rows.toStringLists();
    QCOMPARE(got.size(), expected.size());
    for (qsizetype r = 0; r < got.size(); ++r)
        QCOMPARE(got[r], expected[r]);
    for (int r = 0; r < rows.rowCount(); ++r)
        QCOMPARE(rows.sequence(r), expected[r][0].toInt());
}

// A read error in either half of a large archive: the rows kept are the ones
// one reader going through the file had when it met the error, in file
// order, unsorted. An error in the first half keeps nothing of the second
// (it would not follow the last row kept); one in the second half keeps the
// whole first half and then the rows read before the error.
void TestExcelFile::readFailureInEitherHalfKeepsOneReadersRows_data()
{
    QTest::addColumn<int>("failingReader");
    QTest::newRow("fails in the first half") << int(FailingScan::Reader::First);
    QTest::newRow("fails in the second half") << int(FailingScan::Reader::Last);
}

void TestExcelFile::readFailureInEitherHalfKeepsOneReadersRows()
{
    QFETCH(int, failingReader);
    TestEnvironment env;
    const QString path = env.path("Guasto.vlr");
    const int count = int(SplitScan::MinRecordsToSplit) + 7;
    const int middle = count / 2;
    QList<bool> visible;
    const QList<TScheda> schede = LargeArchive(path, count, visible);
    const ExportTables::Table &table = ExportTables::Anagrafica();

    // Every visible record in file order, and how many of them the first
    // half holds.
    QList<QStringList> inFileOrder;
    int visibleInFirstPart = 0;
    for (int i = 0; i < count; ++i) {
        if (!visible[i])
            continue;
        inFileOrder.append(ExportTables::Row(table, schede[i], int(inFileOrder.size()) + 1));
        if (i < middle)
            ++visibleInFirstPart;
    }

    const auto reader = FailingScan::Reader(failingReader);
    FailingScan failing(path, reader == FailingScan::Reader::First ? 1 : middle + 1, reader);
    QVERIFY(failing.active());
    ExportTables::Rows rows(table);
    QVERIFY(!rows.read(path));
    QVERIFY(failing.fired());
    const QList<QStringList> got = rows.toStringLists();
    if (reader == FailingScan::Reader::First)
        QVERIFY2(!got.isEmpty() && got.size() < visibleInFirstPart, qPrintable(QString::number(got.size())));
    else
        QVERIFY2(got.size() > visibleInFirstPart && got.size() < inFileOrder.size(),
                 qPrintable(QString::number(got.size())));
    // The first rows of the file, none missing, none after a gap.
    for (qsizetype r = 0; r < got.size(); ++r)
        QCOMPARE(got[r], inFileOrder[r]);
}

// A large file reaches the sink in pieces while the next piece is being
// made. Whichever piece the sink refuses or throws at, the writing stops
// there: Write fails (or throws what the sink threw), no piece follows the
// failed one, the pieces before it came in order, and the sink was never
// called for two pieces at once.
void TestExcelFile::sinkFailingLateStopsTheFile_data()
{
    QTest::addColumn<int>("failAt"); // 1-based piece; 0: the last one
    QTest::addColumn<bool>("throws");
    QTest::newRow("refuses the first piece") << 1 << false;
    QTest::newRow("refuses the second piece") << 2 << false;
    QTest::newRow("refuses the last piece") << 0 << false;
    QTest::newRow("throws at the first piece") << 1 << true;
    QTest::newRow("throws at the second piece") << 2 << true;
    QTest::newRow("throws at the last piece") << 0 << true;
}

void TestExcelFile::sinkFailingLateStopsTheFile()
{
    QFETCH(int, failAt);
    QFETCH(bool, throws);
    TestEnvironment env;
    const QString path = env.path("Grande.vlr");
    QList<bool> visible;
    LargeArchive(path, 4000, visible);
    const ExportTables::Table &table = ExportTables::Anagrafica();
    const QList<ExcelFile::Column> columns = ExportTables::ExportColumns(table);
    ExportTables::Rows grid(table);
    QVERIFY(grid.read(path));
    const QByteArray whole = ExcelFile::BuildGrid(table.worksheet, columns, grid);

    int pieces = 0;
    QVERIFY(ExcelFile::Write(table.worksheet, columns, grid, [&](const char *, qint64) { return ++pieces > 0; }));
    QVERIFY2(pieces >= 3, qPrintable(QString::number(pieces)));
    const int failing = failAt == 0 ? pieces : failAt;

    std::atomic<int> inside{0};
    bool overlapped = false;
    int calls = 0;
    QByteArray received;
    const auto sink = [&](const char *data, qint64 size) {
        if (inside.fetch_add(1) != 0)
            overlapped = true;
        ++calls;
        const bool fails = calls == failing;
        if (!fails)
            received.append(data, size);
        inside.fetch_sub(1);
        if (fails && throws)
            throw std::runtime_error("disco staccato");
        return !fails;
    };
    bool result = true;
    QString thrown;
    try {
        result = ExcelFile::Write(table.worksheet, columns, grid, sink);
    } catch (const std::runtime_error &e) {
        thrown = QString::fromLatin1(e.what());
    }
    QCOMPARE(thrown, throws ? QStringLiteral("disco staccato") : QString());
    if (!throws)
        QVERIFY(!result);
    QCOMPARE(calls, failing);
    QVERIFY(!overlapped);
    QVERIFY(whole.startsWith(received));
    QCOMPARE(received.isEmpty(), failing == 1);
}

// The grid's export written piece by piece on a disk that runs out after
// the first pieces: the user is told, the previous file stays whole and no
// piece of the new one is left beside it.
// Both tables: the registry's cells are stored trimmed and most of its rows
// are copied as they are; the owners' table joins town and province.
void TestExcelFile::largeExportOnFullDiskKeepsPreviousFile_data()
{
    QTest::addColumn<bool>("owners");
    QTest::newRow("registry") << false;
    QTest::newRow("owners") << true;
}

void TestExcelFile::largeExportOnFullDiskKeepsPreviousFile()
{
    QFETCH(bool, owners);
    TestEnvironment env;
    FullDisk disk(env.folder(), 32 * 1024);
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));
    QList<bool> visible;
    LargeArchive(env.path("Grande.vlr"), 4000, visible);
    const ExportTables::Table &table = owners ? ExportTables::Anagrafica() : ExportTables::Registro();
    ExportTables::Rows grid(table);
    QVERIFY(grid.read(env.path("Grande.vlr")));
    const QList<ExcelFile::Column> columns = ExportTables::ExportColumns(table);
    QVERIFY(ExcelFile::BuildGrid(table.worksheet, columns, grid).size() > 3 * (1 << 20));
    const QString path = env.path(QStringLiteral("Vellora.xls"));
    const QByteArray previous = "<html>esportazione precedente</html>";
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(previous);
    }
    const QStringList before = QDir(env.folder()).entryList(QDir::Files);
    QVERIFY(disk.fill(3 * (1 << 19))); // a piece and a half

    MessageBox::QueueAnswer(MessageBox::Yes); // export now
    TExcelExport::RunGrid(nullptr, QStringLiteral("Vellora.xls"), table.worksheet, columns, grid);
    const auto shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].kind, MessageBox::Plain);
    QVERIFY2(shown[1].text.startsWith(QStringLiteral("Attenzione: il sistema non permette di esportare i dati.")),
             qPrintable(shown[1].text));
    QCOMPARE(ReadAll(path), previous);
    QCOMPARE(QDir(env.folder()).entryList(QDir::Files), before);
    QVERIFY(env.opened.isEmpty());
}

QTEST_MAIN(TestExcelFile)
#include "tst_excel_file.moc"
