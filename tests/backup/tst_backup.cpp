// Backup copies through vellora-cli as a user runs it: a copy restores every
// file byte for byte; a copy that was changed, or that names a place outside
// the program folder, restores nothing; a copy taken while another process
// appends holds whole batches only; a full disk leaves no partial copy and
// no half-restored folder.
#include "backup/Backup.h"
#include "backup/ZipIo.h"
#include "common/FullDisk.h"
#include "common/TestSupport.h"
#include "storage/TArchivio.h"

#include <QtTest>

#include <cerrno>
#include <cstring>

#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace {

// Everything under a folder: relative path -> bytes, folders as "<cartella>".
QMap<QString, QByteArray> Snapshot(const QString &folder)
{
    // Comparing two of these maps checks names, contents and the presence of folders, empty ones
    // included, in a single QCOMPARE. Times and permissions are not part of it.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir root(folder);
    while (it.hasNext()) {
        it.next();
        // Paths are relative to the folder, so a snapshot taken after the folder was deleted and
        // restored can be compared with an earlier one.
        const QString rel = root.relativeFilePath(it.filePath());
        files.insert(rel, it.fileInfo().isDir() ? QByteArray("<cartella>") : ReadAll(it.filePath()));
    }
    return files;
}

// Makes the missing parent folders and replaces a file that exists. The file is opened without
// text mode, so line ends are written as given on Windows too. A check that fails in here marks
// the test as failed but returns only from this helper: the caller goes on.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// 64 lowercase hex digits, the form in which the manifest lists a file.
QByteArray Sha(const QByteArray &b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex(); }

// One entry of a zip made by hand.
struct ZipEntry {
    QString name;
    QByteArray data;
    bool stored = false; // no compression: its bytes lie in the zip as they are
    uLong unixMode = 0;  // made on Unix with this mode (a link: 0120777)
};

// Writes a zip with the entries and, unless 'manifest' is given, a manifest
// that lists every entry with its true hash and size.
void WriteZip(const QString &path, const QList<ZipEntry> &entries, const QByteArray *manifest = nullptr)
{
    ZipIo io;
    // minizip hands this pointer unread to the open function it was given. It points to a QString,
    // not to a C string, so the zip can be opened only through ZipIo's functions.
    QString name = path;
    zipFile zf = zipOpen2_64(&name, APPEND_STATUS_CREATE, nullptr, io.functions());
    QVERIFY(zf);
    // The manifest starts with heading lines closed by an empty line. After them comes one line
    // for each file: hash, two blanks, size, two blanks, path.
    QByteArray list = "Vellora - copia di sicurezza\nVersione: 3.0\nData: 2026-01-01 10:00:00\nPostazione: prova\n\n";
    QList<ZipEntry> all = entries;
    for (const ZipEntry &e : entries)
        list += Sha(e.data) + "  " + QByteArray::number(e.data.size()) + "  " + e.name.toUtf8() + "\n";
    // The manifest goes in last and does not list itself, since its own hash could not be known
    // while it is being written. Passing one in lets a test make the list and the entries
    // disagree.
    all.append({QStringLiteral("MANIFEST.txt"), manifest ? *manifest : list});
    for (const ZipEntry &e : all) {
        zip_fileinfo info = {};
        // The month stays 0, which is January. The day counts from 1, so it has to be set for the
        // date to be valid.
        info.tmz_date.tm_year = 2026;
        info.tmz_date.tm_mday = 1;
        // Zip keeps the Unix mode in the upper 16 bits of the external attributes: 0120777 is
        // 0xA1FF, stored as 0xA1FF0000. The upper byte of "made by" further down must be 3, for
        // Unix, or a reader has no reason to take these bits as a mode.
        info.external_fa = e.unixMode << 16;
        // Bit 11 of the flags marks the entry name as UTF-8, which accented names need. The
        // negative window size asks for raw deflate data without a zlib header, as the zip format
        // requires.
        QCOMPARE(zipOpenNewFileInZip4_64(zf, e.name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                         e.stored ? 0 : Z_DEFLATED, e.stored ? 0 : Z_DEFAULT_COMPRESSION, 0,
                                         -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                         e.unixMode ? (3 << 8) | 20 : 0, 1 << 11, 0),
                 ZIP_OK);
        QCOMPARE(zipWriteInFileInZip(zf, e.data.constData(), unsigned(e.data.size())), ZIP_OK);
        QCOMPARE(zipCloseFileInZip(zf), ZIP_OK);
    }
    // Closing writes the central directory, the list by which a reader finds the entries. The zip
    // cannot be read before this.
    QCOMPARE(zipClose(zf, nullptr), ZIP_OK);
}

