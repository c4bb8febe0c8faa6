// vellora-cli and the history journal, as real processes: every writing
// command leaves its line, history and owner-at read it back, writers at
// once keep whole lines in the order of their writes, and a full disk costs
// the history, never the record.
#include "common/FullDisk.h"
#include "common/TestSupport.h"
#include "common/WorkbookCells.h"
#include "history/JournalReader.h"
#include "history/JournalWriter.h"

#include <QThread>
#include <QtTest>

#include <vector>
#include <cerrno>
#include <cstring>

namespace {

// The journal's lines, each without its line end.
QList<QByteArray> JournalLines(const QString &archive)
{
    QList<QByteArray> lines = ReadAll(History::JournalPathFor(archive)).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// history's lines without the columns that depend on the moment and the
// machine (date and time, workstation, user).
QStringList WithoutWhenAndWho(const QByteArray &out)
{
    QStringList lines;
    for (const QByteArray &line : out.split('\n')) {
        if (line.isEmpty())
            continue;
        lines << QString::fromUtf8(line).section(QLatin1Char('\t'), 3);
    }
    return lines;
}

// Puts the journal's lines on other days, as if they had been written then.
void Redate(const QString &archive, const QStringList &whens)
{
    QList<QByteArray> lines = JournalLines(archive);
    QCOMPARE(lines.size(), whens.size());
    QByteArray text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QList<QByteArray> cols = lines[i].split('\t');
        cols[1] = whens[i].toUtf8();
        text += cols.join('\t') + '\n';
    }
    QFile f(History::JournalPathFor(archive));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

const char *const kFullDiskNotice = "non è stato possibile aggiornarne lo storico";

// One writer of the shared record: its changes in a row, each a vellora-cli
// process of its own, so that the writers' reads and writes interleave. Runs
// on a thread of its own; says why it stopped early (empty when every change
// was made).
QString ChangeInTurn(const QString &path, const QString &who, int steps)
{
    for (int i = 0; i < steps; ++i) {
        // A process that never ran (it could not be started, or Windows
        // could not load its libraries: STATUS_DLL_INIT_FAILED, which a
        // loaded machine under Wine can give) changed nothing and is started
        // again; any other end is the program's and is told, with its exit
        // code.
        constexpr int kDllInitFailed = int(0xC0000142);
        for (int attempt = 1;; ++attempt) {
            QProcess p;
            p.start(QStringLiteral(VELLORA_CLI_PATH), {"set", path, "1", "-"});
            p.write(QStringLiteral("{\"Note\":\"%1 passo %2\"}").arg(who).arg(i).toUtf8());
            p.closeWriteChannel();
            const bool finished = p.waitForFinished(120000);
            const bool neverRan = p.error() == QProcess::FailedToStart ||
                                  (finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == kDllInitFailed);
            if (neverRan && attempt < 3)
                continue;
            if (finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
                break;
            return QStringLiteral("%1, step %2, attempt %3: exit %4, %5%6: %7")
                .arg(who)
                .arg(i)
                .arg(attempt)
                .arg(p.exitCode())
                .arg(p.exitStatus() == QProcess::NormalExit ? QStringLiteral("ended") : QStringLiteral("crashed"))
                .arg(p.error() == QProcess::UnknownError ? QString() : QStringLiteral(" (") + p.errorString() + QLatin1Char(')'))
                .arg(QString::fromUtf8(p.readAllStandardError()));
        }
    }
    return {};
}

} // namespace

class TestHistoryCli : public QObject
{
    Q_OBJECT
private slots:
    void eachWritingCommandLeavesOneLine_data();
    void eachWritingCommandLeavesOneLine();
    void historyAndOwnerAtAcrossASale_data();
    void historyAndOwnerAtAcrossASale();
    void badArgumentsAreRefused_data();
    void badArgumentsAreRefused();
    void damagedLineIsSkippedWithNotice();
    void registryWorkbookCarriesTheChangesOfAPeriod_data();
    void registryWorkbookCarriesTheChangesOfAPeriod();
    void writersAtOnceKeepWholeLinesInOrder();
    void fullDiskKeepsTheRecordAndTellsTheHistoryIsMissing();
};

void TestHistoryCli::eachWritingCommandLeavesOneLine_data()
{
    QTest::addColumn<QStringList>("command"); // after the archive's path; "@csv" names the CSV file
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("changes"); // history's columns from the operation on
    QTest::newRow("add") << QStringList{"add", "-"} << QByteArray(R"([{"Condomino":"Neri Carla","Note":"a\tb\\c"}])")
                         << QStringList{"nuova scheda\t3\tCondomino\t\tNeri Carla",
                                        "nuova scheda\t3\tNote\t\ta\\tb\\\\c", "nuova scheda\t3\tVisibile\t\tOK"};
    QTest::newRow("set") << QStringList{"set", "1", "-"} << QByteArray(R"({"Condomino":"Bianchi Anna","Citta":"Roma"})")
                         << QStringList{"modifica\t1\tCondomino\tRossi Mario\tBianchi Anna",
                                        "modifica\t1\tCitta\tTorino\tRoma"};
    QTest::newRow("import") << QStringList{"import", "@csv"} << QByteArray("Condomino;Citta\nVerdi Luca;Roma\n")
                            << QStringList{"importata\t3\tCondomino\t\tVerdi Luca", "importata\t3\tCitta\t\tRoma",
                                           "importata\t3\tVisibile\t\tOK"};
    QTest::newRow("restore") << QStringList{"restore", "2"} << QByteArray()
                             << QStringList{"ripristinata\t2\tVisibile\tNO\tOK"};
}

void TestHistoryCli::eachWritingCommandLeavesOneLine()
{
    QFETCH(QStringList, command);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, changes);
    TestEnvironment env;
    const QString path = env.path("Aurora.vlr");
    WriteArchive(path, {MakeScheda({{"Condomino", "Rossi Mario"}, {"Citta", "Torino"}}),
                        MakeScheda({{"Condomino", "Tolto"}, {"Visibile", "NO"}})});
    QStringList args{command.first(), path};
    for (const QString &a : command.mid(1)) {
        if (a == QLatin1String("@csv")) {
            QFile csv(env.path("elenco.csv"));
            QVERIFY(csv.open(QIODevice::WriteOnly));
            csv.write(input);
            args << csv.fileName();
        } else {
            args << a;
        }
    }
    const CliRun run = RunCli(args, input);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY2(!run.err.contains("storico"), run.err.constData());

    const QList<QByteArray> lines = JournalLines(path);
    QCOMPARE(lines.size(), 1);
    const QList<QByteArray> cols = lines[0].split('\t');
    QCOMPARE(cols[0], QByteArray("v1"));
    const QDateTime when = QDateTime::fromString(QString::fromUtf8(cols[1]), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QVERIFY2(qAbs(when.secsTo(QDateTime::currentDateTime())) < 600, cols[1].constData());
    QCOMPARE(QString::fromUtf8(cols[2]), History::Workstation());
    QCOMPARE(QString::fromUtf8(cols[3]), History::UserName());

    const CliRun history = RunCli({"history", path});
    QCOMPARE(history.exitCode, 0);
    QCOMPARE(history.err, QByteArray());
    QCOMPARE(WithoutWhenAndWho(history.out), changes);
    // Every line of history names its moment as the journal does.
    for (const QByteArray &line : history.out.split('\n'))
        QVERIFY(line.isEmpty() || line.startsWith(cols[1] + '\t'));
}

// Rossi buys unit 1 (January), sells it to Bianchi (June), and the sale is
// undone (September); unit 2 comes in July. The journal written by the real
// commands is then dated on those days.
void TestHistoryCli::historyAndOwnerAtAcrossASale_data()
{
    QTest::addColumn<QStringList>("args"); // after the archive's path
    QTest::addColumn<QStringList>("out");
    const QString created = QStringLiteral("2025-01-10 09:00:00");
    const QString sold = QStringLiteral("2025-06-01 10:30:00");
    const QString second = QStringLiteral("2025-07-15 12:00:00");
    const QString back = QStringLiteral("2025-09-01 17:45:00");
    QTest::newRow("owner-at before the first") << QStringList{"owner-at", "2025-01-09"} << QStringList{};
    QTest::newRow("owner-at the day it came") << QStringList{"owner-at", "2025-01-10"} << QStringList{"1\tRossi Mario"};
    QTest::newRow("owner-at the day of the sale") << QStringList{"owner-at", "2025-06-01"}
                                                  << QStringList{"1\tBianchi Anna"};
    QTest::newRow("owner-at the eve of the sale undone") << QStringList{"owner-at", "2025-08-31"}
                                                         << QStringList{"1\tBianchi Anna", "2\tVerdi Luca"};
    QTest::newRow("owner-at after it") << QStringList{"owner-at", "2025-09-01"}
                                       << QStringList{"1\tRossi Mario", "2\tVerdi Luca"};
    QTest::newRow("history of unit 1, oldest first")
        << QStringList{"history", "1"}
        << QStringList{created + "\tnuova scheda\t1\tCondomino\t\tRossi Mario", created + "\tnuova scheda\t1\tVisibile\t\tOK",
                       sold + "\tmodifica\t1\tCondomino\tRossi Mario\tBianchi Anna",
                       back + "\tmodifica\t1\tCondomino\tBianchi Anna\tRossi Mario"};
    QTest::newRow("history of one day") << QStringList{"history", "--dal", "2025-06-01", "--al", "2025-06-01"}
                                        << QStringList{sold + "\tmodifica\t1\tCondomino\tRossi Mario\tBianchi Anna"};
    QTest::newRow("history from a day on") << QStringList{"history", "--dal", "2025-07-16"}
                                           << QStringList{back + "\tmodifica\t1\tCondomino\tBianchi Anna\tRossi Mario"};
    QTest::newRow("history up to a day, the number after it")
        << QStringList{"history", "--al", "2025-07-15", "2"}
        << QStringList{second + "\tnuova scheda\t2\tCondomino\t\tVerdi Luca", second + "\tnuova scheda\t2\tVisibile\t\tOK"};
}

void TestHistoryCli::historyAndOwnerAtAcrossASale()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, out);
    TestEnvironment env;
    const QString path = env.path("Aurora.vlr");
    QCOMPARE(RunCli({"add", path, "-"}, R"([{"Condomino":"Rossi Mario"}])").exitCode, 0);
    QCOMPARE(RunCli({"set", path, "1", "-"}, R"({"Condomino":"Bianchi Anna"})").exitCode, 0);
    QCOMPARE(RunCli({"add", path, "-"}, R"([{"Condomino":"Verdi Luca"}])").exitCode, 0);
    QCOMPARE(RunCli({"set", path, "1", "-"}, R"({"Condomino":"Rossi Mario"})").exitCode, 0);
    Redate(path, {"2025-01-10 09:00:00", "2025-06-01 10:30:00", "2025-07-15 12:00:00", "2025-09-01 17:45:00"});

