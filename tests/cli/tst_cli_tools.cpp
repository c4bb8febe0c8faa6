// vellora-cli verify, hidden and restore against archives written byte by byte.
#include "common/TestSupport.h"
#include "storage/TArchivio.h"

#include <QtTest>

// The exit codes tell the outcomes apart: 0 for a command that did its work and found nothing
// wrong, 1 for a verify that found problems, 2 for a refusal. The commands that must not write are
// checked on the file's bytes or on its absence as well.
class TestCliTools : public QObject
{
    Q_OBJECT
private slots:
    void verifyReportsEachKindOfProblem();
    void verifyOfCleanArchive();
    void verifyRefusesWhatIsNoArchive_data();
    void verifyRefusesWhatIsNoArchive();
    void hiddenListsOnlyHiddenRecords();
    void restoreWritesOnlyTheMarker();
    void restoreRefused_data();
    void restoreRefused();
};

// Record order, then CodFisc, PartitaIva, Iban; a tax code of digits only is
// judged as a VAT number; empty fields and hidden records are not checked.
void TestCliTools::verifyReportsEachKindOfProblem()
{
    TestEnvironment env;
    const QString path = env.path("V.vlr");
    // The second record differs from the first only in its check characters: U becomes X, the
    // final 7 becomes 8, and IT60 becomes IT61. The fifth holds a valid VAT number as its tax code
    // and must give no line. The last has sixteen digits, the length of a personal tax code, yet
    // is reported for its length because digits are judged as a VAT number. The escape sequence in
    // its note must not reach the output.
    WriteArchive(path, {
        MakeScheda({{"Condomino", "Giusto"}, {"CodFisc", "RSSMRA80A01H501U"}, {"PartitaIva", "00743110157"},
                    {"Iban", "IT60X0542811101000000123456"}}),
        MakeScheda({{"Condomino", "Tutto errato"}, {"CodFisc", "RSSMRA80A01H501X"}, {"PartitaIva", "00743110158"},
                    {"Iban", "IT61X0542811101000000123456"}}),
        MakeScheda({{"Condomino", "Nascosto"}, {"CodFisc", "XXX"}, {"Visibile", "NO"}}),
        MakeScheda({{"Condomino", "Corti"}, {"CodFisc", "rssmra80a01h501"}, {"Iban", "IT60 X054"}}),
        MakeScheda({{"Condomino", "Ditta"}, {"CodFisc", "00743110157"}}),
        MakeScheda({{"Condomino", "Ditta errata"}, {"CodFisc", "00743110158"}, {"PartitaIva", "123"}}),
        MakeScheda({{"Condomino", "Vuoto"}}),
        MakeScheda({{"Condomino", "Ditta lunga"}, {"CodFisc", "0093406100312345"}, {"Note", "\x1b[2J"}}),
    });
    const CliRun r = RunCli({"verify", path});
    // 1 and not 2: the archive was read to its end and the problems are the result, not a failure
    // of the command.
    QCOMPARE(r.exitCode, 1);
    // Values are printed as stored, lower case and inner blank included. The totals follow from
    // the records: eight less the hidden one makes 7 checked, and 3 + 2 + 2 + 1 lines from records
    // 2, 4, 6 and 8 make 8 problems.
    QCOMPARE(QString::fromUtf8(r.out), QStringLiteral("2\tCodFisc\tRSSMRA80A01H501X\tERRATO\n"
                                                      "2\tPartitaIva\t00743110158\tERRATO\n"
                                                      "2\tIban\tIT61X0542811101000000123456\tERRATO\n"
                                                      "4\tCodFisc\trssmra80a01h501\tLUNGHEZZA\n"
                                                      "4\tIban\tIT60 X054\tLUNGHEZZA\n"
                                                      "6\tCodFisc\t00743110158\tERRATO\n"
                                                      "6\tPartitaIva\t123\tLUNGHEZZA\n"
                                                      "8\tCodFisc\t0093406100312345\tLUNGHEZZA\n"
                                                      "Schede controllate: 7; problemi: 8\n"));
}

void TestCliTools::verifyOfCleanArchive()
{
    TestEnvironment env;
    const QString path = env.path("V.vlr");
    // The marker with blanks around it still hides the record: its bad tax code gives no line and
    // the count is 1, not 2.
    WriteArchive(path, {MakeScheda({{"Condomino", "Giusto"}, {"CodFisc", "RSSMRA80A01H501U"}}),
                        MakeScheda({{"Condomino", "Nascosto"}, {"CodFisc", "XXX"}, {"Visibile", " NO "}})});
    const QByteArray before = ReadAll(path);
    const CliRun r = RunCli({"verify", path});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("Schede controllate: 1; problemi: 0\n"));
    QCOMPARE(ReadAll(path), before);
}

