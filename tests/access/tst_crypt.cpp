// The password scrambler and the password store.
#include "access/Crypt.h"
#include "access/PasswordStore.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// Checks the scrambler against fixed hexadecimal texts and in round trips, then checks how
// PasswordStore reads and writes the file that holds its output. The store tests build a
// TestEnvironment first, because PasswordStore::Path() points into its folder. They put exact
// bytes there with writeFile(), call Read() or Write(), and look at the result through Read() or
// the raw text. The store functions handle the scrambled text as it stands; decoding is a separate
// step.
class TestCrypt : public QObject
{
    Q_OBJECT

private slots:
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void decodeRejectsBadPair_data();
    void decodeRejectsBadPair();
    void roundTrip_data();
    void roundTrip();
    void highByteIsLost();

    void storeReadsNamesInAnyCase_data();
    void storeReadsNamesInAnyCase();
    void storeMissingReadsEmptyAndIsNotCreated();
    void storeWriteKeepsOtherLines();
    void storeWriteReplacesValueWhateverTheCaseOfItsName();
    void storeWriteCreatesFile();
    void storeWriteFailureIsReported();
    void storeUnreadableIsReported();
    void storedForm_data();
    void storedForm();

private:
    static QString storeText(const QString &path) { return QString::fromUtf8(ReadAll(path)); }
    // Replaces the whole file. It is closed when f goes out of scope, so the bytes are on disk
    // before the caller goes on to read them.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

// These values pin the format of every password store written so far: if
// the key schedule changes, installed stores stop matching and users are
// locked out. A failure here is a format change, not a test to update.
void TestCrypt::encode_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("hex");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("one character") << QStringLiteral("A") << QStringLiteral("1B");
    // The first A gives 1B as it does alone, but the second gives 37, so a pair cannot be
    // translated without knowing where it stands in the text.
    QTest::newRow("repeated character scrambles differently") << QStringLiteral("AA") << QStringLiteral("1B37");
    QTest::newRow("initial password") << QStringLiteral("VELLORA") << QStringLiteral("0C55734A2FF744");
    QTest::newRow("accented capital") << QStringLiteral("CAFFÈ") << QStringLiteral("19DA1C4A3E");
}

void TestCrypt::encode()
{
    QFETCH(QString, plain);
    QFETCH(QString, hex);
    const QString encoded = CryptEncode(plain);
    QCOMPARE(encoded, hex);
    // Whole pairs of capital digits only; the star lets the empty text through.
    QVERIFY(QRegularExpression(QStringLiteral("^([0-9A-F]{2})*$")).match(encoded).hasMatch());
}

void TestCrypt::decode_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("plain");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("capital digits") << QStringLiteral("0C55734A2FF744") << QStringLiteral("VELLORA");
    QTest::newRow("small digits") << QStringLiteral("0c55734a2ff744") << QStringLiteral("VELLORA");
    QTest::newRow("mixed case") << QStringLiteral("0C55734a2fF744") << QStringLiteral("VELLORA");
    // The pairs 1B and 37 give AA and the lone F is ignored. By the same rule a single digit gives
    // an empty text and no error.
    QTest::newRow("odd length drops the last digit") << QStringLiteral("1B37F") << QStringLiteral("AA");
    QTest::newRow("single digit") << QStringLiteral("1") << QString();
}

void TestCrypt::decode()
{
    QFETCH(QString, hex);
    QFETCH(QString, plain);
    QCOMPARE(CryptDecode(hex), plain);
}

// A bad pair must throw even after good ones, so no partial text is returned. The blank, the sign
// and the prefix are forms that a lenient parser such as strtol in base 16 would accept, and the
// full-width digit counts as a digit for QChar::isDigit().
void TestCrypt::decodeRejectsBadPair_data()
{
    QTest::addColumn<QString>("hex");
    QTest::newRow("letter past F") << QStringLiteral("1G");
    QTest::newRow("bad pair after good ones") << QStringLiteral("1B37ZZ");
    QTest::newRow("blank inside a pair") << QStringLiteral("1 ");
    QTest::newRow("sign") << QStringLiteral("-1");
    QTest::newRow("prefix") << QStringLiteral("0x1B");
    QTest::newRow("full-width digit") << QStringLiteral("1\uFF11");
}