    args.insert(1, path);
    const CliRun run = RunCli(args);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QStringList got;
    for (const QByteArray &line : run.out.split('\n')) {
        if (line.isEmpty())
            continue;
        // history: the moment, then what happened (who did it is this machine's).
        QString text = QString::fromUtf8(line);
        if (args.first() == QLatin1String("history"))
            text = text.section(QLatin1Char('\t'), 0, 0) + QLatin1Char('\t') + text.section(QLatin1Char('\t'), 3);
        got << text;
    }
    QCOMPARE(got, out);
    QVERIFY(run.out.isEmpty() || run.out.endsWith('\n'));
}

void TestHistoryCli::badArgumentsAreRefused_data()
{
    QTest::addColumn<QStringList>("args"); // "@" stands for the archive
    QTest::newRow("history: date of another shape") << QStringList{"history", "@", "--dal", "1/6/2025"};
    QTest::newRow("history: no such day") << QStringList{"history", "@", "--al", "2025-02-30"};
    QTest::newRow("history: date missing") << QStringList{"history", "@", "--dal"};
    QTest::newRow("history: two numbers") << QStringList{"history", "@", "1", "2"};
    QTest::newRow("history: number with a sign") << QStringList{"history", "@", "+1"};
    QTest::newRow("history: unknown option") << QStringList{"history", "@", "--dopo", "2025-01-01"};
    QTest::newRow("history: missing archive") << QStringList{"history", "Manca.vlr"};
    QTest::newRow("owner-at: no date") << QStringList{"owner-at", "@"};
    QTest::newRow("owner-at: date of another shape") << QStringList{"owner-at", "@", "2025-6-1"};
    QTest::newRow("owner-at: missing archive") << QStringList{"owner-at", "Manca.vlr", "2025-06-01"};
    QTest::newRow("export: changes of no such day")
        << QStringList{"export", "registro", "@", "@out", "--xlsx", "--variazioni", "2025-01-01", "2025-13-01"};
    QTest::newRow("export: changes of the owners table")
        << QStringList{"export", "proprietari", "@", "@out", "--xlsx", "--variazioni", "2025-01-01", "2025-12-31"};
    QTest::newRow("export: changes without --xlsx")
        << QStringList{"export", "registro", "@", "@out", "--xls", "--variazioni", "2025-01-01", "2025-12-31"};
}

