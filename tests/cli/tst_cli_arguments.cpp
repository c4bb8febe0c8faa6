// vellora-cli and vellora-cli-output take their arguments as given: record
// numbers are digits only in every command, and names that Qt would read as
// options of its own ("-platform", "-reverse") are archives like any other.
#include "common/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

namespace {
// Runs the command with folder as the current directory, so that a bare file name in args can
// refer to a file there. The current directory belongs to the whole process, hence the restore
// before returning: without it, later rows would start in this row's folder.
CliRun RunIn(const QString &folder, const QStringList &args)
{
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder);
    CliRun run = RunCli(args);
    QDir::setCurrent(before);
    return run;
}
} // namespace

class TestCliArguments : public QObject
{
    Q_OBJECT
private slots:
    void stampaRecordNumberIsDigitsOnly_data();
    void stampaRecordNumberIsDigitsOnly();
    void archiveNamedLikeAQtOption_data();
    void archiveNamedLikeAQtOption();
};

void TestCliArguments::stampaRecordNumberIsDigitsOnly_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("digits") << "2" << 0;
    QTest::newRow("leading zero is still digits") << "02" << 0;
    // A lenient parser could read " 1", "1 ", "+1", "1.0" and "0x1" as 1, a record the test's
    // archive does have. Exit code 2 therefore comes from the spelling, not from a number out of
    // range.
    QTest::newRow("leading blank") << " 1" << 2;
    QTest::newRow("trailing blank") << "1 " << 2;
    QTest::newRow("plus sign") << "+1" << 2;
    QTest::newRow("minus sign") << "-1" << 2;
    QTest::newRow("decimal") << "1.0" << 2;
    QTest::newRow("hexadecimal") << "0x1" << 2;
    QTest::newRow("empty") << "" << 2;
}

void TestCliArguments::stampaRecordNumberIsDigitsOnly()
{
    QFETCH(QString, numero);
    QFETCH(int, exitCode);
    TestEnvironment env;
    const QString archive = env.path("A.vlr");
    const QString pdf = env.path("scheda.pdf");
    // Two records, so that the accepted "2" and "02" name one that exists.
    WriteArchive(archive, {MakeScheda({{"Condomino", "ROSSI"}}), MakeScheda({{"Condomino", "BIANCHI"}})});
    const CliRun r = RunCli({"stampa", "scheda", archive, numero, pdf});
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(QFileInfo::exists(pdf), exitCode == 0);
    // The usage text tells a refused argument from another failure that ends with the same code.
    if (exitCode != 0)
        QVERIFY2(r.err.contains("Uso: vellora-cli stampa"), r.err.constData());
}

void TestCliArguments::archiveNamedLikeAQtOption_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("command"); // %A the archive, %O the output
    QTest::addColumn<QString>("output");
    // Qt's -platform, -style and -session take a value, so Qt would swallow the argument after the
    // archive too; -reverse stands alone.
    const QStringList names{"-platform", "-reverse", "-qmljsdebugger=port:1234", "-style", "-session"};
    for (const QString &name : names) {
        QTest::addRow("stampa elenco %s", qPrintable(name))
            << name << QStringList{"stampa", "elenco", "%A", "%O"} << "elenco.pdf";
        QTest::addRow("stampa scheda %s", qPrintable(name))
            << name << QStringList{"stampa", "scheda", "%A", "1", "%O"} << "scheda.pdf";
        QTest::addRow("export %s", qPrintable(name))
            << name << QStringList{"export", "registro", "%A", "%O"} << "registro.xls";
        // The empty output name marks a command that prints its result, and the test chooses its
        // check by it.
        QTest::addRow("list %s", qPrintable(name)) << name << QStringList{"list", "%A"} << QString();
    }
}

// The archive lies in the current folder under a bare name, as a user
// passes it.
void TestCliArguments::archiveNamedLikeAQtOption()
{
    QFETCH(QString, name);
    QFETCH(QStringList, command);
    QFETCH(QString, output);
    TestEnvironment env;
    WriteArchive(env.path(name), {MakeScheda({{"Condomino", "ROSSI MARIO"}})});
    for (QString &a : command)
        a.replace(QLatin1String("%A"), name).replace(QLatin1String("%O"), output);

    // The name goes in without its folder: a full path would not begin with a dash and would test
    // nothing.
    const CliRun r = RunIn(env.folder(), command);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // QFileInfo gives size 0 for a missing file, so the last check covers both a missing and an
    // empty output.
    if (output.isEmpty())
        QVERIFY2(r.out.startsWith("ROSSI MARIO"), r.out.constData());
    else
        QVERIFY(QFileInfo(env.path(output)).size() > 0);
}

QTEST_GUILESS_MAIN(TestCliArguments)
#include "tst_cli_arguments.moc"
