// vellora-cli and the files it writes or prints: export and stampa never
// overwrite the archive or anything that is not a regular file, report a full
// disk and a failed read with exit 2 and the previous file intact; list and
// search never hand control characters to the terminal, and print every other
// character of the windows' lines in UTF-8.
#include "common/FullDisk.h"
#include "common/Fixtures.h"
#include "lookup/ListLine.h"
#include "lookup/SearchFilter.h"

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
const QByteArray kPrevious("il file della volta prima");

QList<TScheda> Records()
{
    return {MakeScheda({{"Condomino", "ROSSI MARIO"}, {"CodFisc", "RSSMRA80A01H501U"}}),
            MakeScheda({{"Condomino", "BIANCHI ANNA"}, {"Citta", "Roma"}})};
}

// Runs vellora-cli from the folder, so that relative names start there.
CliRun RunIn(const QString &folder, const QStringList &args)
{
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder);
    CliRun run = RunCli(args);
    QDir::setCurrent(before);
    return run;
}

// The commands that write a file: the output's name is the last argument.
void AddWriters()
{
    QTest::addColumn<QStringList>("command");
    QTest::newRow("export registro") << QStringList{"export", "registro", "a.vlr"};
    QTest::newRow("export proprietari") << QStringList{"export", "proprietari", "a.vlr"};
    QTest::newRow("stampa elenco") << QStringList{"stampa", "elenco", "a.vlr"};
    QTest::newRow("stampa scheda") << QStringList{"stampa", "scheda", "a.vlr", "1"};
}
} // namespace

class TestCliOutput : public QObject
{
    Q_OBJECT
private slots:
    void archiveAsOutputIsRefused_data();
    void archiveAsOutputIsRefused();
    void outputThatIsNoRegularFileIsRefused_data() { AddWriters(); }
    void outputThatIsNoRegularFileIsRefused();
    void fullDiskKeepsPreviousFile_data() { AddWriters(); }
    void fullDiskKeepsPreviousFile();
    void unreadableArchiveWritesNothing();
    void controlCharactersPrintedAsQuestionMarks_data();
    void controlCharactersPrintedAsQuestionMarks();
    void everyByteOfALargeArchivePrintedAsTheWindowsShowIt();
};

void TestCliOutput::archiveAsOutputIsRefused_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("output");
#ifdef _WIN32
    // Windows names a file in any letter case and with either separator.
    const QStringList names{"a.vlr", "./a.vlr", "sotto/../a.vlr", "ABSOLUTE", "collegamento.vlr", "A.VLR",
                            "sotto\\..\\a.vlr"};
#else
    const QStringList names{"a.vlr", "./a.vlr", "sotto/../a.vlr", "ABSOLUTE", "collegamento.vlr", "simbolico.vlr"};
#endif
    const QList<QPair<QString, QStringList>> writers{{"export registro", {"export", "registro", "a.vlr"}},
                                                      {"export proprietari", {"export", "proprietari", "a.vlr"}},
                                                      {"stampa elenco", {"stampa", "elenco", "a.vlr"}},
                                                      {"stampa scheda", {"stampa", "scheda", "a.vlr", "1"}}};
    for (const auto &w : writers)
        for (const QString &name : names)
            QTest::addRow("%s, %s", qPrintable(w.first), qPrintable(name)) << w.second << name;
}

void TestCliOutput::archiveAsOutputIsRefused()
{
    QFETCH(QStringList, command);
    QFETCH(QString, output);
    TestEnvironment env;
    QVERIFY(QDir(env.folder()).mkdir(QStringLiteral("sotto")));
    const QString archive = env.path(QStringLiteral("a.vlr"));
    WriteArchive(archive, Records());
    const QByteArray before = ReadAll(archive);
#ifdef _WIN32
    QVERIFY(CreateHardLinkW(reinterpret_cast<const wchar_t *>(
                                QDir::toNativeSeparators(env.path(QStringLiteral("collegamento.vlr"))).utf16()),
                            reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(archive).utf16()), nullptr));
#else
    QCOMPARE(::link(QFile::encodeName(archive).constData(),
                    QFile::encodeName(env.path(QStringLiteral("collegamento.vlr"))).constData()), 0);
    QVERIFY(QFile::link(QStringLiteral("a.vlr"), env.path(QStringLiteral("simbolico.vlr"))));