void TestCrypt::decodeRejectsBadPair()
{
    QFETCH(QString, hex);
    QVERIFY_THROWS_EXCEPTION(CryptError, CryptDecode(hex));
}

void TestCrypt::roundTrip_data()
{
    QTest::addColumn<QString>("plain");
    QString all;
    for (int c = 0; c < 256; ++c)
        all += QChar(char16_t(c));
    // left(255) keeps the codes 0 to 254, so the text includes the null character and has 255
    // characters.
    QTest::newRow("every 8-bit code") << all.left(255);
    QTest::newRow("255 characters") << QString(255, QLatin1Char('Z'));
    QTest::newRow("control and blanks") << QStringLiteral("\t a\r\n");
    // The literal has 16 characters; left(15) cuts off the euro sign, which lies above U+00FF and
    // would not survive the round trip.
    QTest::newRow("latin-1 letters") << QStringLiteral("àèéìòùÀÈÉÌÒÙçñß€").left(15);
}

void TestCrypt::roundTrip()
{
    QFETCH(QString, plain);
    const QString hex = CryptEncode(plain);
    // Two digits for each character, so 255 characters give 510.
    QCOMPARE(hex.size(), plain.size() * 2);
    QCOMPARE(CryptDecode(hex), plain);
}

void TestCrypt::highByteIsLost()
{
    // U+0141 (Ł) keeps only its low byte 0x41.
    QCOMPARE(CryptDecode(CryptEncode(QStringLiteral("\u0141"))), QStringLiteral("A"));
    // Both texts give the same scrambled form, so once stored they cannot be told apart.
    QCOMPARE(CryptEncode(QStringLiteral("\u0141")), CryptEncode(QStringLiteral("A")));
    // The euro sign U+20AC becomes U+00AC.
    QCOMPARE(CryptDecode(CryptEncode(QStringLiteral("x€"))), QStringLiteral("x\u00AC"));
}

// Read() ignores the case of section and key, accepts both line endings and trims blanks around
// the value: "Valore = 1B37 " gives 1B37. The section counts, so the XX under [Altro] is passed
// over. A missing key or section gives an empty text, not an error.
void TestCrypt::storeReadsNamesInAnyCase_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("value");
    QTest::newRow("as written") << QByteArray("[Accesso]\nValore=0C55\n") << QStringLiteral("0C55");
    QTest::newRow("capitals") << QByteArray("[ACCESSO]\nVALORE=0C55\n") << QStringLiteral("0C55");
    QTest::newRow("small letters, CR LF") << QByteArray("[accesso]\r\nvalore=0C55\r\n") << QStringLiteral("0C55");
    QTest::newRow("among other sections")
        << QByteArray("[Altro]\nValore=XX\n\n[Accesso]\nChiave=1\nValore = 1B37 \n[Fine]\nA=B\n")
        << QStringLiteral("1B37");
    QTest::newRow("section without the key") << QByteArray("[Accesso]\nChiave=1\n") << QString();
    QTest::newRow("key in another section") << QByteArray("[Altro]\nValore=1B\n") << QString();
    QTest::newRow("empty file") << QByteArray() << QString();
}

void TestCrypt::storeReadsNamesInAnyCase()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, value);
    TestEnvironment env;
    writeFile(PasswordStore::Path(), content);
    QCOMPARE(PasswordStore::Read(), value);
}

// A missing file is an ordinary state for Read(), unlike one that exists but cannot be read, which
// throws in storeUnreadableIsReported().
void TestCrypt::storeMissingReadsEmptyAndIsNotCreated()
{
    TestEnvironment env;
    QCOMPARE(PasswordStore::Path(), env.path(QStringLiteral("unins000.dll")));
    QCOMPARE(PasswordStore::Read(), QString());
    QVERIFY(!QFile::exists(PasswordStore::Path()));
}