// The entries of a zip: name -> bytes.
QMap<QString, QByteArray> ReadZip(const QString &path)
{
    // A zip that does not open gives an empty map, so the caller's check fails on a missing entry
    // and not in here.
    QMap<QString, QByteArray> entries;
    ZipIo io;
    QString name = path;
    unzFile uf = unzOpen2_64(&name, io.functions());
    if (!uf)
        return entries;
    for (int rc = unzGoToFirstFile(uf); rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
        char entryName[1024];
        unz_file_info64 info;
        unzGetCurrentFileInfo64(uf, &info, entryName, sizeof entryName, nullptr, 0, nullptr, 0);
        // The buffer takes its size from the entry's header, so one read call can fetch the whole
        // entry.
        QByteArray data(qsizetype(info.uncompressed_size), '\0');
        unzOpenCurrentFile(uf);
        unzReadCurrentFile(uf, data.data(), unsigned(data.size()));
        unzCloseCurrentFile(uf);
        entries.insert(QString::fromUtf8(entryName), data);
    }
    unzClose(uf);
    return entries;
}

// An archive is its records one after the other, each TScheda::Size bytes, with no header or
// separator. Three owners give three times that size, and an empty list gives an empty file.
QByteArray Records(const QStringList &owners)
{
    QByteArray bytes;
    for (const QString &o : owners)
        bytes.append(MakeScheda({{"Condomino", o}}).Data(), TScheda::Size);
    return bytes;
}

// A program folder with one of everything a copy takes.
void FillProgramFolder(const QString &folder)
{
    // The names are appended as they are, so the folder must end in a slash. The two archives hold
    // 3 + 1 = 4 records, numbers that cancelLeavesNothingBehind counts on: a change here has to be
    // made there too.
    WriteFile(folder + "Via Roma 3.vlr", Records({"Rossi Mario", "Bianchi Anna", "Verdi Luca"}));
    WriteFile(folder + "Via Roma 3.vlr.storico", "2026-01-01 10:00\tscheda 1\tCondomino\t\tRossi Mario\n");
    WriteFile(folder + QStringLiteral("Condominio Sole è.vlr"), Records({"Neri"}));
    // A small text file with a section and a value, despite its extension. It belongs to the data
    // a copy takes.
    WriteFile(folder + "unins000.dll", "[Accesso]\r\nValore=ABCDEF\r\n");
    WriteFile(folder + "Documenti_Allegati/rogito.pdf", QByteArray(70000, 'p') + "fine");
    WriteFile(folder + QStringLiteral("Documenti_Allegati/Pratiche/perizia però.txt"), "testo");
    WriteFile(folder + "Vellora.xls", "<table></table>");
    WriteFile(folder + "Proprietari_e_Immobili.xlsx", "PK\x03\x04 finto");
}

// On success the program prints the path of the new zip and nothing else on its standard output;
// warnings go to the error output. Trimming takes off the line end.
QString ZipOf(const CliRun &r) { return QString::fromUtf8(r.out).trimmed(); }

} // namespace

// The tests share no state: each makes its own folder. backup-verify exits with 0 for a whole
// copy, 1 for a copy that was changed and 2 for what is no copy at all, while backup-restore
// answers 2 whenever it refuses. Two tests call Backup directly instead, one to take copies in
// quick succession and one to cancel at a chosen point.
class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    void copyThenRestoreGivesBackEveryFileByteForByte();
    void copyTakesNothingElseAndReplacedFilesAreKeptAside();
    void onlyOneArchiveRestoresItWithItsJournal_data();
    void onlyOneArchiveRestoresItWithItsJournal();
    void oddFilesAreLeftOutAndNamed();
    void damagedCopyIsNamedAndRestoresNothing_data();
    void damagedCopyIsNamedAndRestoresNothing();
    void hostileNamesAreRefused_data();
    void hostileNamesAreRefused();
    void whatIsNoCopyExitsTwo_data();
    void whatIsNoCopyExitsTwo();
    void copyDuringAppendsHoldsWholeBatches();
    void copiesAtOnceIntoOneFolderKeepApart();
    void fullDiskAtDestinationLeavesNoZip();
    void restoreOntoFullDiskLeavesFolderAsItWas();
    void cancelLeavesNothingBehind_data();
    void cancelLeavesNothingBehind();
    void handOverHoldsOneCondominium();
};

void TestBackup::copyThenRestoreGivesBackEveryFileByteForByte()
{
    TestEnvironment env;
    const QString program = env.path("Vellora/"), dest = env.path("chiavetta/");
    QVERIFY(QDir().mkpath(dest));
    FillProgramFolder(program);
    const QMap<QString, QByteArray> before = Snapshot(program);

    const CliRun copy = RunCli({"backup", dest, "--cartella", program});
    QVERIFY2(copy.exitCode == 0, copy.err.constData());
    const QString zip = ZipOf(copy);
    // The name goes down to the minute, as in Vellora-copia-2026-01-01-1000.zip. Two copies within
    // one minute would share it; copiesAtOnceIntoOneFolderKeepApart covers that case.
    QVERIFY2(QRegularExpression(QStringLiteral("Vellora-copia-\\d{4}-\\d\\d-\\d\\d-\\d{4}\\.zip$")).match(zip).hasMatch(),
             qPrintable(zip));
    // The zip must be alone in the folder: a working file left beside it would show up here.
    QCOMPARE(QDir(dest).entryList(QDir::Files), QStringList{QFileInfo(zip).fileName()});

    const CliRun check = RunCli({"backup-verify", zip});
    QCOMPARE(check.exitCode, 0);

    // The disk is lost: the folder comes back from the copy alone.
    QVERIFY(QDir(program).removeRecursively());
    const CliRun restore = RunCli({"backup-restore", zip, "--cartella", program});
    QVERIFY2(restore.exitCode == 0, restore.err.constData());
    // The whole folder is compared, so this also shows that a restore which replaced nothing
    // leaves no folder for old files behind.
    QCOMPARE(Snapshot(program), before);
}

