// vellora-cli check: the bytes printed and the exit status.
#include <QProcess>
#include "common/TestSupport.h"

#include <QtTest>


// Runs the command line's check command through RunCli and compares what comes back with fixed
// tables. Qt Test calls a slot once for every row that the slot of the same name ending in _data
// adds. The rows of check expect a verdict on standard output, with status 0 for valid, 1 for
// wrong and 3 for a bad length. The rows of badUsage expect status 2, with text on the error
// stream alone.
class TestCheckCli : public QObject
{
    Q_OBJECT

private slots:
    void check_data();
    void check();
    void badUsage_data();
    void badUsage();
};

// The expected output is given as raw bytes: \xC3\xA8 is è in UTF-8, and the blank after it ends
// the hex escape. The message keeps its own \r\n pairs, while the line end after it is a single
// \n.
void TestCheckCli::check_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("codfisc valid") << QStringList{"check", "codfisc", "rssmra85t10a562s"} << 0
                                   << QByteArray("Il codice fiscale digitato \xC3\xA8 VALIDO.\n");
    QTest::newRow("codfisc wrong") << QStringList{"check", "codfisc", "RSSMRA85T10A562T"} << 1
                                   << QByteArray("Attenzione: il codice fiscale digitato \xC3\xA8 ERRATO.\n");
    // The trailing blank makes 17 characters, so the answer is the length status 3 and not a
    // verdict on the 16 before it.
    QTest::newRow("codfisc length, not trimmed") << QStringList{"check", "codfisc", "RSSMRA85T10A562S "} << 3
                                                 << QByteArray("Attenzione: il codice fiscale deve essere composto da 16 "
                                                               "caratteri alfanumerici.\n");
    QTest::newRow("partitaiva office") << QStringList{"check", "partitaiva", "00159560366"} << 0
                                       << QByteArray("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nE' stato "
                                                     "rilasciato dall'Ufficio IVA del Comune di Modena.\n");
    // Characters 8 to 10 of the number select the office: 0000000 121 4 gives 121.
    QTest::newRow("partitaiva 121") << QStringList{"check", "partitaiva", "00000001214"} << 0
                                    << QByteArray("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nE' stato "
                                                  "rilasciato dall'Ufficio IVA del Comune di Napoli 2.\n");
    QTest::newRow("partitaiva wrong") << QStringList{"check", "partitaiva", "00000000630"} << 1
                                      << QByteArray("Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\n"
                                                    "Non \xC3\xA8 quindi possibile fornire informazioni relative "
                                                    "all'Ufficio IVA che lo ha rilasciato.\n");
    QTest::newRow("partitaiva length") << QStringList{"check", "partitaiva", ""} << 3
                                       << QByteArray("Attenzione: la partita IVA deve essere composta da 11 caratteri "
                                                     "numerici.\n");
    QTest::newRow("iban valid, small letters") << QStringList{"check", "iban", "fr1420041010050500013m02606"} << 0
                                               << QByteArray("L'IBAN digitato \xC3\xA8 VALIDO.\n");
    QTest::newRow("iban hyphen") << QStringList{"check", "iban", "IT60-X054281110100000012345"} << 1
                                 << QByteArray("Attenzione: l'IBAN digitato \xC3\xA8 ERRATO!\n");
    // The blanks between groups count here, which makes 33 characters instead of 27.
    QTest::newRow("iban length") << QStringList{"check", "iban", "IT60 X054 2811 1010 0000 0123 456"} << 3
                                 << QByteArray("Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici.\n");
}

// The error stream must stay empty for wrong numbers and bad lengths too, since those are answers
// and not usage errors.
void TestCheckCli::check()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    const CliRun r = RunCli(args);
    QCOMPARE(r.out, out);
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.err, QByteArray());
}

void TestCheckCli::badUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no kind") << QStringList{"check"};
    QTest::newRow("unknown kind") << QStringList{"check", "cap", "00100"};
    // An IBAN split by the shell into two arguments is refused, not joined again.
    QTest::newRow("two texts") << QStringList{"check", "iban", "IT60", "X054"};
}

// Standard output must be empty, so that a script reading it can't take a usage error for a
// verdict.
void TestCheckCli::badUsage()
{
    QFETCH(QStringList, args);
    const CliRun r = RunCli(args);
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QByteArray());
    QVERIFY(!r.err.isEmpty());
}

QTEST_MAIN(TestCheckCli)
#include "tst_checkcli.moc"