void TestHistoryCli::badArgumentsAreRefused()
{
    QFETCH(QStringList, args);
    TestEnvironment env;
    const QString path = env.path("Aurora.vlr");
    QCOMPARE(RunCli({"add", path, "-"}, R"([{"Condomino":"Rossi Mario"}])").exitCode, 0);
    const QByteArray journal = ReadAll(History::JournalPathFor(path));
    for (QString &a : args) {
        if (a == QLatin1String("@"))
            a = path;
        else if (a == QLatin1String("@out"))
            a = env.path("Registro.xlsx");
        else if (a == QLatin1String("Manca.vlr"))
            a = env.path(a);
    }
    const CliRun run = RunCli(args);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY(!run.err.isEmpty());
    QVERIFY(!QFileInfo::exists(env.path("Manca.vlr")));
    QVERIFY(!QFileInfo::exists(env.path("Registro.xlsx")));
    QCOMPARE(ReadAll(History::JournalPathFor(path)), journal);
}

void TestHistoryCli::damagedLineIsSkippedWithNotice()
{
    TestEnvironment env;
    const QString path = env.path("Aurora.vlr");
    QCOMPARE(RunCli({"add", path, "-"}, R"([{"Condomino":"Rossi Mario"}])").exitCode, 0);
    {
        QFile f(History::JournalPathFor(path));
        QVERIFY(f.open(QIODevice::Append));
        f.write("v1\t2025-13-01 10:00:00\tPC\tanna\tmodifica\t1\tCondomino\tRossi Mario\tX\n");
    }
    QCOMPARE(RunCli({"set", path, "1", "-"}, R"({"Condomino":"Bianchi Anna"})").exitCode, 0);

    const CliRun history = RunCli({"history", path});
    QCOMPARE(history.exitCode, 0);
    QCOMPARE(WithoutWhenAndWho(history.out),
             (QStringList{"nuova scheda\t1\tCondomino\t\tRossi Mario", "nuova scheda\t1\tVisibile\t\tOK",
                          "modifica\t1\tCondomino\tRossi Mario\tBianchi Anna"}));
    QCOMPARE(QString::fromUtf8(history.err),
             QStringLiteral("Riga 2 dello storico illeggibile (data e ora non valide): saltata.\n"));

    const CliRun owners = RunCli({"owner-at", path, QDate::currentDate().toString(Qt::ISODate)});
    QCOMPARE(owners.exitCode, 0);
    QCOMPARE(owners.out, QByteArray("1\tBianchi Anna\n"));
    QVERIFY(owners.err.contains("Riga 2 dello storico illeggibile"));
}