void TestBackup::copyTakesNothingElseAndReplacedFilesAreKeptAside()
{
    TestEnvironment env;
    const QString program = env.path("Vellora/"), dest = env.path("copie/");
    QVERIFY(QDir().mkpath(dest));
    FillProgramFolder(program);
    // Two files in the program folder that are not the user's data and must stay out of the copy.
    WriteFile(program + "vellora", "il programma");
    WriteFile(program + "Guida.pdf", "la guida");
    const QMap<QString, QByteArray> before = Snapshot(program);

    const QString zip = ZipOf(RunCli({"backup", dest, "--cartella", program}));
    const QMap<QString, QByteArray> entries = ReadZip(zip);
    QVERIFY(!entries.contains("vellora"));
    QVERIFY(!entries.contains("Guida.pdf"));
    // The manifest names each data file with its hash and size, nothing else.
    QStringList listed;
    for (const QByteArray &line : entries.value("MANIFEST.txt").split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        // Splitting at single blanks turns the double ones into empty parts: hash, empty, size,
        // empty, then the path, which may itself hold blanks and give more parts. The heading
        // lines drop out because their first word is not 64 characters long.
        if (parts.size() >= 5 && parts[0].size() == 64) {
            // The path is cut from the whole line because it can contain blanks. For a size of
            // 70004, five digits, it starts at 64 + 2 + 5 + 2 = 73.
            const QString path = QString::fromUtf8(line.mid(64 + 2 + parts[2].size() + 2));
            QCOMPARE(parts[0], Sha(before.value(path)));
            QCOMPARE(parts[2].toLongLong(), qint64(before.value(path).size()));
            listed << path;
        }
    }
    // The snapshot also holds folders, which the manifest does not list, so they are taken out
    // with the two program files. Map keys come sorted; the list read from the manifest is sorted
    // below to match.
    QStringList data = before.keys();
    data.removeAll("vellora");
    data.removeAll("Guida.pdf");
    data.removeAll("Documenti_Allegati");
    data.removeAll("Documenti_Allegati/Pratiche");
    listed.sort();
    QCOMPARE(listed, data);

    // Records changed since the copy: the restore keeps them aside.
    WriteFile(program + "Via Roma 3.vlr", Records({"Cambiato"}));
    WriteFile(program + "Nuovo.vlr", Records({"Dopo la copia"}));
    const CliRun restore = RunCli({"backup-restore", zip, "--cartella", program});
    QVERIFY2(restore.exitCode == 0, restore.err.constData());
    QCOMPARE(ReadAll(program + "Via Roma 3.vlr"), before.value("Via Roma 3.vlr"));
    QCOMPARE(ReadAll(program + "Nuovo.vlr"), Records({"Dopo la copia"})); // not in the copy: left alone
    const QStringList aside = QDir(program).entryList({"Ripristino-precedente-*"}, QDir::Dirs);
    QCOMPARE(aside.size(), 1);
    QVERIFY(QRegularExpression(QStringLiteral("^Ripristino-precedente-\\d{4}-\\d\\d-\\d\\d-\\d{4}$")).match(aside[0]).hasMatch());
    QCOMPARE(ReadAll(program + aside[0] + "/Via Roma 3.vlr"), Records({"Cambiato"}));
    // This file had not changed since the copy, yet it is kept aside too: the restore sets aside
    // what it replaces without looking for a difference.
    QCOMPARE(ReadAll(program + aside[0] + QStringLiteral("/Documenti_Allegati/Pratiche/perizia però.txt")), "testo");
    // The restore's working folder must be gone once it has succeeded, and it is looked for among
    // hidden folders as well.
    QVERIFY(QDir(program).entryList({"Ripristino-in-corso-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
}

void TestBackup::onlyOneArchiveRestoresItWithItsJournal_data()
{
    QTest::addColumn<QString>("only");
    QTest::newRow("file name") << "Via Roma 3.vlr";
    QTest::newRow("other case") << "via roma 3.VLR";
    QTest::newRow("condominium name") << "Via Roma 3";
}

void TestBackup::onlyOneArchiveRestoresItWithItsJournal()
{
    TestEnvironment env;
    const QString program = env.path("Vellora/"), dest = env.path("copie/");
    QVERIFY(QDir().mkpath(dest));
    FillProgramFolder(program);
    const QMap<QString, QByteArray> original = Snapshot(program);
    const QString zip = ZipOf(RunCli({"backup", dest, "--cartella", program}));

    // Files of this archive and files of others are all changed, so the checks below can tell what
    // the restore touched. The other archive and the settings must keep their new contents.
    WriteFile(program + "Via Roma 3.vlr", Records({"Perso"}));
    WriteFile(program + "Via Roma 3.vlr.storico", "");
    WriteFile(program + QStringLiteral("Condominio Sole è.vlr"), Records({"Resta così"}));
    WriteFile(program + "unins000.dll", "[Accesso]\r\nValore=NUOVA\r\n");
    // A batch cut short after the copy: its journal would make the next
    // writer cut the restored archive. It goes aside with the archive.
    WriteFile(program + "Via Roma 3.vlr.lotto", "lunghezza prima: 0\n");

    // Named as the archive's file, in another case, or without .vlr.
    QFETCH(QString, only);
    const CliRun restore = RunCli({"backup-restore", zip, "--cartella", program, "--only", only});
    QVERIFY2(restore.exitCode == 0, restore.err.constData());
    QCOMPARE(ReadAll(program + "Via Roma 3.vlr"), original.value("Via Roma 3.vlr"));
    QCOMPARE(ReadAll(program + "Via Roma 3.vlr.storico"), original.value("Via Roma 3.vlr.storico"));
    QCOMPARE(ReadAll(program + QStringLiteral("Condominio Sole è.vlr")), Records({"Resta così"}));
    QCOMPARE(ReadAll(program + "unins000.dll"), "[Accesso]\r\nValore=NUOVA\r\n");
    QVERIFY(!QFileInfo::exists(program + "Via Roma 3.vlr.lotto"));
    const QStringList aside = QDir(program).entryList({"Ripristino-precedente-*"}, QDir::Dirs);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(ReadAll(program + aside[0] + "/Via Roma 3.vlr.lotto"), "lunghezza prima: 0\n");
    QCOMPARE(ReadAll(program + aside[0] + "/Via Roma 3.vlr"), Records({"Perso"}));

    // Taken after the first restore, so it includes the folder with the old files. The request for
    // an unknown archive must not add a second such folder or move anything.
    const QMap<QString, QByteArray> now = Snapshot(program);
    const CliRun missing = RunCli({"backup-restore", zip, "--cartella", program, "--only", "Assente.vlr"});
    QCOMPARE(missing.exitCode, 2);
    QVERIFY(missing.err.contains("Assente.vlr"));
    QCOMPARE(Snapshot(program), now);
}

void TestBackup::oddFilesAreLeftOutAndNamed()
{
    TestEnvironment env;
    const QString program = env.path("Vellora/"), dest = env.path("copie/");
    QVERIFY(QDir().mkpath(dest));
    FillProgramFolder(program);
    // A name Windows refuses, and a link to a file outside the folder.
    WriteFile(program + "Documenti_Allegati/ore 10:30.txt", "due punti");
    // (Windows makes no link a test can make: QFile::link writes a shortcut,
    // an ordinary file, and Wine cannot make a symbolic link.)
    WriteFile(env.path("fuori.txt"), "fuori");
#ifndef Q_OS_WIN
    const bool link = true;
    QVERIFY(QFile::link(env.path("fuori.txt"), program + "Documenti_Allegati/collegamento.txt"));
#else
    const bool link = false;
#endif

    const CliRun copy = RunCli({"backup", dest, "--cartella", program});
    // Leaving a file out does not make the copy fail: the exit code stays 0 and the error output
    // is the one place where the user learns of it.
    QVERIFY2(copy.exitCode == 0, copy.err.constData());
    const QString err = QString::fromUtf8(copy.err);
    QVERIFY2(err.contains("Documenti_Allegati/ore 10:30.txt"), copy.err.constData());
    // Where no link could be made the condition is true at once, so the check applies only on
    // systems that have the link.
    QVERIFY2(!link || err.contains("Documenti_Allegati/collegamento.txt"), copy.err.constData());
    const QMap<QString, QByteArray> entries = ReadZip(ZipOf(copy));
    QVERIFY(entries.contains("Documenti_Allegati/rogito.pdf"));
    QVERIFY(!entries.contains("Documenti_Allegati/ore 10:30.txt"));
    QVERIFY(!link || !entries.contains("Documenti_Allegati/collegamento.txt"));
    // A file left out must be missing from the manifest as well, or the check would report it as
    // lost.
    QCOMPARE(RunCli({"backup-verify", ZipOf(copy)}).exitCode, 0);
}

void TestBackup::damagedCopyIsNamedAndRestoresNothing_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("named"); // the line backup-verify must print

    // These first two rows give the same message but are caught in different ways: here the zip's
    // own checksum no longer fits its data, while in the next row the zip is sound and only the
    // manifest's hash disagrees.
    QTest::newRow("one byte of an archive changed in the zip") << "byte" << "modificato: Via Roma 3.vlr";
    QTest::newRow("an archive's content no longer its manifest's") << "content" << "modificato: Via Roma 3.vlr";
    QTest::newRow("a file left out") << "missing" << "mancante: unins000.dll";
    QTest::newRow("a file added") << "extra" << "in più: Aggiunto.vlr";
}

void TestBackup::damagedCopyIsNamedAndRestoresNothing()
{
    QFETCH(QString, damage);
    QFETCH(QString, named);
    TestEnvironment env;
    const QString program = env.path("Vellora/");
    const QByteArray archive = Records({"Rossi Mario", "Bianchi Anna"});
    // The folder holds other contents than the copy for both files, so even one of them restored
    // before the refusal would change the snapshot.
    WriteFile(program + "Via Roma 3.vlr", Records({"Ora diverso"}));
    WriteFile(program + "unins000.dll", "ora diverso");
    const QMap<QString, QByteArray> before = Snapshot(program);

    QList<ZipEntry> entries = {{"Via Roma 3.vlr", archive, true}, {"unins000.dll", "[Accesso]\r\nValore=X\r\n"}};
    // Built before any damage is done, so it always describes the undamaged entries.
    QByteArray manifest = "Vellora - copia di sicurezza\nVersione: 3.0\nData: 2026-01-01 10:00:00\nPostazione: prova\n\n";
    for (const ZipEntry &e : entries)
        manifest += Sha(e.data) + "  " + QByteArray::number(e.data.size()) + "  " + e.name.toUtf8() + "\n";
    // The byte changes before the zip is written, so the zip gets a checksum that fits the altered
    // data. The size stays the same, which leaves the hash as the one thing that can reveal it.
    if (damage == "content")
        entries[0].data[100] = 'X';
    if (damage == "missing")
        entries.removeLast();
    if (damage == "extra")
        entries.append({"Aggiunto.vlr", Records({"Estraneo"})});
    const QString zip = env.path("copia.zip");
    WriteZip(zip, entries, &manifest);
    if (damage == "byte") {
        // Stored without compression: the owner's name lies in the zip as it is.
        QByteArray bytes = ReadAll(zip);
        // Found in the raw bytes of the zip because this entry is stored. Changing B to b keeps
        // every length and offset, so the zip still opens and only the content is wrong.
        const qsizetype at = bytes.indexOf("Bianchi Anna");
        QVERIFY(at > 0);
        bytes[at] = 'b';
        WriteFile(zip, bytes);
    }

    const CliRun check = RunCli({"backup-verify", zip});
    QCOMPARE(check.exitCode, 1);
    QVERIFY2(QString::fromUtf8(check.out).contains(named), check.out.constData());

    const CliRun restore = RunCli({"backup-restore", zip, "--cartella", program});
    QCOMPARE(restore.exitCode, 2);
    // The restore has to name the same file as the check did, here on the error output, so the
    // user learns why nothing came back.
    QVERIFY2(QString::fromUtf8(restore.err).contains(named), restore.err.constData());
    QCOMPARE(Snapshot(program), before);
}

void TestBackup::hostileNamesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("unixMode");

    QTest::newRow("parent folder") << "../fuori.vlr" << 0u;
    // Starts inside a folder that is allowed and climbs out of it: two steps up from
    // Documenti_Allegati lead to the folder above the program's. Looking at the start of the name
    // alone would miss it.
    QTest::newRow("parent folder further in") << "Documenti_Allegati/../../fuori.vlr" << 0u;
    QTest::newRow("absolute path") << "/tmp/fuori.vlr" << 0u;
    QTest::newRow("drive letter") << "C:/fuori.vlr" << 0u;
    QTest::newRow("backslashes") << "..\\fuori.vlr" << 0u;
    QTest::newRow("device name") << "Documenti_Allegati/CON.txt" << 0u;
    // The name itself is harmless; what must be refused is the mode, which makes the entry a
    // symbolic link.
    QTest::newRow("symbolic link") << "Documenti_Allegati/collegamento" << 0120777u;
}

void TestBackup::hostileNamesAreRefused()
{
    QFETCH(QString, name);
    QFETCH(uint, unixMode);
    TestEnvironment env;
    const QString program = env.path("Vellora/");
    WriteFile(program + "A.vlr", Records({"Prima"}));

    const QString zip = env.path("ostile.zip");
    // A link's data is its target, outside the folder.
    WriteZip(zip, {{"A.vlr", Records({"Dalla copia"})},
                   {name, unixMode ? env.path("fuori.vlr").toUtf8() : QByteArray("ostile"), false, uLong(unixMode)}});
    // Taken of the folder above the program's, so that a file written one level up would show in
    // the comparison. The absolute path lies outside even this and gets a check of its own.
    const QMap<QString, QByteArray> withZip = Snapshot(env.folder());

    const CliRun check = RunCli({"backup-verify", zip});
    QCOMPARE(check.exitCode, 1);
    QVERIFY2(QString::fromUtf8(check.out).contains(QStringLiteral("non ammesso: ") + name), check.out.constData());

    const CliRun restore = RunCli({"backup-restore", zip, "--cartella", program});
    QCOMPARE(restore.exitCode, 2);
    QCOMPARE(Snapshot(env.folder()), withZip);
    QVERIFY(!QFileInfo::exists("/tmp/fuori.vlr"));
}

void TestBackup::whatIsNoCopyExitsTwo_data()
{
    // The meaning of the bytes depends on the second column: without a zip they are the whole
    // file, with one they are the manifest. Empty bytes with a zip mean a zip that holds an
    // archive but no manifest.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("zip");
    QTest::newRow("no zip at all") << QByteArray("testo qualsiasi") << false;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("zip without manifest") << QByteArray() << true;
    QTest::newRow("manifest of something else") << QByteArray("elenco\n\nabc  3  A.vlr\n") << true;
    // The heading is right and only the hash is unreadable, so a check of the first lines alone
    // would take this for a copy.
    QTest::newRow("manifest line that does not read")
        << QByteArray("Vellora - copia di sicurezza\nVersione: 3.0\n\nnon un hash  3  A.vlr\n") << true;
}

void TestBackup::whatIsNoCopyExitsTwo()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, zip);
    TestEnvironment env;
    const QString program = env.path("Vellora/");
    WriteFile(program + "A.vlr", Records({"Prima"}));
    const QString file = env.path("copia.zip");
    if (!zip) {
        WriteFile(file, bytes);
    } else {
        ZipIo io;
        QString name = file;
        zipFile zf = zipOpen2_64(&name, APPEND_STATUS_CREATE, nullptr, io.functions());
        QVERIFY(zf);
        const QByteArray entry = bytes.isEmpty() ? QByteArray("A.vlr") : QByteArray("MANIFEST.txt");
        const QByteArray data = bytes.isEmpty() ? Records({"X"}) : bytes;
        zip_fileinfo info = {};
        QCOMPARE(zipOpenNewFileInZip(zf, entry.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6), ZIP_OK);
        QCOMPARE(zipWriteInFileInZip(zf, data.constData(), unsigned(data.size())), ZIP_OK);
        QCOMPARE(zipCloseFileInZip(zf), ZIP_OK);
        QCOMPARE(zipClose(zf, nullptr), ZIP_OK);
    }
    const QMap<QString, QByteArray> before = Snapshot(program);
    // 2 and not 1: a file that is no copy must be told apart from a copy with damaged contents.
    QCOMPARE(RunCli({"backup-verify", file}).exitCode, 2);
    QCOMPARE(RunCli({"backup-restore", file, "--cartella", program}).exitCode, 2);
    QCOMPARE(Snapshot(program), before);
    // Nor is a missing program folder left made.
    QCOMPARE(RunCli({"backup-restore", file, "--cartella", env.path("Nuova")}).exitCode, 2);
    QVERIFY(!QFileInfo::exists(env.path("Nuova")));
}

