// vellora-cli dump, add and set: records in and out as JSON.
#include "common/Fixtures.h"
#include "storage/TArchivio.h"

#include <QtTest>
#include <csignal>
#ifdef _WIN32
#include "common/FullDisk.h"
#else
#include <sys/resource.h>
#endif


// Runs vellora-cli on small archives and checks dump, add and set by exit code, standard output,
// standard error and the bytes left in the file. Records go in as JSON; results are read back
// through TArchivio, through dump or as raw bytes, so an error cannot hide behind a plausible
// message. Functions ending in _data supply the rows that Qt Test feeds to the test of the same
// name, which takes them with QFETCH. Tests that use an archive build it in a TestEnvironment of
// their own, so they do not depend on the order they run in.
class TestCliRecords : public QObject
{
    Q_OBJECT
private slots:
    void addCreatesArchiveAndNumbers();
    void addRefusesBadInput_data();
    void addRefusesBadInput();
    void dumpGivesEveryRecordWithFieldsAndNumber();
    void dumpNeverCreatesArchive();
    void setReplacesOnlyGivenFields();
    void setRefusesNumberOutsideArchive_data();
    void setRefusesNumberOutsideArchive();
    void helpIsItalian();
    void dumpIsOneIndentedArray_data();
    void dumpIsOneIndentedArray();
    void notAnArchiveSaysSo_data();
    void notAnArchiveSaysSo();
    void addFailingHalfWayWritesNothing();
};

void TestCliRecords::addCreatesArchiveAndNumbers()
{
    TestEnvironment env;
    const QString path = env.path("Nuovo.vlr");
    // The path does not exist yet, so add has to create the archive before it can number the
    // records from 1.
    const CliRun r = RunCli({"add", path, "-"},
                      R"([{"Condomino":"Rossi Mario","Citta":"Città"},{"Condomino":" Bianchi ","Visibile":"NO"}])");
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("1\n2\n"));
    // An archive is nothing but records of 4877 bytes one after the other: two records make
    // exactly 9754 bytes, with no header or trailer.
    QCOMPARE(QFileInfo(path).size(), 2 * 4877);
    // Read back through the storage class and not through dump, so that a mistake shared by the
    // two commands cannot cancel out. Successive calls of Leggi give successive records.
    TArchivio a;
    a.Apri(path);
    TScheda s;
    int n;
    QVERIFY(a.Leggi(s, n));
    QCOMPARE(s.Get(TScheda::Citta), QString::fromUtf8("Città"));
    QCOMPARE(s.Get(TScheda::Visibile), QStringLiteral("OK")); // absent marker is "OK"
    QCOMPARE(s.Get(TScheda::Note), QString());
    QVERIFY(a.Leggi(s, n));
    // The input was " Bianchi " with a blank on either side: storing trims the text.
    QCOMPARE(s.Get(TScheda::Condomino), QStringLiteral("Bianchi"));
    QCOMPARE(s.Get(TScheda::Visibile), QStringLiteral("NO"));
}

void TestCliRecords::addRefusesBadInput_data()
{
    QTest::addColumn<QByteArray>("input");
    // The first item is good and only the second is wrong. The size check in the test therefore
    // also proves that the whole input is judged before any of it is stored.
    QTest::newRow("unknown field") << QByteArray(R"([{"Condomino":"A"},{"Cognome":"B"}])");
    QTest::newRow("not text") << QByteArray(R"([{"Condomino":12}])");
    QTest::newRow("not an array") << QByteArray(R"({"Condomino":"A"})");
    QTest::newRow("broken json") << QByteArray(R"([{"Condomino":"A")");
}

void TestCliRecords::addRefusesBadInput()
{
    QFETCH(QByteArray, input);
    TestEnvironment env;
    const QString path = env.path("A.vlr");
    WriteArchive(path, {MakeScheda({{"Condomino", "Esistente"}})});
    const CliRun r = RunCli({"add", path}, input);
    QCOMPARE(r.exitCode, 2);
    QVERIFY(!r.err.isEmpty());
    QVERIFY(r.out.isEmpty());
    QCOMPARE(QFileInfo(path).size(), 4877); // nothing written
}

void TestCliRecords::dumpGivesEveryRecordWithFieldsAndNumber()
{
    TestEnvironment env;
    const QString path = env.path("D.vlr");
    // The 50 extra bytes are far too few for a record of 4877, so dump must still count two. The
    // second record is marked "NO" in Visibile and must be listed all the same.
    WriteArchive(path, {MakeScheda({{"Condomino", "Uno"}, {"Rata", QString::fromUtf8("€ 10")}}),
                        MakeScheda({{"Condomino", "Nascosto"}, {"Visibile", "NO"}})},
                 QByteArray(50, 'x'));
    const CliRun r = RunCli({"dump", path});
    QCOMPARE(r.exitCode, 0);
    const QJsonArray arr = QJsonDocument::fromJson(r.out).array();
    QCOMPARE(arr.size(), 2);
    const QJsonObject first = arr[0].toObject();
    // The number plus 52 fields. Only two fields were given to this record, so fields left empty
    // must appear in the object too.
    QCOMPARE(first.size(), 53);
    QCOMPARE(first["numero"].toInt(), 1);
    QCOMPARE(first["Rata"].toString(), QString::fromUtf8("€ 10"));
    QCOMPARE(arr[1].toObject()["numero"].toInt(), 2);
    QCOMPARE(arr[1].toObject()["Visibile"].toString(), QStringLiteral("NO"));
}

