// vellora-cli dump, add and set: records in and out as JSON.
#include "common/TestSupport.h"
#include "storage/TArchivio.h"

#include <QtTest>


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
};

void TestCliRecords::addCreatesArchiveAndNumbers()
{
    TestEnvironment env;
    const QString path = env.path("Nuovo.vlr");
    const CliRun r = RunCli({"add", path, "-"},
                      R"([{"Condomino":"Rossi Mario","Citta":"Città"},{"Condomino":" Bianchi ","Visibile":"NO"}])");
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("1\n2\n"));
    QCOMPARE(QFileInfo(path).size(), 2 * 4877);
    TArchivio a;
    a.Apri(path);
    TScheda s;
    int n;
    QVERIFY(a.Leggi(s, n));
    QCOMPARE(s.Get(TScheda::Citta), QString::fromUtf8("Città"));
    QCOMPARE(s.Get(TScheda::Visibile), QStringLiteral("OK")); // absent marker is "OK"
    QCOMPARE(s.Get(TScheda::Note), QString());
    QVERIFY(a.Leggi(s, n));
    QCOMPARE(s.Get(TScheda::Condomino), QStringLiteral("Bianchi"));
    QCOMPARE(s.Get(TScheda::Visibile), QStringLiteral("NO"));
}

void TestCliRecords::addRefusesBadInput_data()
{
    QTest::addColumn<QByteArray>("input");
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
    WriteArchive(path, {MakeScheda({{"Condomino", "Uno"}, {"Rata", QString::fromUtf8("€ 10")}}),
                        MakeScheda({{"Condomino", "Nascosto"}, {"Visibile", "NO"}})},
                 QByteArray(50, 'x'));
    const CliRun r = RunCli({"dump", path});
    QCOMPARE(r.exitCode, 0);
    const QJsonArray arr = QJsonDocument::fromJson(r.out).array();
    QCOMPARE(arr.size(), 2);
    const QJsonObject first = arr[0].toObject();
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
    QVERIFY(!QFileInfo::exists(path));
}

void TestCliRecords::setReplacesOnlyGivenFields()
{
    TestEnvironment env;
    const QString path = env.path("S.vlr");
    WriteArchive(path, {MakeScheda({{"Condomino", "A"}}),
                        MakeScheda({{"Condomino", "B"}, {"Note", "nota"}, {"Visibile", ""}})});
    const QByteArray firstBefore = ReadAll(path).left(4877);
    const CliRun r = RunCli({"set", path, "2", "-"}, R"({"Condomino":"B bis","Cap":"00100"})");
    QCOMPARE(r.exitCode, 0);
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
    QCOMPARE(RunCli({"sconosciuto"}).exitCode, 2);
}

QTEST_GUILESS_MAIN(TestCliRecords)
#include "tst_cli_records.moc"