void TestBackup::copyDuringAppendsHoldsWholeBatches()
{
    // Another workstation adds records in batches, each written record by
    // record; copies are taken while it does. Under the archive's lock a copy
    // sees whole batches only.
    TestEnvironment env;
    const QString program = env.path("Vellora/"), dest = env.path("copie/");
    QVERIFY(QDir().mkpath(dest));
    WriteFile(program + "Cantiere.vlr", QByteArray());
    constexpr int kBatch = 400;
    constexpr int kBatches = 20;
    QStringList owners;
    QJsonArray batch;
    for (int i = 1; i <= kBatch; ++i) {
        // The same names make both the JSON for the program and the bytes expected in the archive,
        // so the two cannot drift apart.
        owners << QStringLiteral("Condomino %1").arg(i);
        batch.append(QJsonObject{{"Condomino", owners.last()}});
    }
    const QByteArray input = QJsonDocument(batch).toJson(QJsonDocument::Compact);
    const QByteArray oneBatch = Records(owners);

    // Each round starts on an empty archive, so that the copies are quick
    // and many of them fall while the batch is being written.
    QSet<qint64> counts;
    int copies = 0;
    for (int round = 0; round < kBatches; ++round) {
        QVERIFY(QFile::resize(program + "Cantiere.vlr", 0));
        QProcess appender;
        appender.start(QStringLiteral(VELLORA_CLI_PATH), {"add", program + "Cantiere.vlr", "-"});
        appender.write(input);
        // The "-" makes the program read its records from standard input. Closing the channel
        // marks their end; without it the process would go on waiting for more.
        appender.closeWriteChannel();
        do {
            // Copies are made inside the test's process, because starting the program each time
            // would leave fewer of them within the short time the batch takes to write.
            Backup::CopyOptions options;
            options.programFolder = program;
            options.destination = dest;
            const Backup::CopyResult copy = Backup::MakeCopy(options);
            QVERIFY2(copy.ok, qPrintable(copy.error));
            const QByteArray copied = ReadZip(copy.zipPath).value("Cantiere.vlr");
            QVERIFY(QFile::remove(copy.zipPath));
            ++copies;
            // The archive was empty when the round began, so a copy may hold 0 records or all 400.
            // Any number between means it read the file while the batch was half written.
            QVERIFY2(copied.isEmpty() || copied == oneBatch,
                     qPrintable(QStringLiteral("a copy holds %1 records").arg(copied.size() / double(TScheda::Size))));
            // The count reported must belong to the bytes in the zip, not to a look at the archive
            // before or after they were read.
            QCOMPARE(copy.records, copied.size() / TScheda::Size);
            counts.insert(copied.size());
        } while (!appender.waitForFinished(0) && appender.state() != QProcess::NotRunning);
        QCOMPARE(appender.exitStatus(), QProcess::NormalExit);
        QCOMPARE(appender.exitCode(), 0);
        QCOMPARE(ReadAll(program + "Cantiere.vlr"), oneBatch);
    }
    // Some copies saw the batch and some did not: they ran while it was written.
    QVERIFY2(counts.size() > 1, qPrintable(QStringLiteral("%1 copies, all of one size").arg(copies)));
}