#endif
    if (output == QLatin1String("ABSOLUTE"))
        output = archive;

    const CliRun run = RunIn(env.folder(), command << output);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(QString::fromUtf8(run.err).contains(QStringLiteral("è l'archivio stesso")), run.err.constData());
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(ReadAll(archive), before);
#ifndef _WIN32
    QVERIFY(QFileInfo(env.path(QStringLiteral("simbolico.vlr"))).isSymLink());
#endif
}

void TestCliOutput::outputThatIsNoRegularFileIsRefused()
{
    QFETCH(QStringList, command);
    TestEnvironment env;
    WriteArchive(env.path(QStringLiteral("a.vlr")), Records());
    const QString fifo = env.path(QStringLiteral("uscita"));
    QVERIFY(MakeNotRegular(fifo, NotRegular::Fifo));
    QVERIFY(MakeNotRegular(env.path(QStringLiteral("cartella")), NotRegular::Folder));

    for (const QString &output : {QStringLiteral("uscita"), QStringLiteral("cartella")}) {
        const CliRun run = RunIn(env.folder(), QStringList(command) << output);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(QString::fromUtf8(run.err).contains(QStringLiteral("non è un file normale")), run.err.constData());
    }
    QVERIFY(IsStillNotRegular(fifo, NotRegular::Fifo));
    QVERIFY(IsStillNotRegular(env.path(QStringLiteral("cartella")), NotRegular::Folder));
    QCOMPARE(QDir(env.path(QStringLiteral("cartella"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
}

void TestCliOutput::fullDiskKeepsPreviousFile()
{
    QFETCH(QStringList, command);
    TestEnvironment env;
    WriteArchive(env.path(QStringLiteral("a.vlr")), Records());
    // The archive stays on the ordinary disk; the output goes to a full one.
    QVERIFY(QDir(env.folder()).mkdir(QStringLiteral("pieno")));
    FullDisk disk(env.path(QStringLiteral("pieno")));
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));
    const QString output = env.path(QStringLiteral("pieno/uscita"));
    {
        QFile f(output);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kPrevious);
    }
    QVERIFY(disk.fill());

    const CliRun run = RunIn(env.folder(), command << output);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(QString::fromUtf8(run.err).contains(FullDisk::SystemText()), run.err.constData());
    QCOMPARE(ReadAll(output), kPrevious);
    QCOMPARE(QDir(env.path(QStringLiteral("pieno"))).entryList(QDir::NoDotAndDotDot | QDir::Files),
             QStringList{"uscita"});
}

void TestCliOutput::unreadableArchiveWritesNothing()
{
    TestEnvironment env;
    // A folder where the archive should be: it exists, but reading it fails.
    QVERIFY(QDir(env.folder()).mkdir(QStringLiteral("a.vlr")));
    for (const char *kind : {"registro", "proprietari"}) {
        const QString output = env.path(QStringLiteral("uscita.xls"));
        QFile::remove(output);
        CliRun run = RunIn(env.folder(), {"export", kind, "a.vlr", output});
        QCOMPARE(run.exitCode, 2);
        QVERIFY(!run.err.isEmpty());
        QVERIFY(!QFile::exists(output));

        // An earlier export stays as it was.
        QFile f(output);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kPrevious);
        f.close();
        run = RunIn(env.folder(), {"export", kind, "a.vlr", output});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(ReadAll(output), kPrevious);
    }
}

void TestCliOutput::controlCharactersPrintedAsQuestionMarks_data()
{
    QTest::addColumn<QByteArray>("name");  // the owner's bytes in the archive
    QTest::addColumn<QByteArray>("shown"); // the same record as it must print
    QTest::newRow("escape sequence that clears the screen") << QByteArray("AB\x1b[2JCD") << QByteArray("AB?[2JCD");
    QTest::newRow("bell, backspace, carriage return, line feed")
        << QByteArray("A\x07" "B\x08" "C\rD\nE") << QByteArray("A?B?C?D?E");
    QTest::newRow("DEL") << QByteArray("A\x7f" "B") << QByteArray("A?B");
    // 0x81 is no character of Windows-1252 and reads as the C1 control U+0081.
    QTest::newRow("C1 control") << QByteArray("A\x81" "B") << QByteArray("A?B");
    QTest::newRow("euro sign is printed") << QByteArray("A\x80" "B") << QByteArray("A\x80" "B");
}

