// Replacing a file safely: a write that fails (a full disk above all) is
// reported and leaves the old file as it was; same-file and file-kind checks
// see through every spelling of a path.
#include "common/FullDisk.h"
#include "common/Fixtures.h"

#include "storage/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
void Put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Every name in the folder but the filler of a full disk.
QStringList Entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral(".riempimento"));
    return names;
}
} // namespace

class TestSafeFile : public QObject
{
    Q_OBJECT
private slots:
    void replacesAndCreates();
    void fullDiskKeepsOldFile_data();
    void fullDiskKeepsOldFile();
    void writerStreamsAndCancels();
    void diskFullPartWayThroughALargeStream();
    void refusesWhatIsNotARegularFile_data();
    void refusesWhatIsNotARegularFile();
    void nameTooLongIsSaidSo_data();
    void nameTooLongIsSaidSo();
    void sameFile_data();
    void sameFile();
};

void TestSafeFile::replacesAndCreates()
{
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("dati.xls"));
    QString error;
    QVERIFY(SafeFile::Write(path, "primo", &error));
    QCOMPARE(ReadAll(path), QByteArray("primo"));
    QVERIFY(SafeFile::Write(path, "secondo, più lungo", &error));
    QCOMPARE(ReadAll(path), QByteArray("secondo, più lungo"));
    QVERIFY(SafeFile::Write(path, QByteArray(), &error));
    QCOMPARE(ReadAll(path), QByteArray());
    QCOMPARE(Entries(env.folder()), QStringList{"dati.xls"});

    QVERIFY(!SafeFile::Write(env.path(QStringLiteral("manca/dati.xls")), "x", &error));
    QVERIFY2(error.contains(QStringLiteral("manca")), qPrintable(error));
}

void TestSafeFile::fullDiskKeepsOldFile_data()
{
    QTest::addColumn<int>("size");
    // A few bytes stay in the write buffer of a buffered file and fail only
    // when it is flushed at commit; a large content fails on the way.
    QTest::newRow("small content") << 20;
    QTest::newRow("large content") << 300000;
}

void TestSafeFile::fullDiskKeepsOldFile()
{
    QFETCH(int, size);
    TestEnvironment env;
    FullDisk disk(env.folder());
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));
    const QString path = env.path(QStringLiteral("dati.xls"));
    Put(path, "contenuto precedente");
    QVERIFY(disk.fill());

    QString error;
    QVERIFY(!SafeFile::Write(path, QByteArray(size, 'n'), &error));
    QVERIFY2(error.contains(FullDisk::SystemText()), qPrintable(error));
    QCOMPARE(ReadAll(path), QByteArray("contenuto precedente"));
    QCOMPARE(Entries(env.folder()), QStringList{"dati.xls"}); // no temporary file left

    // A new file on the full disk is not created either.
    QVERIFY(!SafeFile::Write(env.path(QStringLiteral("nuovo.xls")), "abc", &error));
    QVERIFY(!QFile::exists(env.path(QStringLiteral("nuovo.xls"))));
}

// A stream of several megabytes (each full megabyte handed to the disk
// ahead of the sync) meets a disk that fills part-way: the failing write is
// reported, the commit refuses, the old file stays and nothing is left over.
void TestSafeFile::diskFullPartWayThroughALargeStream()
{
    TestEnvironment env;
    FullDisk disk(env.folder(), 3 * 1024);
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));
    const QString path = env.path(QStringLiteral("Vellora.xls"));
    Put(path, "esportazione precedente");

    SafeFile::Writer w(path);
    QVERIFY(w.open());
    const QByteArray piece(256 * 1024, 'r');
    int written = 0;
    while (written < 24 && w.write(piece))
        ++written;
    QVERIFY2(written >= 4 && written < 24, qPrintable(QString::number(written))); // past a megabyte, then full
    QVERIFY2(w.errorString().contains(FullDisk::SystemText()), qPrintable(w.errorString()));
    QVERIFY(!w.commit());
    QCOMPARE(ReadAll(path), QByteArray("esportazione precedente"));
    QCOMPARE(Entries(env.folder()), QStringList{"Vellora.xls"});
}

void TestSafeFile::writerStreamsAndCancels()
{
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("copia.pdf"));
    Put(path, "vecchio");
    {
        SafeFile::Writer w(path);
        QVERIFY(w.open());
        QVERIFY(w.write("nu"));
        QVERIFY(w.write("ovo"));
        w.cancel();
        QVERIFY(!w.commit());
    }
    QCOMPARE(ReadAll(path), QByteArray("vecchio"));
    {
        SafeFile::Writer w(path);
        QVERIFY(w.open());
        QVERIFY(w.write("a metà"));
        // Going out of scope without commit throws the new content away.
    }
    QCOMPARE(ReadAll(path), QByteArray("vecchio"));
    QCOMPARE(Entries(env.folder()), QStringList{"copia.pdf"});
    SafeFile::Writer w(path);
    QVERIFY(w.open() && w.write("nuovo") && w.commit());
    QCOMPARE(ReadAll(path), QByteArray("nuovo"));
}