void TestBackup::copiesAtOnceIntoOneFolderKeepApart()
{
    // Several workstations closing the program at the same minute, with the
    // automatic copy into one shared folder: each copy gets a name of its own.
    TestEnvironment env;
    const QString program = env.path("Vellora/"), dest = env.path("condivisa/");
    QVERIFY(QDir().mkpath(dest));
    FillProgramFolder(program);
    constexpr int kCopies = 8;
    QList<QProcess *> processes;
    // All the processes are started before any is waited for, so that they overlap and compete for
    // the same name.
    for (int i = 0; i < kCopies; ++i) {
        auto *p = new QProcess(this);
        p->start(QStringLiteral(VELLORA_CLI_PATH), {"backup", dest, "--cartella", program});
        processes << p;
    }
    QStringList printed;
    for (QProcess *p : processes) {
        QVERIFY(p->waitForFinished(120000));
        QVERIFY2(p->exitCode() == 0, qPrintable(QString::fromUtf8(p->readAllStandardError())));
        printed << QString::fromUtf8(p->readAllStandardOutput()).trimmed();
        delete p;
    }
    // If two processes had printed the same path, fewer than 8 would remain. Counting the files as
    // well shows that none was overwritten, and checking each one shows that no two wrote into the
    // same zip.
    printed.removeDuplicates();
    QCOMPARE(printed.size(), kCopies);
    QCOMPARE(QDir(dest).entryList(QDir::Files).size(), kCopies);
    for (const QString &zip : printed)
        QCOMPARE(RunCli({"backup-verify", zip}).exitCode, 0);
}

