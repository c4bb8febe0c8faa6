// What vellora-cli add, set and import store of the texts they are given:
// near letters for characters the archive's code page lacks, told on stderr;
// no record without owner; dump's output accepted back.
#include "common/TestSupport.h"
#include "storage/TArchivio.h"

#include <QtTest>

namespace {
// Returns the path so a caller can put it straight into the argument list. A failed open or a
// short write ends the whole test program through qFatal, since a test run on half an input would
// prove nothing. QFile's destructor flushes and closes the file on return, before vellora-cli is
// started to read it.
QString WriteInput(const TestEnvironment &env, const QString &name, const QByteArray &bytes)
{
    const QString path = env.path(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Reads the archive back through the CLI itself, so the checks see decoded text and not stored
// bytes. The exit code is not looked at: output that is no JSON array gives an empty array, which
// the callers' comparisons of size or fields then expose.
QJsonArray Dump(const QString &archive) { return QJsonDocument::fromJson(RunCli({"dump", archive}).out).array(); }
} // namespace

class TestCliStoredText : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the slot once for each row that its _data twin adds, so each row starts from an
    // archive of its own.
    void nearLettersAreStoredAndTold_data();
    void nearLettersAreStoredAndTold();
    void recordWithoutOwnerRefused_data();
    void recordWithoutOwnerRefused();
    void setKeepsAnOwnerlessRecordItDoesNotName();
    void dumpOutputGoesBackIn();
};

void TestCliStoredText::nearLettersAreStoredAndTold_data()
{
    QTest::addColumn<QStringList>("args"); // after the archive; "@" is the input file
    QTest::addColumn<QByteArray>("input");
    // Counted from 1, as the CLI counts records. The archive starts with one record, so add and
    // import write number 2 while set rewrites number 1.
    QTest::addColumn<int>("numero"); // the record written
    QTest::addColumn<QString>("condomino");
    // The whole of stderr, not a part of it: "Kraków" in the rows below keeps its accent, so a
    // message about the town would fail the row.
    QTest::addColumn<QString>("err");

    const QString stefan = QString::fromUtf8("«Ștefan Łukasz» è stato salvato come «Stefan Lukasz».");
    QTest::newRow("add") << QStringList{"add", "@"}
                         << QByteArray(R"([{"Condomino":"Ștefan Łukasz","Citta":"Kraków"}])") << 2
                         << "Stefan Lukasz" << "Scheda 2, Condomino: " + stefan + "\n";
    QTest::newRow("set") << QStringList{"set", "1", "@"}
                         << QByteArray(R"({"Condomino":"Ștefan Łukasz","Note":"scala – B"})") << 1
                         << "Stefan Lukasz" << "Scheda 1, Condomino: " + stefan + "\n";
    QTest::newRow("import") << QStringList{"import", "@"}
                            << QByteArray("Condomino;Citta\nȘtefan Łukasz;Kraków\n") << 2 << "Stefan Lukasz"
                            << "Riga 2: Cognome e nome condomino: " + stefan + "\n";
    QTest::newRow("add, a character with no near letter")
        << QStringList{"add", "@"} << QByteArray(R"([{"Condomino":"Li 李"}])") << 2 << "Li ?"
        << QString::fromUtf8("Scheda 2, Condomino: «Li 李» è stato salvato come «Li ?».\n");
    // The umlaut, the dash and the euro sign are all stored as they are, so nothing may be told.
    // The null QString compares equal to an empty stderr.
    QTest::newRow("add, nothing replaced") << QStringList{"add", "@"}
                                           << QByteArray(R"([{"Condomino":"Müller – Rossi €"}])") << 2
                                           << QString::fromUtf8("Müller – Rossi €") << QString();
}

void TestCliStoredText::nearLettersAreStoredAndTold()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, numero);
    QFETCH(QString, condomino);
    QFETCH(QString, err);
    TestEnvironment env;
    const QString path = env.path("A.vlr");
    WriteArchive(path, {MakeScheda({{"Condomino", "Primo"}})});
    // The "@" is looked up by value because its index differs: 1 for add and import, 2 for set.
    args.replace(args.indexOf("@"), WriteInput(env, args[0] == "import" ? "in.csv" : "in.json", input));
    // The archive goes right after the command: {"set", "1", file} becomes {"set", path, "1",
    // file}. The command stays at index 0, where the size check below reads it.
    args.insert(1, path);

    const CliRun r = RunCli(args);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(QString::fromUtf8(r.err), err);
    const QJsonArray records = Dump(path);
    QCOMPARE(int(records.size()), args[0] == "set" ? 1 : 2);
    QCOMPARE(records[numero - 1].toObject()["Condomino"].toString(), condomino);
}

