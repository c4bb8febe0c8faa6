// Several workstations on one archive at once: appenders, writers of the same
// record and of different records, and readers listing, all as separate
// vellora-cli processes. Afterwards every record is whole, every number was
// handed out once, and no field change was lost.
#include "common/TestSupport.h"
#include "storage/TArchivio.h"

#include <QThread>
#include <QtTest>

#include <vector>

namespace {
// Fields of record 1 that the writers of the same record change, one each.
const char *const kSharedFields[] = {"Indirizzo", "Pec", "Citta", "Note", "TelCasa", "Email"};
constexpr int kRounds = 4;
constexpr int kAppenders = 3;
constexpr int kBatch = 8;
constexpr int kReaders = 2;
constexpr int kOwnRecords = 3; // records 2..4, one writer each
constexpr int kSteps = 8;      // changes in a row by each writer of record 1

QByteArray Json(const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// One writer of record 1: kSteps changes of its own field in a row, each its
// own vellora-cli process, so the writers' reads and writes interleave. Runs
// on a thread of its own; says why it stopped early (empty when every change
// was made).
QString ChangeInTurn(const QString &path, const QString &field, int round)
{
    for (int i = 0; i < kSteps; ++i) {
        QProcess p;
        p.start(QStringLiteral(VELLORA_CLI_PATH), {"set", path, "1", "-"});
        p.write(Json({{field, QStringLiteral("%1 giro %2 passo %3").arg(field).arg(round).arg(i)}}));
        p.closeWriteChannel();
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QStringLiteral("set 1 %1 passo %2: %3").arg(field).arg(i).arg(QString::fromUtf8(p.readAllStandardError()));
    }
    return {};
}

QProcess *Start(QObject *parent, const QStringList &args, const QByteArray &input)
{
    auto *p = new QProcess(parent);
    p->start(QStringLiteral(VELLORA_CLI_PATH), args);
    p->write(input);
    p->closeWriteChannel();
    return p;
}

// Why a line printed by "list" during the run is not the whole summary line
// of a record that existed at some moment (empty when it is). The records
// here fill only the owner and, for record 1, the town: every other column
// is blank, so the line is rebuilt from those two and compared whole; a line
// torn between two versions of a record, or cut short, fails.
QString NotAWholeLine(const QByteArray &bytes)
{
    const QString line = QString::fromUtf8(bytes);
    static const QRegularExpression owners(QRegularExpression::anchoredPattern(
        QStringLiteral("Iniziale [1-4]|Proprio [2-4] giro \\d+|R\\d+A\\dN\\d")));
    static const QRegularExpression towns(QRegularExpression::anchoredPattern(QStringLiteral("Citta giro \\d+ passo \\d+")));
    const QString owner = line.left(30).trimmed();
    const QString town = line.mid(30 + 7 + 16 + 7 + 15 + 9, 25).trimmed();
    if (!owners.match(owner).hasMatch())
        return QStringLiteral("unknown owner: ") + line;
    if (!town.isEmpty() && (owner != QLatin1String("Iniziale 1") || !towns.match(town).hasMatch()))
        return QStringLiteral("unknown town: ") + line;
    const QString expected = owner.leftJustified(30) + QStringLiteral("  C.F. ") + QString(16, QLatin1Char(' '))
                             + QStringLiteral("  Cel. ") + QString(15, QLatin1Char(' ')) + QStringLiteral("  Città: ")
                             + town.leftJustified(25) + QStringLiteral("  Millesimi: ") + QString(10, QLatin1Char(' '))
                             + QStringLiteral("  Rata: € ");
    return line == expected ? QString() : QStringLiteral("not a whole line: [") + line + QLatin1Char(']');
}

} // namespace

class TestCliStress : public QObject
{
    Q_OBJECT
private slots:
    void manyWorkstationsOneArchive();
};

void TestCliStress::manyWorkstationsOneArchive()
{
    TestEnvironment env;
    const QString path = env.path("Condiviso.vlr");
    QList<TScheda> start;
    for (int i = 1; i <= 1 + kOwnRecords; ++i)
        start.append(MakeScheda({{"Condomino", QStringLiteral("Iniziale %1").arg(i)}}));
    WriteArchive(path, start);

    QSet<int> numbers;
    for (int round = 0; round < kRounds; ++round) {
        struct Job {
            QProcess *process;
            QString what;
        };
        QList<Job> jobs;
        for (int a = 0; a < kAppenders; ++a) {
            QJsonArray items;
            for (int i = 0; i < kBatch; ++i) {
                const QString name = QStringLiteral("R%1A%2N%3").arg(round).arg(a).arg(i);
                items.append(QJsonObject{{"Condomino", name}, {"Note", QString(240, QChar('a' + i))}, {"Cap", name.right(5)}});
            }
            jobs.append({Start(this, {"add", path, "-"}, QJsonDocument(items).toJson()), QStringLiteral("add")});
        }
        QList<QThread *> writers;
        std::vector<QString> failures(std::size(kSharedFields)); // one slot a thread
        for (qsizetype w = 0; w < qsizetype(std::size(kSharedFields)); ++w) {
            const QString field = QString::fromLatin1(kSharedFields[w]);
            writers.append(QThread::create([&failures, w, path, field, round] {
                failures[size_t(w)] = ChangeInTurn(path, field, round);
            }));
            writers.last()->start();
        }
        for (int r = 0; r < kOwnRecords; ++r) {
            const QJsonObject change{{"Condomino", QStringLiteral("Proprio %1 giro %2").arg(r + 2).arg(round)}};
            jobs.append({Start(this, {"set", path, QString::number(r + 2), "-"}, Json(change)), QStringLiteral("set own")});
        }
        for (int r = 0; r < kReaders; ++r)
            jobs.append({Start(this, {"list", path}, {}), QStringLiteral("list")});

        // The writers' threads end before anything here may return early,
        // for they hold the failures' list.
        for (QThread *writer : writers) {
            writer->wait();
            delete writer;
        }
        for (const QString &failure : failures)
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        for (const Job &job : jobs) {
            QVERIFY(job.process->waitForFinished(120000));
            QCOMPARE(job.process->exitStatus(), QProcess::NormalExit);
            QVERIFY2(job.process->exitCode() == 0,
                     qPrintable(job.what + ": " + QString::fromUtf8(job.process->readAllStandardError())));
            const QByteArray out = job.process->readAllStandardOutput();
            if (job.what == "add") {
                for (const QByteArray &line : out.split('\n')) {
                    if (line.isEmpty())
                        continue;
                    const int n = line.toInt();
                    QVERIFY2(!numbers.contains(n), "a number handed out twice");
                    numbers.insert(n);
                }
            } else if (job.what == "list") {
                // Every line a reader saw is a whole summary line, and the
                // reader saw at least the records there were at the start.
                QVERIFY(out.endsWith('\n'));
                const QList<QByteArray> lines = out.chopped(1).split('\n');
                QVERIFY2(lines.size() >= 1 + kOwnRecords, out.constData());
                for (const QByteArray &line : lines) {
                    const QString why = NotAWholeLine(line);
                    QVERIFY2(why.isEmpty(), qPrintable(why));
                }
            }
            delete job.process;
        }

        // Record 1 carries the last change of every writer: none was lost.
        const QJsonArray all = QJsonDocument::fromJson(RunCli({"dump", path}).out).array();
        const QJsonObject first = all[0].toObject();
        for (const char *field : kSharedFields)
            QCOMPARE(first[QString::fromLatin1(field)].toString(),
                     QStringLiteral("%1 giro %2 passo %3").arg(field).arg(round).arg(kSteps - 1));
        for (int r = 0; r < kOwnRecords; ++r)
            QCOMPARE(all[r + 1].toObject()["Condomino"].toString(),
                     QStringLiteral("Proprio %1 giro %2").arg(r + 2).arg(round));
    }

    const int appended = kRounds * kAppenders * kBatch;
    QCOMPARE(numbers.size(), appended);
    QCOMPARE(QFileInfo(path).size(), qint64(1 + kOwnRecords + appended) * TScheda::Size);
    // Every appended record is whole: its note and postcode belong to its name.
    const QJsonArray all = QJsonDocument::fromJson(RunCli({"dump", path}).out).array();
    QSet<QString> names;
    for (int i = 1 + kOwnRecords; i < all.size(); ++i) {
        const QJsonObject o = all[i].toObject();
        const QString name = o["Condomino"].toString();
        QVERIFY(numbers.contains(o["numero"].toInt()));
        const int n = name.mid(name.indexOf('N') + 1).toInt();
        QCOMPARE(o["Note"].toString(), QString(240, QChar('a' + n)));
        QCOMPARE(o["Cap"].toString(), name.right(5));
        names.insert(name);
    }
    QCOMPARE(names.size(), appended);
}

QTEST_GUILESS_MAIN(TestCliStress)
#include "tst_cli_stress.moc"