void TestBackup::fullDiskAtDestinationLeavesNoZip()
{
    TestEnvironment env;
    const QString program = env.path("Vellora/"), dest = env.path("chiavetta");
    QVERIFY(QDir().mkpath(dest));
    // The small disk takes the place of the destination before anything is written there. The
    // program folder stays outside it, so only the copy can run out of room.
    FullDisk disk(dest, 256);
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));
    FillProgramFolder(program);
    // Attachments that do not compress and do not fit.
    QByteArray noise(400 * 1024, '\0');
    quint32 x = 12345;
    for (char &c : noise) {
        // A simple number generator with a fixed start, so the bytes are the same in each run.
        // Unsigned overflow wraps as intended, and the highest byte is taken because the low bits
        // of such a generator repeat quickly.
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    WriteFile(program + "Documenti_Allegati/scansione.jpg", noise);

    const CliRun copy = RunCli({"backup", dest, "--cartella", program});
    QCOMPARE(copy.exitCode, 2);
    QVERIFY2(QString::fromUtf8(copy.err).contains(FullDisk::SystemText()), copy.err.constData());
    // No path may be printed for a copy that does not exist, since whoever runs the command takes
    // that line as the result.
    QVERIFY(copy.out.isEmpty());
    // Hidden files are listed too, so a partial zip under a working name would also be found.
    QCOMPARE(QDir(dest).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void TestBackup::restoreOntoFullDiskLeavesFolderAsItWas()
{
    TestEnvironment env;
    const QString program = env.path("Vellora");
    QVERIFY(QDir().mkpath(program));
    // The disk has to be in place before the folder is filled, so that the files lie on it. The
    // zip is written outside it and takes none of its room.
    FullDisk disk(program, 256);
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));
    // The copy: the folder as it was with a large attachment, which no longer fits.
    QByteArray large(200 * 1024, 'a');
    // Every seventh byte gets a letter that changes with its position, so the content is not one
    // long run of the same letter: byte 7 becomes h, byte 28 becomes f.
    for (qsizetype i = 0; i < large.size(); i += 7)
        large[i] = char('a' + i % 23);
    const QString zip = env.path("copia.zip");
    WriteZip(zip, {{"Via Roma 3.vlr", Records({"Dalla copia"})},
                   {"unins000.dll", "[Accesso]\r\nValore=COPIA\r\n"},
                   {"Documenti_Allegati/grande.pdf", large}});
    WriteFile(program + "/Via Roma 3.vlr", Records({"Attuale", "Attuale due"}));
    WriteFile(program + "/unins000.dll", "[Accesso]\r\nValore=ORA\r\n");
    WriteFile(program + "/Documenti_Allegati/grande.pdf", "piccolo");
    // Filler that is not part of the copy. With it on the disk, the 200 KiB attachment would bring
    // the total above 320 KiB, which is more than fits.
    WriteFile(program + "/riempitivo", QByteArray(120 * 1024, 'r'));
    const QMap<QString, QByteArray> before = Snapshot(program);

    const CliRun restore = RunCli({"backup-restore", zip, "--cartella", program});
    QCOMPARE(restore.exitCode, 2);
    QVERIFY2(QString::fromUtf8(restore.err).contains(FullDisk::SystemText()), restore.err.constData());
    // The two small files of the copy would have fitted. They must not have been put in place
    // before the large one failed: either all the files are replaced or none is.
    QCOMPARE(Snapshot(program), before);
}