void TestCrypt::storeWriteKeepsOtherLines()
{
    TestEnvironment env;
    writeFile(PasswordStore::Path(), "[Generale]\nLingua=IT\n\n[Accesso]\nValore=1B\nAltro=5\n\n[Coda]\nX=Y\n");
    PasswordStore::Write(QStringLiteral("0C55734A2FF744"));
    QCOMPARE(PasswordStore::Read(), QStringLiteral("0C55734A2FF744"));
    const QString text = storeText(PasswordStore::Path());
    // The patterns allow blanks around the equals sign, so Write() may space the lines differently
    // but may not lose one. MultilineOption makes ^ and $ match at each line, so a pattern must
    // cover a whole line.
    for (const char *line : {"^\\[Generale\\]$", "^Lingua\\s*=\\s*IT$", "^\\[Accesso\\]$", "^Altro\\s*=\\s*5$",
                             "^\\[Coda\\]$", "^X\\s*=\\s*Y$", "^Valore\\s*=\\s*0C55734A2FF744$"}) {
        const QRegularExpression re(QString::fromLatin1(line), QRegularExpression::MultilineOption);
        QVERIFY2(re.match(text).hasMatch(), qPrintable(QStringLiteral("%1 not in:\n%2").arg(QLatin1String(line), text)));
    }
}

void TestCrypt::storeWriteReplacesValueWhateverTheCaseOfItsName()
{
    TestEnvironment env;
    writeFile(PasswordStore::Path(), "[ACCESSO]\nVALORE=1B\n");
    PasswordStore::Write(QStringLiteral("1B37"));
    QCOMPARE(PasswordStore::Read(), QStringLiteral("1B37"));
    const QString text = storeText(PasswordStore::Path());
    // One section and one key: the existing ones, not new ones beside them.
    QCOMPARE(text.count(QStringLiteral("["), Qt::CaseInsensitive), 1);
    // Reading back 1B37 is not enough: a second key beside the old one could hide behind a correct
    // Read().
    QCOMPARE(text.count(QStringLiteral("valore"), Qt::CaseInsensitive), 1);
}

void TestCrypt::storeWriteCreatesFile()
{
    TestEnvironment env;
    PasswordStore::Write(QStringLiteral("0C55734A2FF744"));
    QVERIFY(QFile::exists(env.path(QStringLiteral("unins000.dll"))));
    QCOMPARE(CryptDecode(PasswordStore::Read()), QStringLiteral("VELLORA"));
}

// The folder "manca" does not exist, and Write() must throw instead of creating it. The overload
// with a path is used because Path() points into a folder that does exist.
void TestCrypt::storeWriteFailureIsReported()
{
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("manca/unins000.dll"));
    QVERIFY_THROWS_EXCEPTION(PasswordStore::StoreError, PasswordStore::Write(path, QStringLiteral("1B")));
    QVERIFY(!QFile::exists(path));
}

void TestCrypt::storeUnreadableIsReported()
{
    TestEnvironment env;
    // A folder where the store should be: it exists but cannot be read.
    QVERIFY(QDir(env.folder()).mkdir(QStringLiteral("unins000.dll")));
    QVERIFY_THROWS_EXCEPTION(PasswordStore::StoreError, PasswordStore::Read());
}

// The rows rule out the usual Qt calls: trimmed() would remove the no-break space, and toUpper()
// would turn è into È and ß into SS. Only plain blanks and controls at the ends go, and only a to
// z are capitalised; the blank inside "segreto 1" stays.
void TestCrypt::storedForm_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("small letters") << QStringLiteral("segreto") << QStringLiteral("SEGRETO");
    QTest::newRow("blanks and controls around") << QStringLiteral(" \t segreto 1\r\n") << QStringLiteral("SEGRETO 1");
    QTest::newRow("accented letters kept") << QStringLiteral("caffè") << QStringLiteral("CAFFè");
    QTest::newRow("no-break space is not a blank") << QStringLiteral("\u00A0a") << QStringLiteral("\u00A0A");
    QTest::newRow("sharp s kept") << QStringLiteral("straße") << QStringLiteral("STRAßE");
}

void TestCrypt::storedForm()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(PasswordStore::StoredForm(typed), stored);
}

QTEST_MAIN(TestCrypt)
#include "tst_crypt.moc"