void TestHistoryCli::registryWorkbookCarriesTheChangesOfAPeriod_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QList<QStringList>>("rows"); // the Variazioni sheet below its header
    const QStringList created{"2025-01-10 09:00:00", "vm", "", "nuova scheda", "1", "Condomino", "", "Rossi Mario"};
    const QStringList sold{"2025-06-01 10:30:00", "vm", "", "modifica", "1", "Condomino", "Rossi Mario", "Bianchi Anna"};
    QTest::newRow("the whole year, oldest first")
        << "2025-01-01" << "2025-12-31"
        << QList<QStringList>{created, {"2025-01-10 09:00:00", "vm", "", "nuova scheda", "1", "Visibile", "", "OK"}, sold};
    QTest::newRow("the day of the sale") << "2025-06-01" << "2025-06-01" << QList<QStringList>{sold};
    QTest::newRow("a period without changes") << "2025-02-01" << "2025-05-31" << QList<QStringList>{};
}

// The registry's workbook with the sheet of the changes, written from the
// journal of the real commands, dated on the days of a sale.
void TestHistoryCli::registryWorkbookCarriesTheChangesOfAPeriod()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QList<QStringList>, rows);
    TestEnvironment env;
    const QString path = env.path("Aurora.vlr");
    QCOMPARE(RunCli({"add", path, "-"}, R"([{"Condomino":"Rossi Mario"}])").exitCode, 0);
    QCOMPARE(RunCli({"set", path, "1", "-"}, R"({"Condomino":"Bianchi Anna"})").exitCode, 0);
    Redate(path, {"2025-01-10 09:00:00", "2025-06-01 10:30:00"});

    const QString xlsx = env.path("Registro.xlsx");
    const CliRun run = RunCli({"export", "registro", path, xlsx, "--xlsx", "--variazioni", from, to});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(WorkbookSheetNames(xlsx), (QStringList{"Vellora", "Variazioni"}));
    QList<QStringList> cells = WorkbookSheetCells(xlsx, 2);
    QVERIFY(!cells.isEmpty());
    QCOMPARE(cells.takeFirst(),
             (QStringList{"Data e ora", "Postazione", "Utente", "Operazione", "N.", "Campo", "Prima", "Dopo"}));
    // Workstation and user are this machine's; the rest as the journal says.
    for (QStringList &row : cells) {
        QCOMPARE(row.value(1), History::Workstation());
        QCOMPARE(row.value(2), History::UserName());
        while (row.size() < 8)
            row.append(QString());
        row[1] = QStringLiteral("vm");
        row[2].clear();
    }
    QCOMPARE(cells, rows);
    // The registry's own sheet is the one export always writes.
    QVERIFY(WorkbookSheetCells(xlsx, 1).value(1).contains(QStringLiteral("Bianchi Anna")));
}

