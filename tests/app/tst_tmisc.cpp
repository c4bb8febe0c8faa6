// The desktop opener: what the desktop receives for what callers pass.
#include "base/TMisc.h"

#include <QtTest>

// Feeds command texts to TMisc and checks what comes out at three points: the text without its
// quotes, the QUrl built from it, and the text a replaced handler receives from Open. Qt Test runs
// each _data slot before the slot of the same name, then runs that body once per row, fetching the
// columns by name. No window is needed, so the main macro starts no GUI application.
class TestTMisc : public QObject
{
    Q_OBJECT
private slots:
    void unquote_data();
    void unquote();
    void target_data();
    void target();
    void handlerSeesCallerText();
};

void TestTMisc::unquote_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected");
    QTest::newRow("quoted path with blanks") << "\"/home/a b/Vellora/Guida.pdf\"" << "/home/a b/Vellora/Guida.pdf";
    QTest::newRow("web address") << "https://www.vellora.it" << "https://www.vellora.it";
    QTest::newRow("empty mail link") << "\"mailto:\"" << "mailto:";
    QTest::newRow("mail with subject") << "\"mailto:a@b.it?subject=Software Vellora 3.0&body=Salve\""
                                       << "mailto:a@b.it?subject=Software Vellora 3.0&body=Salve";
    // The outer pair goes and the inner pair stays: removing every quote would name another file.
    QTest::newRow("quote inside a file name") << "\"/x/Preventivo \"bis\".pdf\"" << "/x/Preventivo \"bis\".pdf";
    QTest::newRow("name ending in a quote") << "\"/x/a\".pdf\"" << "/x/a\".pdf";
    QTest::newRow("only an opening quote") << "\"/x/a.pdf" << "\"/x/a.pdf";
    // The same character is both first and last here, so a pair needs a length of at least two.
    QTest::newRow("a lone quote") << "\"" << "\"";
    QTest::newRow("two quotes") << "\"\"" << "";
}

void TestTMisc::target_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("file");
    QTest::addColumn<QString>("expected"); // the local path, or the address
    QTest::newRow("quoted path with blanks") << "\"/home/a b/Guida.pdf\"" << true << "/home/a b/Guida.pdf";
    QTest::newRow("quote in an attachment name") << "\"/v/Documenti_Allegati/Atto \"A\".pdf\"" << true
                                                 << "/v/Documenti_Allegati/Atto \"A\".pdf";
    // Read as an address, "C:" would be a scheme named c, so a single letter before the colon has
    // to mean a drive.
    QTest::newRow("drive letter path") << "\"C:/Programmi/Vellora/Guida.pdf\"" << true
                                       << "C:/Programmi/Vellora/Guida.pdf";
    QTest::newRow("lower-case drive letter") << "\"c:/Vellora/Vellora.xls\"" << true << "c:/Vellora/Vellora.xls";
    QTest::newRow("a name with a colon later on") << "\"/v/ore 10:30.pdf\"" << true << "/v/ore 10:30.pdf";
    QTest::newRow("web address") << "https://www.vellora.it" << false << "https://www.vellora.it";
    QTest::newRow("plain http") << "http://www.vellora.it/aiuto" << false << "http://www.vellora.it/aiuto";
    QTest::newRow("empty mail link") << "\"mailto:\"" << false << "mailto:";
    // QUrl stores the scheme in small letters, hence mailto in the expected text.
    QTest::newRow("mail link, capitals") << "\"MAILTO:a@b.it\"" << false << "mailto:a@b.it";
}

void TestTMisc::target()
{
    QFETCH(QString, command);
    QFETCH(bool, file);
    QFETCH(QString, expected);
    const QUrl url = TMisc::Target(command);
    QVERIFY2(url.isValid(), qPrintable(url.errorString()));
    QCOMPARE(url.isLocalFile(), file);
    if (file) // a drive letter path is file:///C:/... on every system
        QCOMPARE(url.path(), expected.startsWith(QLatin1Char('/')) ? expected : QLatin1Char('/') + expected);
    else
        QCOMPARE(url.toString(), expected);
}

void TestTMisc::unquote()
{
    QFETCH(QString, command);
    QFETCH(QString, expected);
    QCOMPARE(TMisc::Unquote(command), expected);
}

void TestTMisc::handlerSeesCallerText()
{
    QStringList seen;
    // The handler holds a reference to the local list, so it is taken away again before this
    // function returns.
    TMisc::SetHandlerForTesting([&](const QString &t) { seen << t; });
    TMisc::Open(QStringLiteral("\"/x/y z.pdf\""));
    TMisc::SetHandlerForTesting({});
    QCOMPARE(seen, QStringList{"\"/x/y z.pdf\""});
}

QTEST_GUILESS_MAIN(TestTMisc)
#include "tst_tmisc.moc"
