// vellora-cli crypt: the program's own scrambler from the command line.
#include <QProcess>
#include "common/TestSupport.h"

#include <QtTest>


class TestCryptCli : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void badUsage_data();
    void badUsage();
};

// The scrambled texts are pinned: a tool that scrambled with other constants
// would write stores no program could read.
void TestCryptCli::roundTrip_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QByteArray>("hex");
    QTest::newRow("initial password") << QStringLiteral("VELLORA") << QByteArray("0C55734A2FF744");
    QTest::newRow("accented, blank inside") << QStringLiteral("Caffè 1") << QByteArray("19FA99675BB95F");
    QTest::newRow("repeated character") << QStringLiteral("AA") << QByteArray("1B37");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestCryptCli::roundTrip()
{
    QFETCH(QString, plain);
    QFETCH(QByteArray, hex);
    const CliRun enc = RunCli({QStringLiteral("crypt"), QStringLiteral("encode"), plain});
    QCOMPARE(enc.exitCode, 0);
    QCOMPARE(enc.out, hex + '\n');
    // Small hexadecimal letters decode as well.
    const CliRun dec = RunCli({QStringLiteral("crypt"), QStringLiteral("decode"), QString::fromLatin1(hex).toLower()});
    QCOMPARE(dec.exitCode, 0);
    QCOMPARE(dec.out, plain.toUtf8() + '\n');
}

void TestCryptCli::badUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no text") << QStringList{"crypt", "encode"};
    QTest::newRow("unknown way") << QStringList{"crypt", "scramble", "x"};
    QTest::newRow("bad pair") << QStringList{"crypt", "decode", "0C5G"};
}

void TestCryptCli::badUsage()
{
    QFETCH(QStringList, args);
    const CliRun r = RunCli(args);
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QByteArray());
    QVERIFY(!r.err.isEmpty());
}

QTEST_MAIN(TestCryptCli)
#include "tst_cryptcli.moc"
