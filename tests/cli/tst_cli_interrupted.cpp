// vellora-cli writes that stop part-way: a record rewrite on a full disk, a
// batch (add, import) whose process is killed or hits the file-size limit
// (on Windows, which has no such limit, a full disk).
#include "common/FullDisk.h"
#include "common/StopAtWrite.h"
#include "common/TestSupport.h"
#include "storage/TArchivio.h"

#include <QtTest>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {
QString WriteInput(const TestEnvironment &env, const QString &name, const QByteArray &bytes)
{
    const QString path = env.path(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Five new owners, as add's JSON or as import's CSV.
QByteArray FiveOwners(const QString &command)
{
    if (command == QLatin1String("import"))
        return "Condomino;Citta\nNuovo 0;Roma\nNuovo 1;Roma\nNuovo 2;Roma\nNuovo 3;Roma\nNuovo 4;Roma\n";
    QJsonArray items;
    for (int i = 0; i < 5; ++i)
        items.append(QJsonObject{{"Condomino", QStringLiteral("Nuovo %1").arg(i)}, {"Citta", "Roma"}});
    return QJsonDocument(items).toJson();
}

QStringList Owners(const QString &archive)
{
    QStringList names;
    for (const QJsonValue &v : QJsonDocument::fromJson(RunCli({"dump", archive}).out).array())
        names << v.toObject()["Condomino"].toString();
    return names;
}
} // namespace

class TestCliInterrupted : public QObject
{
    Q_OBJECT
private slots:
    void setOnFullDiskLeavesRecordAsItWas();
    void batchKilledPartWayLeavesNothing_data();
    void batchKilledPartWayLeavesNothing();
    void fileSizeLimitIsAnErrorNotADeath_data();
    void fileSizeLimitIsAnErrorNotADeath();
    void outputLostAfterStoringIsNoFailure_data();
    void outputLostAfterStoringIsNoFailure();
};

// An archive whose record 2 ends in a hole of the file, on a disk with no
// free byte: rewriting record 2 fits its first page and not the rest.
void TestCliInterrupted::setOnFullDiskLeavesRecordAsItWas()
{
    TestEnvironment env;
    QVERIFY(QDir(env.folder()).mkdir(QStringLiteral("pieno")));
    FullDisk disk(env.path(QStringLiteral("pieno")));
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));
    const QString path = env.path(QStringLiteral("pieno/S.vlr"));
    {
        const TScheda first = MakeScheda({{"Condomino", "Primo"}});
        const TScheda second = MakeScheda({{"Condomino", "Vecchio"}, {"Citta", "Roma"}});
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(first.Data(), TScheda::Size), qint64(TScheda::Size));
        // Record 2 up to the end of the file's second page; the rest is a hole.
        const qint64 inPage = 8192 - TScheda::Size;
        QCOMPARE(f.write(second.Data(), inPage), inPage);
        QVERIFY(f.resize(3 * TScheda::Size));
    }
    const QByteArray before = ReadAll(path);
    QVERIFY(disk.fill());

    const CliRun r = RunCli({"set", path, "2", "-"}, R"({"Condomino":"Nuovo","Energetica":"A4"})");
    QCOMPARE(r.exitCode, 2);
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(err.contains(FullDisk::SystemText()), r.err.constData());
    QVERIFY2(err.contains(QStringLiteral("La scheda numero 2 è rimasta com'era")), r.err.constData());
    QCOMPARE(ReadAll(path), before);
}

void TestCliInterrupted::batchKilledPartWayLeavesNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("next"); // the next writer: the same batch again, set or add of one
    for (const QString command : {QStringLiteral("add"), QStringLiteral("import")}) {
        QTest::addRow("%s, then the same again", qPrintable(command)) << command << "again";
        QTest::addRow("%s, then set", qPrintable(command)) << command << "set";
        QTest::addRow("%s, then add of one", qPrintable(command)) << command << "one";
    }
}

// A batch whose process is killed after two of its five records: the next
// command that writes finds the archive as it was before the batch, so the
// same input given again stores each record once.
void TestCliInterrupted::batchKilledPartWayLeavesNothing()
{
    QFETCH(QString, command);
    QFETCH(QString, next);
    TestEnvironment env;
    const QString path = env.path("A.vlr");
    WriteArchive(path, {MakeScheda({{"Condomino", "Esistente"}})});
    const QString input = WriteInput(env, command == "import" ? "elenco.csv" : "schede.json", FiveOwners(command));

    // Killed as it enters the write of its third record.
    QString why;
    QVERIFY2(RunKilledAtWrite(QStringLiteral(VELLORA_CLI_PATH), {command, path, input}, NthWriteOf(TScheda::Size, 3),
                              &why),
             qPrintable(why));
    QCOMPARE(QFileInfo(path).size(), 3 * TScheda::Size); // two of the batch written when it died
    QVERIFY(QFileInfo::exists(path + ".lotto"));

    QStringList expected{"Esistente"};
    if (next == "again") {
        const CliRun r = RunCli({command, path, input});
        QCOMPARE(r.exitCode, 0);
        if (command == "add")
            QCOMPARE(r.out, QByteArray("2\n3\n4\n5\n6\n"));
        expected << "Nuovo 0" << "Nuovo 1" << "Nuovo 2" << "Nuovo 3" << "Nuovo 4";
    } else if (next == "set") {
        const CliRun r = RunCli({"set", path, "1", "-"}, R"({"Note":"vista"})");
        QCOMPARE(r.exitCode, 0);
    } else {
        const CliRun r = RunCli({"add", path, "-"}, R"([{"Condomino":"Dopo"}])");
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("2\n"));
        expected << "Dopo";
    }
    QCOMPARE(Owners(path), expected);
    QVERIFY(!QFileInfo::exists(path + ".lotto"));
}

