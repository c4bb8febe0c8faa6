// The password store file: a change touches only the value's bytes; the
// first of repeated sections and keys counts; anything but a small regular
// file is refused at once (a FIFO must not hang, /dev/zero must not be read
// without end); a full disk leaves the store as it was.
#include "common/FullDisk.h"
#include "common/Fixtures.h"

#include "access/PasswordStore.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <sys/stat.h>

namespace {
// Replaces the whole file and closes it on return, so the store sees the complete bytes. A failed
// check leaves Put only; the calling test is marked as failed but runs on.
void Put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}
} // namespace

// Each test makes its own TestEnvironment, puts raw bytes at PasswordStore::Path(), calls Read or
// Write, and compares the entire file, so a change outside the value is noticed too.
class TestPasswordStore : public QObject
{
    Q_OBJECT
private slots:
    void writeChangesOnlyTheValue_data();
    void writeChangesOnlyTheValue();
    void firstOfRepeatedNamesCounts_data();
    void firstOfRepeatedNamesCounts();
    void notARegularFileIsRefused_data();
    void notARegularFileIsRefused();
    void fullDiskKeepsStore();
};

// Each row is the file before and after writing 0C55.
void TestPasswordStore::writeChangesOnlyTheValue_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    const QByteArray bom("\xEF\xBB\xBF");
    // The section and key are found in small letters, and the two blanks on either side of the
    // value stay where they are.
    QTest::newRow("spacing, comments, odd lines, other sections")
        << QByteArray("; installato il 1/2/2020\r\n[Generale]\r\nLingua = IT\r\nriga senza uguale\r\n\r\n"
                      "[accesso]\r\n  valore =  1B37  \r\nAltro=5\r\n[Coda]\r\nX=Y")
        << QByteArray("; installato il 1/2/2020\r\n[Generale]\r\nLingua = IT\r\nriga senza uguale\r\n\r\n"
                      "[accesso]\r\n  valore =  0C55  \r\nAltro=5\r\n[Coda]\r\nX=Y");
    // The mark stands directly before the section name; if it hid that name, a second [Accesso]
    // would be added at the end.
    QTest::newRow("byte-order mark kept") << bom + "[Accesso]\nValore=1B\n" << bom + "[Accesso]\nValore=0C55\n";
    QTest::newRow("mixed line endings kept")
        << QByteArray("[Accesso]\nValore=1B\r\nX=1\n") << QByteArray("[Accesso]\nValore=0C55\r\nX=1\n");
    QTest::newRow("empty value, no final line end")
        << QByteArray("[Accesso]\r\nValore=") << QByteArray("[Accesso]\r\nValore=0C55");
    // The new line goes after Chiave=1 and before the blank line, not at the start of the next
    // section. The Valore under [Altro] is left alone.
    QTest::newRow("key added at the end of its section")
        << QByteArray("[Accesso]\nChiave=1\n\n[Altro]\nValore=XX\n")
        << QByteArray("[Accesso]\nChiave=1\nValore=0C55\n\n[Altro]\nValore=XX\n");
    // The last line is first given the line end it lacks, or the new key would run on into
    // Chiave=1.
    QTest::newRow("key added to a last section without line end")
        << QByteArray("[Accesso]\r\nChiave=1") << QByteArray("[Accesso]\r\nChiave=1\r\nValore=0C55\r\n");
    QTest::newRow("section added with the file's line end")
        << QByteArray("[Altro]\nA=B") << QByteArray("[Altro]\nA=B\n[Accesso]\nValore=0C55\n");
    QTest::newRow("commented-out key is not the key")
        << QByteArray("[Accesso]\n;Valore=1B\n") << QByteArray("[Accesso]\n;Valore=1B\nValore=0C55\n");
    // With no line to copy the ending from, \r\n is used.
    QTest::newRow("empty file") << QByteArray() << QByteArray("[Accesso]\r\nValore=0C55\r\n");
}

void TestPasswordStore::writeChangesOnlyTheValue()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    TestEnvironment env;
    Put(PasswordStore::Path(), before);
    PasswordStore::Write(QStringLiteral("0C55"));
    QCOMPARE(ReadAll(PasswordStore::Path()), after);
    // Reading back shows that Read finds the place Write wrote to, and that it drops the blanks
    // around the value.
    QCOMPARE(PasswordStore::Read(), QStringLiteral("0C55"));
}

