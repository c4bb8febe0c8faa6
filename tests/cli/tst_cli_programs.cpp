// vellora-cli starts with Qt Core alone and hands export and stampa over to
// vellora-cli-output beside it: for the user the commands behave as if
// vellora-cli ran them, and a folder without that program says so.
#include "common/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

class TestCliPrograms : public QObject
{
    Q_OBJECT
private slots:
    void startsWithoutGuiOrXlsxLibraries();
    void handedOverCommandsKeepOutputAndExitStatus_data();
    void handedOverCommandsKeepOutputAndExitStatus();
    void missingOutputProgramIsAnError();
};

void TestCliPrograms::startsWithoutGuiOrXlsxLibraries()
{
    const QString ldd = QStandardPaths::findExecutable(QStringLiteral("ldd"));
    if (ldd.isEmpty())
        QSKIP("ldd is not available here");
    QProcess p;
    p.start(ldd, {QStringLiteral(VELLORA_CLI_PATH)});
    QVERIFY(p.waitForFinished());
    const QByteArray libraries = p.readAllStandardOutput();
    QVERIFY2(libraries.contains("libQt6Core"), libraries.constData());
    QVERIFY2(!libraries.contains("libQt6Gui"), libraries.constData());
    QVERIFY2(!libraries.contains("libxlsxwriter"), libraries.constData());
}

void TestCliPrograms::handedOverCommandsKeepOutputAndExitStatus_data()
{
    // %A an archive of two records, %O an output file in the same folder.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("err"); // part of the message, or empty when none
    QTest::addColumn<bool>("writes");

    QTest::newRow("stampa elenco") << QStringList{"stampa", "elenco", "%A", "%O"} << 0 << QByteArray() << true;
    QTest::newRow("stampa scheda") << QStringList{"stampa", "scheda", "%A", "2", "%O"} << 0 << QByteArray() << true;
    QTest::newRow("export registro --xlsx") << QStringList{"export", "registro", "%A", "%O", "--xlsx"} << 0
                                            << QByteArray() << true;
    QTest::newRow("stampa, record that is not there")
        << QStringList{"stampa", "scheda", "%A", "3", "%O"} << 2 << QByteArray("La scheda 3 non esiste") << false;
    QTest::newRow("stampa, usage") << QStringList{"stampa", "tutto"} << 2
                                   << QByteArray("Uso: vellora-cli stampa scheda ARCHIVIO") << false;
    QTest::newRow("export, usage") << QStringList{"export", "registro"} << 2
                                   << QByteArray("Uso: vellora-cli export registro|proprietari") << false;
}

void TestCliPrograms::handedOverCommandsKeepOutputAndExitStatus()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, err);
    QFETCH(bool, writes);
    TestEnvironment env;
    // Blanks and an accented letter in the names: the arguments go over as given.
    const QString archive = env.path(QStringLiteral("Condominio Però.vlr"));
    const QString output = env.path(QStringLiteral("Uscita è qui"));
    WriteArchive(archive, {MakeScheda({{"Condomino", "ROSSI MARIO"}}), MakeScheda({{"Condomino", "BIANCHI ANNA"}})});
    for (QString &a : args)
        a.replace(QLatin1String("%A"), archive).replace(QLatin1String("%O"), output);

    const CliRun r = RunCli(args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY(r.out.isEmpty());
    if (err.isEmpty())
        QVERIFY2(!r.err.contains("vellora-cli"), r.err.constData());
    else
        QVERIFY2(r.err.contains(err), r.err.constData());
    QCOMPARE(QFileInfo(output).size() > 0, writes);
}

void TestCliPrograms::missingOutputProgramIsAnError()
{
    // vellora-cli alone in a folder, as an incomplete copy would leave it.
    TestEnvironment env;
    const QString cli = env.path(QStringLiteral("vellora-cli"));
    QVERIFY(QFile::copy(QStringLiteral(VELLORA_CLI_PATH), cli));
    const QString archive = env.path(QStringLiteral("a.vlr"));
    WriteArchive(archive, {MakeScheda({{"Condomino", "ROSSI MARIO"}})});
    const QString output = env.path(QStringLiteral("elenco.pdf"));

    QProcess p;
    p.start(cli, {QStringLiteral("stampa"), QStringLiteral("elenco"), archive, output});
    QVERIFY(p.waitForFinished());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 2);
    const QByteArray err = p.readAllStandardError();
    QVERIFY2(err.startsWith("Impossibile avviare ") && err.contains("vellora-cli-output"), err.constData());
    QVERIFY(!QFileInfo::exists(output));

    // The commands it runs itself are unaffected.
    p.start(cli, {QStringLiteral("list"), archive});
    QVERIFY(p.waitForFinished());
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(p.readAllStandardOutput().startsWith("ROSSI MARIO"));
}

QTEST_GUILESS_MAIN(TestCliPrograms)
#include "tst_cli_programs.moc"