void TestCliStoredText::recordWithoutOwnerRefused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("add, no owner field") << QStringList{"add", "-"} << QByteArray(R"([{"Citta":"Roma"}])");
    QTest::newRow("add, empty owner") << QStringList{"add", "-"} << QByteArray(R"([{"Condomino":""}])");
    QTest::newRow("add, blanks only") << QStringList{"add", "-"} << QByteArray(R"([{"Condomino":" \t "}])");
    // The first item is good and the second is not. As the archive must stay unchanged, the items
    // have to be judged before the first of them is written.
    QTest::newRow("add, the second of three") << QStringList{"add", "-"}
                                              << QByteArray(R"([{"Condomino":"A"},{"Note":"x"},{"Condomino":"C"}])");
    QTest::newRow("set, owner emptied") << QStringList{"set", "1", "-"} << QByteArray(R"({"Condomino":"  "})");
}

// The editor and the import refuse a record without owner; so do add and set.
void TestCliStoredText::recordWithoutOwnerRefused()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    TestEnvironment env;
    const QString path = env.path("A.vlr");
    WriteArchive(path, {MakeScheda({{"Condomino", "Primo"}})});
    const QByteArray before = ReadAll(path);
    args.insert(1, path);
    const CliRun r = RunCli(args, input);
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(QString::fromUtf8(r.err).contains(QStringLiteral("cognome e nome del condomino")), r.err.constData());
    // The refusal must come before any write: the file is compared byte for byte with its state
    // before the run.
    QCOMPARE(ReadAll(path), before);
}

// A record that came without owner (written by another program) can still
// be changed in its other fields.
void TestCliStoredText::setKeepsAnOwnerlessRecordItDoesNotName()
{
    TestEnvironment env;
    const QString path = env.path("A.vlr");
    // Written directly to the file, since add would refuse such a record.
    WriteArchive(path, {MakeScheda({{"Citta", "Roma"}})});
    const CliRun r = RunCli({"set", path, "1", "-"}, R"({"Note":"senza nome"})");
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(Dump(path)[0].toObject()["Note"].toString(), QStringLiteral("senza nome"));
}

// dump's array, record numbers included, is add's input as it stands, and
// one of its objects is set's.
void TestCliStoredText::dumpOutputGoesBackIn()
{
    TestEnvironment env;
    const QString source = env.path("Origine.vlr");
    WriteArchive(source, {MakeScheda({{"Condomino", "Rossi"}, {"Rata", QString::fromUtf8("€ 10")}}),
                          MakeScheda({{"Condomino", "Bianchi"}, {"Visibile", "NO"}})});
    const CliRun dump = RunCli({"dump", source});
    QCOMPARE(dump.exitCode, 0);

    const QString copy = env.path("Copia.vlr");
    const CliRun add = RunCli({"add", copy, "-"}, dump.out);
    QCOMPARE(add.exitCode, 0);
    QCOMPARE(add.out, QByteArray("1\n2\n"));
    // Equal bytes show that the euro sign and the hidden marker of the second record survive the
    // way through JSON. The copy did not exist before, so add also had to create it and number
    // from 1.
    QCOMPARE(ReadAll(copy), ReadAll(source));

    // An object of the dump, its number saying 2, given to set for record 1.
    const QJsonObject second = Dump(source)[1].toObject();
    // The number on the command line decides: record 1 becomes "Bianchi" although the object says
    // 2, and the count stays at 2 because set replaces and does not append.
    const CliRun set = RunCli({"set", copy, "1", "-"}, QJsonDocument(second).toJson());
    QCOMPARE(set.exitCode, 0);
    QCOMPARE(Dump(copy)[0].toObject()["Condomino"].toString(), QStringLiteral("Bianchi"));
    QCOMPARE(int(Dump(copy).size()), 2);
}

QTEST_GUILESS_MAIN(TestCliStoredText)
#include "tst_cli_stored_text.moc"