// Four workstations change the same record at once, each many times in a
// row. Each change is read and written under the archive's lock, so the old
// text of every line is the new text of the line before it: the journal
// holds every change, each on a whole line, in the order of the writes.
void TestHistoryCli::writersAtOnceKeepWholeLinesInOrder()
{
    constexpr int kWriters = 4;
    constexpr int kSteps = 12;
    TestEnvironment env;
    const QString path = env.path("Aurora.vlr");
    WriteArchive(path, {MakeScheda({{"Condomino", "Rossi Mario"}})});
    std::vector<QString> failures(kWriters); // one slot a thread
    QList<QThread *> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers << QThread::create([&failures, w, path] {
            failures[std::size_t(w)] = ChangeInTurn(path, QStringLiteral("postazione%1").arg(w), kSteps);
        });
        writers.last()->start();
    }
    for (QThread *writer : writers) {
        writer->wait();
        delete writer;
    }
    for (const QString &failure : failures)
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

    QList<History::Entry> entries;
    QStringList notices;
    QString error;
    QVERIFY(History::ReadEntries(path, {}, entries, notices, error));
    QCOMPARE(notices, QStringList());
    QCOMPARE(entries.size(), kWriters * kSteps);
    QString previous;
    QMap<QString, int> lastStep;
    for (const History::Entry &e : entries) {
        QCOMPARE(e.changes.size(), 1);
        const History::FieldChange &c = e.changes.first();
        QCOMPARE(c.field, QStringLiteral("Note"));
        QCOMPARE(c.before, previous);
        previous = c.after;
        // Each writer's own changes in the order it made them.
        const QString who = c.after.section(QLatin1Char(' '), 0, 0);
        const int step = c.after.section(QLatin1Char(' '), 2).toInt();
        QCOMPARE(step, lastStep.value(who, -1) + 1);
        lastStep[who] = step;
    }
    const CliRun dump = RunCli({"dump", path});
    QVERIFY(dump.out.contains(QStringLiteral("\"Note\": \"%1\"").arg(previous).toUtf8()));
}

// A disk with no room left: the record's rewrite fits in the blocks it
// already has, the journal's new line does not. The record is saved, the
// command says the history could not be written, and the journal keeps no
// piece of a line.
void TestHistoryCli::fullDiskKeepsTheRecordAndTellsTheHistoryIsMissing()
{
    TestEnvironment env;
    const QString folder = env.path("disco");
    QVERIFY(QDir().mkpath(folder));
    FullDisk disk(folder);
    QVERIFY2(disk.mounted(), qPrintable(disk.error()));
    const QString path = folder + QStringLiteral("/Aurora.vlr");
    WriteArchive(path, {MakeScheda({{"Condomino", "Rossi Mario"}})});
    QVERIFY(disk.fill());

    const CliRun set = RunCli({"set", path, "1", "-"}, R"({"Condomino":"Bianchi Anna"})");
    QCOMPARE(set.exitCode, 0);
    QVERIFY2(set.err.contains(kFullDiskNotice), set.err.constData());
#ifndef Q_OS_WIN
    // The system's own words for it (Windows has others).
    QVERIFY2(set.err.contains(FullDisk::SystemText().toUtf8()), set.err.constData());
#endif
    QVERIFY(RunCli({"dump", path}).out.contains("\"Condomino\": \"Bianchi Anna\""));
    QCOMPARE(ReadAll(History::JournalPathFor(path)), QByteArray());

    const CliRun restore = RunCli({"history", path});
    QCOMPARE(restore.exitCode, 0);
    QCOMPARE(restore.out, QByteArray());
}

QTEST_GUILESS_MAIN(TestHistoryCli)
#include "tst_history_cli.moc"