void TestCliRecords::dumpNeverCreatesArchive()
{
    TestEnvironment env;
    const QString path = env.path("Manca.vlr");
    const CliRun r = RunCli({"dump", path});
    QCOMPARE(r.exitCode, 2);
    // A mistyped name must not leave a new, empty archive behind.
    QVERIFY(!QFileInfo::exists(path));
}

void TestCliRecords::setReplacesOnlyGivenFields()
{
    TestEnvironment env;
    const QString path = env.path("S.vlr");
    // Visibile is stored empty on purpose: set must leave it empty and not fill in the "OK" that
    // add gives to a record without the marker.
    WriteArchive(path, {MakeScheda({{"Condomino", "A"}}),
                        MakeScheda({{"Condomino", "B"}, {"Note", "nota"}, {"Visibile", ""}})});
    const QByteArray firstBefore = ReadAll(path).left(4877);
    const CliRun r = RunCli({"set", path, "2", "-"}, R"({"Condomino":"B bis","Cap":"00100"})");
    QCOMPARE(r.exitCode, 0);
    // Record 2 is rewritten in place, so the first 4877 bytes, which are record 1, must not change
    // by a single byte.
    QCOMPARE(ReadAll(path).left(4877), firstBefore);
    const QJsonArray arr = QJsonDocument::fromJson(RunCli({"dump", path}).out).array();
    const QJsonObject second = arr[1].toObject();
    QCOMPARE(second["Condomino"].toString(), QStringLiteral("B bis"));
    QCOMPARE(second["Cap"].toString(), QStringLiteral("00100"));
    QCOMPARE(second["Note"].toString(), QStringLiteral("nota"));
    QCOMPARE(second["Visibile"].toString(), QString());
}

void TestCliRecords::setRefusesNumberOutsideArchive_data()
{
    QTest::addColumn<QString>("numero");
    QTest::newRow("zero") << "0";
    QTest::newRow("beyond") << "3";
    QTest::newRow("not a number") << "due";
    // This row, the trailing blank and the plus sign would all read as 1 under a lenient
    // conversion, and record 1 exists: only a strict reading of the digits refuses them.
    QTest::newRow("leading blank") << " 1";
    QTest::newRow("trailing blank") << "1 ";
    QTest::newRow("plus sign") << "+1";
    QTest::newRow("minus sign") << "-1";
    QTest::newRow("decimal") << "1.0";
    // 4294967297 is 2^32 + 1; cut to 32 bits it becomes 1 and would overwrite the first record.
    QTest::newRow("wraps to 1 in 32 bits") << "4294967297";
    QTest::newRow("empty") << "";
}

void TestCliRecords::setRefusesNumberOutsideArchive()
{
    QFETCH(QString, numero);
    TestEnvironment env;
    const QString path = env.path("S.vlr");
    WriteArchive(path, {MakeScheda({{"Condomino", "A"}}), MakeScheda({{"Condomino", "B"}})});
    const QByteArray before = ReadAll(path);
    const CliRun r = RunCli({"set", path, numero, "-"}, R"({"Condomino":"X"})");
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(ReadAll(path), before);
}

void TestCliRecords::helpIsItalian()
{
    const CliRun r = RunCli({"--help"});
    QCOMPARE(r.exitCode, 0);
    const QString text = QString::fromUtf8(r.out);
    QVERIFY(text.contains(QStringLiteral("Comandi:")));
    for (const char *cmd : {"dump", "add", "set"})
        QVERIFY2(text.contains(QLatin1String(cmd)), cmd);
    // An unknown command is an error with exit code 2, unlike a request for help.
    QCOMPARE(RunCli({"sconosciuto"}).exitCode, 2);
}

// dump writes record by record; what it writes must still be the one
// indented JSON array a reader of the whole would get.
void TestCliRecords::dumpIsOneIndentedArray_data()
{
    QTest::addColumn<int>("records");
    QTest::newRow("empty") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("several") << 3;
}