void TestSafeFile::refusesWhatIsNotARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("expected");
    QTest::newRow("FIFO") << "fifo" << int(SafeFile::Kind::Other);
    QTest::newRow("folder") << "folder" << int(SafeFile::Kind::Directory);
    QTest::newRow("symbolic link to a device") << "device" << int(SafeFile::Kind::Other);
}

void TestSafeFile::refusesWhatIsNotARegularFile()
{
    QFETCH(QString, kind);
    QFETCH(int, expected);
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("uscita"));
    const NotRegular made = kind == QLatin1String("fifo")     ? NotRegular::Fifo
                            : kind == QLatin1String("folder") ? NotRegular::Folder
                                                              : NotRegular::LinkToDevice;
    QVERIFY(MakeNotRegular(path, made));
    QCOMPARE(int(SafeFile::KindOf(path)), expected);

    QString error;
    QVERIFY(!SafeFile::Write(path, "dati", &error));
    QVERIFY2(error.contains(QStringLiteral("non è un file normale")), qPrintable(error));
    QVERIFY(IsStillNotRegular(path, made)); // still there, not replaced
    QCOMPARE(Entries(env.folder()), QStringList{"uscita"});
}

// A name the file system cannot hold is refused with that reason, not as
// something that "is not a regular file". The limit counts bytes.
void TestSafeFile::nameTooLongIsSaidSo_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("tooLong");
    QTest::newRow("200 bytes") << QString(196, QLatin1Char('a')) + ".xls" << false;
    QTest::newRow("256 bytes") << QString(252, QLatin1Char('a')) + ".xls" << true;
#ifndef _WIN32
    // Windows counts a name's characters, not its bytes; under Wine the Linux
    // file system below still counts bytes, so that case is Linux's alone.
    QTest::newRow("130 accented letters, 260 bytes") << QString(130, QChar(0xE0)) << true;
#endif
    QTest::newRow("a folder name too long") << QString(300, QLatin1Char('c')) + "/dati.xls" << true;
}

void TestSafeFile::nameTooLongIsSaidSo()
{
    QFETCH(QString, name);
    QFETCH(bool, tooLong);
    TestEnvironment env;
    const QString path = env.path(name);
    QCOMPARE(SafeFile::NameTooLong(path), tooLong);
    QString error;
    QCOMPARE(SafeFile::Write(path, "dati", &error), !tooLong);
    if (tooLong) {
        QVERIFY2(error.contains(QStringLiteral("troppo lungo")), qPrintable(error));
        QVERIFY2(!error.contains(QStringLiteral("non è un file normale")), qPrintable(error));
        QCOMPARE(Entries(env.folder()), QStringList());
    } else {
        QCOMPARE(ReadAll(path), QByteArray("dati"));
    }
}

void TestSafeFile::sameFile_data()
{
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("same");
    QTest::newRow("same path") << "a.vlr" << true;
    QTest::newRow("with ./ and ..") << "./sotto/../a.vlr" << true;
    QTest::newRow("hard link") << "collegamento.vlr" << true;
#ifdef _WIN32
    // Windows names a file in any letter case and with either separator.
    QTest::newRow("other letter case") << "A.VLR" << true;
    QTest::newRow("backslashes") << ".\\sotto\\..\\a.vlr" << true;
#else
    QTest::newRow("symbolic link") << "simbolico.vlr" << true;
#endif
    QTest::newRow("same content, other file") << "copia.vlr" << false;
    QTest::newRow("missing file") << "manca.vlr" << false;
}

void TestSafeFile::sameFile()
{
    QFETCH(QString, other);
    QFETCH(bool, same);
    TestEnvironment env;
    QVERIFY(QDir(env.folder()).mkdir(QStringLiteral("sotto")));
    Put(env.path(QStringLiteral("a.vlr")), "archivio");
    Put(env.path(QStringLiteral("copia.vlr")), "archivio");
#ifdef _WIN32
    QVERIFY(CreateHardLinkW(reinterpret_cast<const wchar_t *>(
                                QDir::toNativeSeparators(env.path(QStringLiteral("collegamento.vlr"))).utf16()),
                            reinterpret_cast<const wchar_t *>(
                                QDir::toNativeSeparators(env.path(QStringLiteral("a.vlr"))).utf16()),
                            nullptr));
#else
    QCOMPARE(::link(QFile::encodeName(env.path(QStringLiteral("a.vlr"))).constData(),
                    QFile::encodeName(env.path(QStringLiteral("collegamento.vlr"))).constData()), 0);
    QVERIFY(QFile::link(QStringLiteral("a.vlr"), env.path(QStringLiteral("simbolico.vlr"))));
#endif

    // Relative names are taken from the working folder.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(env.folder()));
    const bool result = SafeFile::SameFile(env.path(QStringLiteral("a.vlr")), other);
    QDir::setCurrent(before);
    QCOMPARE(result, same);
}

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
