// What only Windows does to files: another program holding a file open, 8.3
// short names, hard links, device names, text-mode standard output.
#include "common/TestSupport.h"

#include "base/FileNames.h"
#include "storage/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <windows.h>

namespace {
const wchar_t *Wide(const QString &path) { return reinterpret_cast<const wchar_t *>(path.utf16()); }

void Put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Opens a file as a program that shares nothing would (Excel holds an open
// workbook this way): no other handle may write, rename or delete it.
HANDLE HoldExclusively(const QString &path)
{
    return CreateFileW(Wide(QDir::toNativeSeparators(path)), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

QStringList Leftovers(const QString &folder, const QString &keep)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(keep);
    return names;
}
} // namespace

class TestWindowsFiles : public QObject
{
    Q_OBJECT
private slots:
    void heldTargetReleasedSoonIsReplaced();
    void heldTargetStaysWholeAndIsNamed();
    void sameFileByIdentity();
    void devicesAndPipesAreNotRegularFiles_data();
    void devicesAndPipesAreNotRegularFiles();
    void cliWritesPlainLineEnds();
};

void TestWindowsFiles::heldTargetReleasedSoonIsReplaced()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Vellora.xls"));
    Put(target, "vecchio");
    const HANDLE held = HoldExclusively(target);
    QVERIFY(held != INVALID_HANDLE_VALUE);
    // An antivirus scan: the file is let go after a moment.
    QThread *release = QThread::create([held] {
        QThread::msleep(300);
        CloseHandle(held);
    });
    release->start();
    SafeFile::SetReplaceRetryTime(5000);
    QString error;
    const bool ok = SafeFile::Write(target, "nuovo", &error);
    release->wait();
    delete release;
    QVERIFY2(ok, qPrintable(error));
    QCOMPARE(ReadAll(target), QByteArray("nuovo"));
    QCOMPARE(Leftovers(dir.path(), QStringLiteral("Vellora.xls")), QStringList());
}

void TestWindowsFiles::heldTargetStaysWholeAndIsNamed()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Proprietari e immobili.xls"));
    Put(target, "esportazione precedente");
    const HANDLE held = HoldExclusively(target);
    QVERIFY(held != INVALID_HANDLE_VALUE);
    SafeFile::SetReplaceRetryTime(400);
    QString error;
    const bool ok = SafeFile::Write(target, "nuova esportazione", &error);
    CloseHandle(held);
    QVERIFY(!ok);
    // The message names the file and tells what to do.
    QVERIFY2(error.contains(QDir::toNativeSeparators(target)), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("chiudetelo")), qPrintable(error));
    QCOMPARE(ReadAll(target), QByteArray("esportazione precedente"));
    QCOMPARE(Leftovers(dir.path(), QStringLiteral("Proprietari e immobili.xls")), QStringList());
    // Once let go, the same write goes through.
    QVERIFY(SafeFile::Write(target, "nuova esportazione", &error));
    QCOMPARE(ReadAll(target), QByteArray("nuova esportazione"));
}

void TestWindowsFiles::sameFileByIdentity()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("Condominio con un nome lungo.vlr"));
    const QString other = dir.filePath(QStringLiteral("Altro condominio.vlr"));
    Put(archive, "archivio");
    Put(other, "archivio"); // same bytes, another file
    QVERIFY(SafeFile::SameFile(archive, archive));
    QVERIFY(!SafeFile::SameFile(archive, other));
    QVERIFY(!SafeFile::SameFile(archive, dir.filePath(QStringLiteral("manca.vlr"))));
    // Backslashes and another case spell the same file.
    QVERIFY(SafeFile::SameFile(archive, QDir::toNativeSeparators(archive).toUpper()));

    // A hard link is the same file under another name.
    const QString link = dir.filePath(QStringLiteral("collegamento.xls"));
    QVERIFY(CreateHardLinkW(Wide(QDir::toNativeSeparators(link)), Wide(QDir::toNativeSeparators(archive)), nullptr));
    QVERIFY(SafeFile::SameFile(archive, link));
    QVERIFY(!SafeFile::SameFile(other, link));

    // The 8.3 short name, where the volume gives one.
    wchar_t shortName[MAX_PATH];
    const DWORD n = GetShortPathNameW(Wide(QDir::toNativeSeparators(archive)), shortName, MAX_PATH);
    QVERIFY(n > 0 && n < MAX_PATH);
    QVERIFY(SafeFile::SameFile(archive, QString::fromWCharArray(shortName, int(n))));
}

void TestWindowsFiles::devicesAndPipesAreNotRegularFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("NUL") << QStringLiteral("NUL");
    QTest::newRow("NUL in a folder, with an extension") << QStringLiteral("%1\\nul.vlr");
    QTest::newRow("CON") << QStringLiteral("CON");
    QTest::newRow("pipe") << QStringLiteral("\\\\.\\pipe\\vellora-prova");
}

void TestWindowsFiles::devicesAndPipesAreNotRegularFiles()
{
    QFETCH(QString, path);
    QTemporaryDir dir;
    if (path.contains(QStringLiteral("%1")))
        path = path.arg(QDir::toNativeSeparators(dir.path()));
    HANDLE pipe = INVALID_HANDLE_VALUE;
    if (path.contains(QStringLiteral("pipe"))) {
        pipe = CreateNamedPipeW(Wide(path), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, PIPE_UNLIMITED_INSTANCES, 512, 512,
                                0, nullptr);
        QVERIFY(pipe != INVALID_HANDLE_VALUE);
    }
    const SafeFile::Kind kind = SafeFile::KindOf(path);
    if (pipe != INVALID_HANDLE_VALUE)
        CloseHandle(pipe);
    QCOMPARE(int(kind), int(SafeFile::Kind::Other));
    // A safe write never replaces a device: it says so and writes nothing.
    if (!path.contains(QStringLiteral("pipe"))) {
        QString error;
        QVERIFY(!SafeFile::Write(path, "dati", &error));
        QVERIFY2(error.contains(QStringLiteral("non è un file normale")), qPrintable(error));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestWindowsFiles::cliWritesPlainLineEnds()
{
    TestEnvironment env;
    const QString archive = env.path(QStringLiteral("Prova.vlr"));
    WriteArchive(archive, {MakeScheda({{QStringLiteral("Condomino"), QStringLiteral("Rossi Mario")},
                                       {QStringLiteral("Note"), QStringLiteral("prima riga")}})});
    const CliRun run = RunCli({QStringLiteral("dump"), archive});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains('\n'));
    // Standard output is binary: "\n" stays "\n".
    QVERIFY2(!run.out.contains('\r'), run.out.constData());
    QVERIFY(run.out.contains("Rossi Mario"));
    // Messages too.
    const CliRun bad = RunCli({QStringLiteral("dump"), env.path(QStringLiteral("manca.vlr"))});
    QCOMPARE(bad.exitCode, 2);
    QVERIFY(bad.err.endsWith('\n'));
    QVERIFY2(!bad.err.contains('\r'), bad.err.constData());
}

QTEST_GUILESS_MAIN(TestWindowsFiles)
#include "tst_windows_files.moc"