void TestCliTools::verifyRefusesWhatIsNoArchive_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("verify") << "verify";
    QTest::newRow("hidden") << "hidden";
}

void TestCliTools::verifyRefusesWhatIsNoArchive()
{
    QFETCH(QString, command);
    TestEnvironment env;
    const CliRun missing = RunCli({command, env.path("Manca.vlr")});
    QCOMPARE(missing.exitCode, 2);
    QVERIFY(!QFileInfo::exists(env.path("Manca.vlr")));
    // A folder carrying an archive's name exists, so a mere test of existence would let it
    // through. The message has to say "cartella" in lower case; the capital in the file name does
    // not satisfy the search.
    QVERIFY(QDir(env.folder()).mkdir("Cartella.vlr"));
    const CliRun folder = RunCli({command, env.path("Cartella.vlr")});
    QCOMPARE(folder.exitCode, 2);
    QVERIFY(folder.err.contains("cartella"));
}

void TestCliTools::hiddenListsOnlyHiddenRecords()
{
    TestEnvironment env;
    const QString path = env.path("H.vlr");
    // Only "NO" in capitals hides a record, so the third one, with "no", is not listed. The tab
    // inside the fourth name comes out as "?", which keeps the tab after the number the only one
    // in the line. The 20 extra bytes must not appear as a further record.
    WriteArchive(path, {MakeScheda({{"Condomino", "Uno"}}),
                        MakeScheda({{"Condomino", "Due"}, {"Visibile", "NO"}}),
                        MakeScheda({{"Condomino", "Tre"}, {"Visibile", "no"}}),
                        MakeScheda({{"Condomino", "Qu\tattro"}, {"Visibile", "NO"}})},
                 QByteArray(20, 'z'));
    const CliRun r = RunCli({"hidden", path});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("2\tDue\n4\tQu?attro\n"));
}

void TestCliTools::restoreWritesOnlyTheMarker()
{
    TestEnvironment env;
    const QString path = env.path("R.vlr");
    TScheda second = MakeScheda({{"Condomino", "Due"}, {"Note", "nota"}, {"Visibile", "NO"}});
    WriteArchive(path, {MakeScheda({{"Condomino", "Uno"}}), second}, QByteArray(9, 'f'));
    QByteArray expected = ReadAll(path);
    second.Set(TScheda::Visibile, QStringLiteral("OK"));
    // Record 2 occupies the bytes from Size up to 2 * Size. Only that stretch of the expected file
    // is exchanged, so a restore that touched the first record, the note or the 9 extra bytes
    // would fail the comparison.
    expected.replace(TScheda::Size, TScheda::Size, QByteArray(second.Data(), TScheda::Size));
    const CliRun r = RunCli({"restore", path, "2"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(ReadAll(path), expected);
    QCOMPARE(RunCli({"hidden", path}).out, QByteArray());
}

void TestCliTools::restoreRefused_data()
{
    // Kept as text so that the spelling reaches the CLI untouched. " 2" and "+2" would both name
    // the hidden record if read by a lenient conversion such as QString::toInt, so these rows
    // demand plain digits.
    QTest::addColumn<QString>("numero");
    QTest::newRow("visible record") << "1";
    QTest::newRow("beyond the count") << "3";
    QTest::newRow("zero") << "0";
    QTest::newRow("blank before") << " 2";
    QTest::newRow("sign") << "+2";
}

void TestCliTools::restoreRefused()
{
    QFETCH(QString, numero);
    TestEnvironment env;
    const QString path = env.path("R.vlr");
    WriteArchive(path, {MakeScheda({{"Condomino", "Uno"}}), MakeScheda({{"Condomino", "Due"}, {"Visibile", "NO"}})});
    // The second record really is hidden, so a number wrongly accepted as 2 would change its
    // marker and show up in the comparison of bytes.
    const QByteArray before = ReadAll(path);
    const CliRun r = RunCli({"restore", path, numero});
    QCOMPARE(r.exitCode, 2);
    QVERIFY(!r.err.isEmpty());
    QCOMPARE(ReadAll(path), before);
    // A missing archive is not created by a refused restore either.
    QCOMPARE(RunCli({"restore", env.path("Manca.vlr"), "1"}).exitCode, 2);
    QVERIFY(!QFileInfo::exists(env.path("Manca.vlr")));
}

QTEST_GUILESS_MAIN(TestCliTools)
#include "tst_cli_tools.moc"