void TestCliOutput::controlCharactersPrintedAsQuestionMarks()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, shown);
    // Field bytes put in directly: the storing rule would trim some of them.
    const auto record = [](const QByteArray &bytes) {
        TScheda s = MakeScheda({{"Condomino", "X"}, {"Citta", "Roma"}});
        char *field = s.Data() + TScheda::Info(TScheda::Condomino).offset;
        field[0] = char(bytes.size());
        memcpy(field + 1, bytes.constData(), size_t(bytes.size()));
        return s;
    };
    TestEnvironment env;
    const QString hostile = env.path(QStringLiteral("ostile.vlr"));
    const QString plain = env.path(QStringLiteral("pulito.vlr"));
    WriteArchive(hostile, {record(name)});
    WriteArchive(plain, {record(shown)});

    for (const QStringList &args : {QStringList{"list"}, QStringList{"search", "", "--Condomino=A"}}) {
        QStringList h = args, p = args;
        h.insert(1, hostile), p.insert(1, plain);
        h.removeAll(QString()), p.removeAll(QString());
        const CliRun a = RunCli(h);
        const CliRun b = RunCli(p);
        QCOMPARE(a.exitCode, 0);
        QCOMPARE(b.exitCode, 0);
        QCOMPARE(a.out.count('\n'), 1);
        QCOMPARE(a.out, b.out);
    }
}

void TestCliOutput::everyByteOfALargeArchivePrintedAsTheWindowsShowIt()
{
    // The printed columns filled with every byte value in turn, on enough
    // records for the output to run far beyond any buffer the printing uses:
    // runs of plain letters broken at every place by accented letters, the
    // euro sign, the other characters of 0x80..0x9F, C1 and C0 controls.
    const TScheda::Field columns[] = {TScheda::Condomino, TScheda::CodFisc, TScheda::TelCel,
                                      TScheda::Citta,     TScheda::Quota,   TScheda::Rata};
    QList<TScheda> records;
    unsigned next = 0;
    for (int r = 0; r < 1500; ++r) {
        TScheda s = MakeScheda({{"Titolo", r % 3 ? "proprietario" : "inquilino"}});
        for (TScheda::Field f : columns) {
            const TScheda::FieldInfo &info = TScheda::Info(f);
            const int length = 1 + int((next * 7u + unsigned(r)) % unsigned(info.capacity));
            char *field = s.Data() + info.offset;
            field[0] = char(length);
            for (int i = 1; i <= length; ++i) {
                // Mostly letters, as in real records, with every byte value
                // coming round again and again.
                const unsigned n = next++;
                field[i] = n % 4 == 3 ? char(n / 4 % 256) : char('a' + n % 26);
            }
        }
        records.append(s);
    }
    TestEnvironment env;
    const QString path = env.path(QStringLiteral("Tutti i byte.vlr"));
    WriteArchive(path, records);

    // What the windows show, made printable character by character and then
    // encoded by Qt.
    const auto printed = [](const QList<ListLine> &lines) {
        QByteArray out;
        for (const ListLine &line : lines) {
            QString text = line.text;
            for (QChar &c : text)
                if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
                    c = QLatin1Char('?');
            out += text.toUtf8() + '\n';
        }
        return out;
    };
    QList<ListLine> lines;
    QVERIFY(ReadListLines(path, lines));
    QCOMPARE(lines.size(), records.size());
    const QByteArray listed = printed(lines);
    QVERIFY(listed.size() > 256 * 1024);
    QVERIFY(listed.contains("\xE2\x82\xAC")); // the euro sign
    QVERIFY(listed.contains("\xC3\xA0"));      // à

    const CliRun list = RunCli({"list", path});
    QCOMPARE(list.exitCode, 0);
    QCOMPARE(list.out, listed);

    SearchFilter::Texts filters;
    for (int i = 0; i < SearchFilter::Count; ++i)
        if (SearchFilter::FieldOf(i) == TScheda::Titolo)
            filters[std::size_t(i)] = QStringLiteral("PROPRIET");
    const QList<ListLine> found = SearchFilter::Search(path, filters, SearchFilter::Threshold(filters));
    QCOMPARE(found.size(), 1000);
    const CliRun search = RunCli({"search", path, "--Titolo=PROPRIET"});
    QCOMPARE(search.exitCode, 0);
    QCOMPARE(search.out, printed(found));
}

QTEST_GUILESS_MAIN(TestCliOutput)
#include "tst_cli_output.moc"