void TestCliRecords::dumpIsOneIndentedArray()
{
    QFETCH(int, records);
    TestEnvironment env;
    const QString path = env.path("D.vlr");
    QList<TScheda> schede;
    // The tab and the escape character in Note have to come out as JSON escapes, or the parse
    // below fails.
    for (int i = 0; i < records; ++i)
        schede.append(MakeScheda({{"Condomino", QStringLiteral("N%1").arg(i)}, {"Note", "a\tb\x1b[2J"}}));
    WriteArchive(path, schede);
    const CliRun r = RunCli({"dump", path});
    QCOMPARE(r.exitCode, 0);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(doc.array().size(), records);
    // Qt writes the parsed document again and the bytes must match, which covers indentation,
    // commas, key order and the final line feed, not just the content.
    QCOMPARE(r.out, doc.toJson(QJsonDocument::Indented));
}

void TestCliRecords::notAnArchiveSaysSo_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("dump") << QStringList{"dump"} << QByteArray();
    // "@" marks where the test puts the path of the pipe; a command without it, such as dump, gets
    // the path appended.
    QTest::newRow("set") << QStringList{"set", "@", "1", "-"} << QByteArray(R"({"Condomino":"X"})");
    QTest::newRow("add") << QStringList{"add", "@", "-"} << QByteArray(R"([{"Condomino":"X"}])");
}

// A pipe given as the archive must neither hang the command nor be called
// missing; nothing is written into it.
void TestCliRecords::notAnArchiveSaysSo()
{
    QFETCH(QStringList, command);
    QFETCH(QByteArray, input);
    TestEnvironment env;
    const QString fifo = env.path("Tubo.vlr");
    QVERIFY(MakeNotRegular(fifo, NotRegular::Fifo));
    if (command.contains("@"))
        command.replace(command.indexOf("@"), fifo);
    else
        command.append(fifo);
    const CliRun r = RunCli(command, input);
    QCOMPARE(r.exitCode, 2);
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(err.contains(QStringLiteral("non è un file normale")), r.err.constData());
    QVERIFY(IsStillNotRegular(fifo, NotRegular::Fifo));
}

// The third record of five finds no room: none of the five stays, the
// command says so, and the same input given again adds five, not eight.
void TestCliRecords::addFailingHalfWayWritesNothing()
{
    TestEnvironment env;
#ifdef _WIN32
    // Windows has no limit on a file's size: the archive lies on a disk
    // with room for about two more records.
    const QString folder = env.path("disco");
    QVERIFY(QDir().mkdir(folder));
    FullDisk disk(folder);
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));
    const QString path = folder + QStringLiteral("/A.vlr");
#else
    const QString path = env.path("A.vlr");
#endif
    WriteArchive(path, {MakeScheda({{"Condomino", "Esistente"}})});
    const QByteArray before = ReadAll(path);
    QJsonArray items;
    for (int i = 0; i < 5; ++i)
        items.append(QJsonObject{{"Condomino", QStringLiteral("Nuovo %1").arg(i)}});
    const QByteArray input = QJsonDocument(items).toJson();

#ifdef _WIN32
    // Five records need 24385 bytes and only about 13850 are left free, so the batch cannot fit.
    QVERIFY(disk.fill(2 * 4877 + 4096));
    const CliRun failed = RunCli({"add", path, "-"}, input);
    QCOMPARE(failed.exitCode, 2);
    QVERIFY(failed.out.isEmpty()); // no number was handed out
    QVERIFY(!failed.err.isEmpty());
    QCOMPARE(ReadAll(path), before);
    // Room again: the same input adds five, not more.
    QVERIFY(QFile::remove(folder + QStringLiteral("/.riempimento")));
#else
    QProcess p;
    // The limit makes a write past it fail as a full disk does; the signal it
    // would raise is ignored here and stays ignored in the child.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Runs in the child before the program starts, so the limit does not touch the test process,
    // which goes on writing files of its own.
    p.setChildProcessModifier([] {
        struct rlimit limit;
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // 3 * 4877 + 100 is 14731 bytes: the existing record and two new ones end at 14631, and
        // the third new one finds only 100 bytes. Only the soft limit changes; getrlimit supplies
        // the hard one.
        limit.rlim_cur = rlim_t(4877) * 3 + 100;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    p.start(QStringLiteral(VELLORA_CLI_PATH), {"add", path, "-"});
    p.write(input);
    // add reads its JSON from standard input and needs the end of input to know that it is
    // complete.
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(60000));
    std::signal(SIGXFSZ, oldHandler);
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardOutput().isEmpty()); // no number was handed out
    QVERIFY(!p.readAllStandardError().isEmpty());
    QCOMPARE(ReadAll(path), before);
#endif

    const CliRun again = RunCli({"add", path, "-"}, input);
    QCOMPARE(again.exitCode, 0);
    // Numbers starting at 2 show that nothing of the failed batch was left to be counted.
    QCOMPARE(again.out, QByteArray("2\n3\n4\n5\n6\n"));
    QCOMPARE(QFileInfo(path).size(), 6 * 4877);
}

// Supplies a main with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestCliRecords)
#include "tst_cli_records.moc"