void TestCliInterrupted::fileSizeLimitIsAnErrorNotADeath_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("add") << "add";
    QTest::newRow("import") << "import";
}

// Under a file-size limit a write past it raises a signal whose default ends
// the process in the middle of the batch; the tool ignores it, so the write
// fails with an error and the batch is undone at once.
void TestCliInterrupted::fileSizeLimitIsAnErrorNotADeath()
{
    QFETCH(QString, command);
    TestEnvironment env;
#ifdef _WIN32
    // Windows has neither the limit nor its signal: a disk with room for the
    // journal, two records and a piece of a third cuts the batch at the same
    // place, and its failed write must be the same error.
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
    const QString input = WriteInput(env, command == "import" ? "elenco.csv" : "schede.json", FiveOwners(command));

    QProcess p;
#ifdef _WIN32
    QVERIFY(disk.fill(3 * 4096));
#else
    p.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_DFL);
        struct rlimit noCore = {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        struct rlimit limit = {rlim_t(4877) * 3 + 100, rlim_t(4877) * 3 + 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
#endif
    p.start(QStringLiteral(VELLORA_CLI_PATH), {command, path, input});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardOutput().isEmpty());
    QVERIFY(!p.readAllStandardError().isEmpty());
    QCOMPARE(ReadAll(path), before);
    QVERIFY(!QFileInfo::exists(path + ".lotto"));
}

void TestCliInterrupted::outputLostAfterStoringIsNoFailure_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("output"); // what standard output is
    QTest::addColumn<QString>("printed"); // what it would have received
    for (const QString output : {QStringLiteral("broken pipe"), QStringLiteral("closed")}) {
        QTest::addRow("add, %s", qPrintable(output)) << "add" << output << "2\n3\n4\n5\n6\n";
        QTest::addRow("import, %s", qPrintable(output)) << "import" << output << "Schede importate: 5\n";
    }
}

// The records are stored before the numbers are printed: when the numbers
// cannot be written, the records stay, the command says so with the numbers
// on stderr, and it does not fail (a retry would store them twice).
void TestCliInterrupted::outputLostAfterStoringIsNoFailure()
{
    QFETCH(QString, command);
    QFETCH(QString, output);
    QFETCH(QString, printed);
    TestEnvironment env;
    const QString path = env.path("A.vlr");
    WriteArchive(path, {MakeScheda({{"Condomino", "Esistente"}})});
    const QString input = WriteInput(env, command == "import" ? "elenco.csv" : "schede.json", FiveOwners(command));

    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    const bool closed = output == "closed";
#ifdef _WIN32
    // The program's standard output is no handle at all, or the write end
    // of a pipe whose read end is already closed. (No handle is given as
    // INVALID_HANDLE_VALUE: Wine hands a program given a null one its own
    // Linux standard output.)
    HANDLE writeEnd = INVALID_HANDLE_VALUE;
    if (!closed) {
        SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
        HANDLE readEnd = nullptr;
        QVERIFY(CreatePipe(&readEnd, &writeEnd, &inherited, 0));
        CloseHandle(readEnd); // nobody reads
    }
    p.setCreateProcessArgumentsModifier([writeEnd](QProcess::CreateProcessArguments *args) {
        args->startupInfo->hStdOutput = writeEnd;
    });
#else
    p.setChildProcessModifier([closed] {
        std::signal(SIGPIPE, SIG_DFL); // as a shell starts it
        if (closed) {
            ::close(1);
        } else {
            int pipeEnds[2];
            if (::pipe(pipeEnds) == 0) {
                ::close(pipeEnds[0]); // nobody reads
                ::dup2(pipeEnds[1], 1);
                ::close(pipeEnds[1]);
            }
        }
    });
#endif
    p.start(QStringLiteral(VELLORA_CLI_PATH), {command, path, input});
#ifdef _WIN32
    if (!closed)
        CloseHandle(writeEnd); // the program has its own copy
#endif
    QVERIFY(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QVERIFY2(err.contains(QStringLiteral("Le schede sono state salvate in archivio (5)")), qPrintable(err));
    QVERIFY2(err.endsWith(printed), qPrintable(err));
    QCOMPARE(Owners(path), QStringList({"Esistente", "Nuovo 0", "Nuovo 1", "Nuovo 2", "Nuovo 3", "Nuovo 4"}));
}

QTEST_GUILESS_MAIN(TestCliInterrupted)
#include "tst_cli_interrupted.moc"