void TestPasswordStore::firstOfRepeatedNamesCounts_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("repeated key")
        << QByteArray("[Accesso]\nValore=1B\nVALORE=2C\n") << "1B" << QByteArray("[Accesso]\nValore=0C55\nVALORE=2C\n");
    QTest::newRow("repeated section")
        << QByteArray("[Accesso]\nValore=1B\n[ACCESSO]\nValore=2C\n") << "1B"
        << QByteArray("[Accesso]\nValore=0C55\n[ACCESSO]\nValore=2C\n");
    // The first section decides even without the key: Read gives an empty text, not 2C, and Write
    // adds the key there instead of changing the later one.
    QTest::newRow("key only in the repeated section")
        << QByteArray("[Accesso]\nA=1\n[Accesso]\nValore=2C\n") << ""
        << QByteArray("[Accesso]\nA=1\nValore=0C55\n[Accesso]\nValore=2C\n");
}

void TestPasswordStore::firstOfRepeatedNamesCounts()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, read);
    QFETCH(QByteArray, after);
    TestEnvironment env;
    Put(PasswordStore::Path(), before);
    QCOMPARE(PasswordStore::Read(), read);
    PasswordStore::Write(QStringLiteral("0C55"));
    QCOMPARE(ReadAll(PasswordStore::Path()), after);
}

void TestPasswordStore::notARegularFileIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "fifo" << "non è un file normale";
    QTest::newRow("folder") << "folder" << "non è un file normale";
    QTest::newRow("link to a device") << "device" << "non è un file normale";
    QTest::newRow("larger than 64 KiB") << "large" << "troppo grande";
}

void TestPasswordStore::notARegularFileIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    TestEnvironment env;
    const QString path = PasswordStore::Path();
    QByteArray large;
    if (kind == QLatin1String("fifo")) {
        QVERIFY(MakeNotRegular(path, NotRegular::Fifo));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(MakeNotRegular(path, NotRegular::Folder));
    } else if (kind == QLatin1String("device")) {
        QVERIFY(MakeNotRegular(path, NotRegular::LinkToDevice));
    } else {
        // A valid beginning of 22 bytes and then MaxSize semicolons: 22 bytes over MaxSize, so
        // size is the only ground for refusal.
        large = "[Accesso]\nValore=0C55\n" + QByteArray(PasswordStore::MaxSize, ';');
        Put(path, large);
    }
    // Read goes first, then Write; both must throw, with the reason and the path in the message.
    for (const bool writing : {false, true}) {
        try {
            if (writing)
                PasswordStore::Write(QStringLiteral("1B"));
            else
                PasswordStore::Read();
            QFAIL(writing ? "Write accepted the store" : "Read accepted the store");
        } catch (const PasswordStore::StoreError &e) {
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
        }
    }
    // Refusal must leave things as they were: the large file byte for byte, and the FIFO, folder
    // or link not replaced by a new regular file.
    if (!large.isEmpty())
        QCOMPARE(ReadAll(path), large);
    else
        QVERIFY(!QFileInfo(path).isFile() || QFileInfo(path).isSymLink());
}

void TestPasswordStore::fullDiskKeepsStore()
{
    TestEnvironment env;
    // The order counts: the disk is set up before the store is put on it, and filled only
    // afterwards, or there would be no room for the store itself. Declared after env, the disk
    // also goes away before the folder does.
    FullDisk disk(env.folder());
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));
    const QByteArray before("[Accesso]\r\nValore=0C55734A2FF744\r\n");
    Put(PasswordStore::Path(), before);
    QVERIFY(disk.fill());
    QVERIFY_THROWS_EXCEPTION(PasswordStore::StoreError, PasswordStore::Write(QStringLiteral("1B37")));
    // A Write that emptied the file before finding the disk full would fail here.
    QCOMPARE(ReadAll(PasswordStore::Path()), before);
}

// No widgets are used, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestPasswordStore)
#include "tst_passwordstore.moc"