void TestBackup::cancelLeavesNothingBehind_data()
{
    // The total covers both writing the zip and reading it back to check it, so a late share falls
    // in the second part, when a zip already exists and has to be removed.
    QTest::addColumn<double>("at"); // the share of the work done when Annulla is pressed
    QTest::newRow("while writing") << 0.1;
    QTest::newRow("while reading the copy back") << 0.75;
}

void TestBackup::cancelLeavesNothingBehind()
{
    QFETCH(double, at);
    TestEnvironment env;
    const QString program = env.path("Vellora/"), dest = env.path("copie/");
    QVERIFY(QDir().mkpath(dest));
    FillProgramFolder(program);
    Backup::CopyOptions options;
    options.programFolder = program;
    options.destination = dest;
    // The callback returns true to go on and false to stop. With a share of 0.1 and a total of
    // 100000 it lets the work run until 10000 are done.
    const Backup::CopyResult copy = Backup::MakeCopy(options, [&](qint64 done, qint64 total) {
        return done < at * total;
    });
    QVERIFY(copy.cancelled);
    QVERIFY(!copy.ok);
    QCOMPARE(QDir(dest).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    // The same options without a callback: a cancelled copy must not stand in the way of the next
    // one.
    const Backup::CopyResult whole = Backup::MakeCopy(options);
    QVERIFY2(whole.ok, qPrintable(whole.error));
    QCOMPARE(whole.archives, 2);
    QCOMPARE(whole.records, 4);
    // Changes an archive after the copy, so that a restore which went too far before stopping
    // would alter the snapshot.
    WriteFile(program + "Via Roma 3.vlr", Records({"Dopo"}));
    const QMap<QString, QByteArray> before = Snapshot(program);
    // The restore checks the copy, then extracts it: Annulla in either part.
    const Backup::RestoreResult restore = Backup::Restore(whole.zipPath, program, {}, [&](qint64 done, qint64 total) {
        return done < at * total;
    });
    QVERIFY(restore.cancelled);
    QCOMPARE(Snapshot(program), before);
}

void TestBackup::handOverHoldsOneCondominium()
{
    TestEnvironment env;
    const QString program = env.path("Vellora/"), dest = env.path("consegna/");
    QVERIFY(QDir().mkpath(dest));
    FillProgramFolder(program);
    QByteArray withAttachment;
    // This record names one attachment. Only that file may go into the hand-over; the other
    // document in the folder is named by no record of this archive.
    withAttachment.append(MakeScheda({{"Condomino", "Rossi Mario"}, {"File01", "rogito.pdf"}}).Data(), TScheda::Size);
    withAttachment.append(MakeScheda({{"Condomino", "Bianchi Anna"}}).Data(), TScheda::Size);
    WriteFile(program + "Via Roma 3.vlr", withAttachment);

    const CliRun copy = RunCli({"backup", dest, "--cartella", program, "--condominio", "Via Roma 3"});
    QVERIFY2(copy.exitCode == 0, copy.err.constData());
    const QMap<QString, QByteArray> entries = ReadZip(ZipOf(copy));
    QStringList names = entries.keys();
    // The map gives its keys in sorted order, so the list must be written sorted too. The other
    // condominium's archive, the settings file and the two table files must all be absent.
    QCOMPARE(names, QStringList({"Consegna/Elenco Via Roma 3.pdf", "Consegna/Registro Via Roma 3.xlsx",
                                 "Documenti_Allegati/rogito.pdf", "MANIFEST.txt", "Via Roma 3.vlr",
                                 "Via Roma 3.vlr.storico"}));
    // The files under Consegna exist only in the zip. Their first bytes show that they are real
    // documents: a PDF opens with "%PDF", and an xlsx is itself a zip, hence "PK".
    QVERIFY(entries.value("Consegna/Elenco Via Roma 3.pdf").startsWith("%PDF"));
    QVERIFY(entries.value("Consegna/Registro Via Roma 3.xlsx").startsWith("PK"));
    QCOMPARE(entries.value("Via Roma 3.vlr"), withAttachment);
    QVERIFY(entries.value("MANIFEST.txt").contains("Condominio: Via Roma 3\n"));
    // The generated documents must be in the manifest as well, or the check would report them as
    // added.
    QCOMPARE(RunCli({"backup-verify", ZipOf(copy)}).exitCode, 0);

    QCOMPARE(RunCli({"backup", dest, "--cartella", program, "--condominio", "Inesistente"}).exitCode, 2);
}

// No window is opened here, so an application without the graphical part is enough. The PDF is
// made by vellora-cli in a process of its own.
QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
