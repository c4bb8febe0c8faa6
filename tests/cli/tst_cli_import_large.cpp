// vellora-cli import of a large file: the rows are checked and appended as a
// stream, so the memory the command takes grows with the file's size, not
// with a whole record kept for every row.
#include "common/TestSupport.h"

#include <QtTest>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
struct Run {
    int exitCode = -1;
    long peakKiB = 0; // the child's largest resident set
};

// Runs vellora-cli with its output thrown away and measures that one child.
Run RunMeasured(const QStringList &args)
{
    QList<QByteArray> encoded{QFile::encodeName(QStringLiteral(VELLORA_CLI_PATH))};
    for (const QString &a : args)
        encoded << QFile::encodeName(a);
    std::vector<char *> argv;
    for (QByteArray &e : encoded)
        argv.push_back(e.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Run run;
    int status = 0;
    struct rusage usage = {};
    if (::wait4(child, &status, 0, &usage) == child && WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
        run.peakKiB = usage.ru_maxrss;
    }
    return run;
}

QString WriteCsv(const TestEnvironment &env, const QString &name, int rows)
{
    QByteArray csv = "Condomino;Citta;Prov;Note\n";
    for (int i = 0; i < rows; ++i)
        csv += "Condomino " + QByteArray::number(i) + ";Roma;RM;una nota di prova, lunga come quelle di un elenco vero\n";
    const QString path = env.path(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(csv) != csv.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}
} // namespace

class TestCliImportLarge : public QObject
{
    Q_OBJECT
private slots:
    void memoryFollowsTheFileNotTheRows();
};

// A file of 20,000 rows (under two megabytes) against one of a single row: the difference in peak memory stays within a few times the file's
// size. Holding a whole record for every row would take about 100 MB more.
void TestCliImportLarge::memoryFollowsTheFileNotTheRows()
{
    TestEnvironment env;
    const QString small = WriteCsv(env, "piccolo.csv", 1);
    const QString large = WriteCsv(env, "grande.csv", 20000);
    const qint64 fileKiB = QFileInfo(large).size() / 1024;

    const Run base = RunMeasured({"import", env.path("Piccolo.vlr"), small});
    QCOMPARE(base.exitCode, 0);
    const Run run = RunMeasured({"import", env.path("Grande.vlr"), large});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QFileInfo(env.path("Grande.vlr")).size(), qint64(20000) * TScheda::Size);

    const long grown = run.peakKiB - base.peakKiB;
    QVERIFY2(grown < 8 * fileKiB,
             qPrintable(QStringLiteral("memory grew by %1 KiB for a file of %2 KiB").arg(grown).arg(fileKiB)));
}

QTEST_GUILESS_MAIN(TestCliImportLarge)
#include "tst_cli_import_large.moc"
