// The desktop opener: what the desktop receives for what callers pass.
#include "app/TMisc.h"

#include <QtTest>

class TestTMisc : public QObject
{
    Q_OBJECT
private slots:
    void unquote_data();
    void unquote();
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
    TMisc::SetHandlerForTesting([&](const QString &t) { seen << t; });
    TMisc::Open(QStringLiteral("\"/x/y z.pdf\""));
    TMisc::SetHandlerForTesting({});
    QCOMPARE(seen, QStringList{"\"/x/y z.pdf\""});
}

QTEST_GUILESS_MAIN(TestTMisc)
#include "tst_tmisc.moc"
