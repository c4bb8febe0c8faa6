// vellora-cli list and search: the lines of the two windows, from archives
// written byte by byte.
#include "common/TestSupport.h"
#include "lookup/SummaryLine.h"

#include <QtTest>

namespace {

// Reads the bytes of a literal as UTF-8, so accents and the euro sign do not depend on the
// system's code page.
QString U(const char *utf8) { return QString::fromUtf8(utf8); }

// File order: 1 ROSSI MARIO Milano, 2 hidden, 3 Èrcole, 4 ROSSI MARIO Milano
// (identical line), 5 abate, note "box GARAGE".
QList<TScheda> Standard()
{
    return {MakeScheda({{"Condomino", "ROSSI MARIO"}, {"Citta", U("Città di Castello")}, {"Rata", U("€ 100")}}),
            MakeScheda({{"Condomino", "NASCOSTO"}, {"Visibile", "NO"}}),
            MakeScheda({{"Condomino", U("Èrcole")}, {"Note", "garage"}}),
            MakeScheda({{"Condomino", "ROSSI MARIO"}, {"Citta", U("Città di Castello")}, {"Rata", U("€ 100")}}),
            MakeScheda({{"Condomino", "abate"}, {"Note", "box GARAGE"}})};
}

// Builds the expected output from record numbers, which start at 1, hence n - 1. It uses
// SummaryLine itself, so comparing with it proves which records are printed and in what order, not
// how a line is worded. Records 1 and 4 give equal lines, so swapping them would go unnoticed.
QByteArray Lines(const QList<int> &records)
{
    const QList<TScheda> all = Standard();
    QByteArray out;
    for (int n : records)
        out += SummaryLine(all[n - 1]).toUtf8() + '\n';
    return out;
}

} // namespace

class TestLookupCli : public QObject
{
    Q_OBJECT
private slots:
    void listPrintsTheWindowsLines();
    void search_data();
    void search();
    void refusals_data();
    void refusals();
};

void TestLookupCli::listPrintsTheWindowsLines()
{
    TestEnvironment env;
    const QString path = env.path("Aurora.vlr");
    WriteArchive(path, Standard(), QByteArray(300, '\xFF'));
    const CliRun r = RunCli({"list", path});
    QCOMPARE(r.exitCode, 0);
    // By owner and not in file order: "abate" precedes the capitals because case is ignored, the
    // accented name comes after R, and hidden record 2 is missing.
    QCOMPARE(r.out, Lines({5, 1, 4, 3}));
    // UTF-8 out: the literal column and the euro sign as their UTF-8 bytes.
    QVERIFY(r.out.contains("  Citt\xC3\xA0: Citt\xC3\xA0 di Castello"));
    // The sign appears twice because the record's text, "€ 100", already has one and the line puts
    // its own before it.
    QVERIFY(r.out.contains("  Rata: \xE2\x82\xAC \xE2\x82\xAC 100\n"));

    const QString empty = env.path("Vuoto.vlr");
    WriteArchive(empty, {});
    const CliRun e = RunCli({"list", empty});
    // An archive without records is a valid answer with no lines, unlike a missing one, which is
    // refused with code 2.
    QCOMPARE(e.exitCode, 0);
    QVERIFY(e.out.isEmpty());
}

void TestLookupCli::search_data()
{
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<QList<int>>("records");

    QTest::newRow("no filters: every visible record") << QStringList{} << QList<int>{5, 1, 4, 3};
    // Part of the text is enough and case is ignored, so "garage" also finds "box GARAGE".
    QTest::newRow("one filter") << QStringList{"--Note=garage"} << QList<int>{5, 3};
    // Filters narrow each other: the note alone gives 5 and 3, and only the owner of 5 contains
    // "ab".
    QTest::newRow("two filters") << QStringList{"--Note=GARAGE", "--Condomino=ab"} << QList<int>{5};
    // The blank is part of what is searched, and here it matches the one between the two words. In
    // the next row nothing follows the word, so the same blank finds nothing.
    QTest::newRow("filter as given, trailing blank") << QStringList{"--Condomino=rossi "} << QList<int>{1, 4};
    QTest::newRow("trailing blank misses a field's end") << QStringList{"--Condomino=mario "} << QList<int>{};
    // Blanks alone count as no filter: records 1 and 4 have no note and are listed all the same.
    QTest::newRow("blank-only filter") << QStringList{"--Note= "} << QList<int>{5, 1, 4, 3};
    QTest::newRow("hidden record never listed") << QStringList{"--Condomino=NASCOSTO"} << QList<int>{};
    QTest::newRow("accented filter") << QStringList{U("--Citta=città di")} << QList<int>{1, 4};
}

void TestLookupCli::search()
{
    QFETCH(QStringList, filters);
    QFETCH(QList<int>, records);
    TestEnvironment env;
    const QString path = env.path("Aurora.vlr");
    WriteArchive(path, Standard());
    const CliRun r = RunCli(QStringList{"search", path} + filters);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, Lines(records));
}

void TestLookupCli::refusals_data()
{
    QTest::addColumn<QStringList>("args"); // %1 stands for an existing archive
    QTest::addColumn<bool>("createsNothing");

    QTest::newRow("list, missing archive") << QStringList{"list", "Manca.vlr"} << true;
    QTest::newRow("search, missing archive") << QStringList{"search", "Manca.vlr", "--Note=x"} << true;
    QTest::newRow("list, no archive named") << QStringList{"list"} << false;
    QTest::newRow("search, unknown filter") << QStringList{"search", "%1", "--Email=x"} << false;
    // Rata is a field of the records but not one that search can filter by, so it is refused like
    // an unknown name.
    QTest::newRow("search, filter of another field") << QStringList{"search", "%1", "--Rata=1"} << false;
    QTest::newRow("search, repeated filter") << QStringList{"search", "%1", "--Note=a", "--Note=b"} << false;
    QTest::newRow("search, not an option") << QStringList{"search", "%1", "Note=a"} << false;
}

void TestLookupCli::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(bool, createsNothing);
    TestEnvironment env;
    const QString existing = env.path("Aurora.vlr");
    WriteArchive(existing, Standard());
    // The data rows are made before the test has its folder, so the paths are filled in here. The
    // missing archive is placed in that folder too, where the last check looks for it.
    for (QString &a : args) {
        if (a == QLatin1String("%1"))
            a = existing;
        else if (a == QLatin1String("Manca.vlr"))
            a = env.path(a);
    }
    const CliRun r = RunCli(args);
    // A refusal has its own code and explains itself on the error stream, leaving the output empty
    // so that a script cannot take the message for a record.
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());
    QVERIFY(!r.err.isEmpty());
    // Opening a missing archive must not create it, or a mistyped name would leave an empty one
    // behind.
    if (createsNothing)
        QVERIFY(!QFileInfo::exists(env.path("Manca.vlr")));
}

QTEST_MAIN(TestLookupCli)
#include "tst_lookup_cli.moc"
