// The archive file: fixed records, no header, never truncated, every failure
// reported, concurrent appends from several processes never lost.
#include "common/TestSupport.h"
#include "storage/TArchivio.h"

#include <QtTest>


namespace {
QList<TScheda> ReadAllRecords(const QString &path)
{
    QList<TScheda> out;
    TArchivio a;
    a.Apri(path);
    TScheda s;
    int n = 0;
    while (a.Leggi(s, n)) {
        if (n != out.size() + 1)
            throw ArchiveError(QStringLiteral("unexpected number"));
        out.append(s);
    }
    return out;
}

TScheda Named(const QString &name) { return MakeScheda({{"Condomino", name}}); }
} // namespace

class TestArchivio : public QObject
{
    Q_OBJECT
private slots:
    void missingFileIsCreatedEmpty();
    void appendNumbersFromOne();
    void trailingFragment();
    void overwriteTouchesOnlyItsRecord();
    void writeBeyondCountRefused_data();
    void writeBeyondCountRefused();
    void unwritableFileFailsUnchanged();
    void directoryFailsToOpen();
    void positionedRead();
    void manyRecordsReadInOrder();
    void concurrentAppendsFromProcesses();
};

void TestArchivio::missingFileIsCreatedEmpty()
{
    TestEnvironment env;
    const QString path = env.path("Nuovo.vlr");
    TArchivio a;
    a.Apri(path);
    TScheda s;
    int n = 0;
    QVERIFY(!a.Leggi(s, n));
    QCOMPARE(a.Conteggio(), 0);
    a.Chiudi();
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TestArchivio::appendNumbersFromOne()
{
    TestEnvironment env;
    const QString path = env.path("A.vlr");
    TArchivio a;
    a.Apri(path);
    QCOMPARE(a.Aggiungi(Named("Uno")), 1);
    QCOMPARE(a.Aggiungi(Named("Due")), 2);
    a.Chiudi();
    QCOMPARE(QFileInfo(path).size(), 2 * 4877);
    const auto all = ReadAllRecords(path);
    QCOMPARE(all.size(), 2);
    QCOMPARE(all[0].Get(TScheda::Condomino), QStringLiteral("Uno"));
    QCOMPARE(all[1].Get(TScheda::Condomino), QStringLiteral("Due"));
}

void TestArchivio::trailingFragment()
{
    TestEnvironment env;
    const QString path = env.path("Frammento.vlr");
    WriteArchive(path, {Named("A"), Named("B"), Named("C")}, QByteArray(100, 'z'));
    QCOMPARE(ReadAllRecords(path).size(), 3); // the fragment is not a record
    TArchivio a;
    a.Apri(path);
    QCOMPARE(a.Conteggio(), 3);
    QCOMPARE(a.Aggiungi(Named("D")), 4);
    a.Chiudi();
    QCOMPARE(QFileInfo(path).size(), 4 * 4877);
    const auto all = ReadAllRecords(path);
    QCOMPARE(all[3].Get(TScheda::Condomino), QStringLiteral("D"));
    QCOMPARE(QByteArray(all[3].Data(), 4877), QByteArray(Named("D").Data(), 4877));
}

void TestArchivio::overwriteTouchesOnlyItsRecord()
{
    TestEnvironment env;
    const QString path = env.path("B.vlr");
    WriteArchive(path, {Named("A"), Named("B"), Named("C")});
    const QByteArray before = ReadAll(path);
    TArchivio a;
    a.Apri(path);
    a.Scrivi(2, Named("Bis"));
    a.Chiudi();
    const QByteArray after = ReadAll(path);
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.left(4877), before.left(4877));
    QCOMPARE(after.mid(2 * 4877), before.mid(2 * 4877));
    QCOMPARE(after.mid(4877, 4877), QByteArray(Named("Bis").Data(), 4877));
}

void TestArchivio::writeBeyondCountRefused_data()
{
    QTest::addColumn<int>("numero");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -1;
    QTest::newRow("count + 1") << 3;
    QTest::newRow("far beyond") << 50;
}

void TestArchivio::writeBeyondCountRefused()
{
    QFETCH(int, numero);
    TestEnvironment env;
    const QString path = env.path("C.vlr");
    // Two whole records and a fragment: the fragment does not count.
    WriteArchive(path, {Named("A"), Named("B")}, QByteArray(10, 'q'));
    const QByteArray before = ReadAll(path);
    TArchivio a;
    a.Apri(path);
    QVERIFY_THROWS_EXCEPTION(ArchiveError, a.Scrivi(numero, Named("X")));
    a.Chiudi();
    QCOMPARE(ReadAll(path), before);
}

void TestArchivio::unwritableFileFailsUnchanged()
{
    TestEnvironment env;
    const QString path = env.path("SolaLettura.vlr");
    WriteArchive(path, {Named("A")});
    if (!MakeUnwritable(path))
        QSKIP("no way to make a file unwritable here");
    TArchivio a;
    QVERIFY_THROWS_EXCEPTION(ArchiveError, a.Apri(path));
    MakeWritable(path);
    QCOMPARE(ReadAll(path), QByteArray(Named("A").Data(), 4877));
}

void TestArchivio::directoryFailsToOpen()
{
    TestEnvironment env;
    QDir(env.folder()).mkdir("Cartella.vlr");
    TArchivio a;
    QVERIFY_THROWS_EXCEPTION(ArchiveError, a.Apri(env.path("Cartella.vlr")));
    QVERIFY(QFileInfo(env.path("Cartella.vlr")).isDir());
}

void TestArchivio::positionedRead()
{
    TestEnvironment env;
    const QString path = env.path("D.vlr");
    WriteArchive(path, {Named("A"), Named("B"), Named("C")});
    TArchivio a;
    a.Apri(path);
    a.Posiziona(3);
    TScheda s;
    int n = 0;
    QVERIFY(a.Leggi(s, n));
    QCOMPARE(n, 3);
    QCOMPARE(s.Get(TScheda::Condomino), QStringLiteral("C"));
    QVERIFY(!a.Leggi(s, n));
    a.Posiziona(1);
    QVERIFY(a.Leggi(s, n));
    QCOMPARE(s.Get(TScheda::Condomino), QStringLiteral("A"));
}

// Crosses the read-ahead boundary several times and interleaves a write.
void TestArchivio::manyRecordsReadInOrder()
{
    TestEnvironment env;
    const QString path = env.path("Grande.vlr");
    QList<TScheda> many;
    for (int i = 1; i <= 300; ++i)
        many.append(Named(QString::number(i)));
    WriteArchive(path, many);
    TArchivio a;
    a.Apri(path);
    TScheda s;
    int n = 0;
    for (int i = 1; i <= 150; ++i) {
        QVERIFY(a.Leggi(s, n));
        QCOMPARE(n, i);
        QCOMPARE(s.Get(TScheda::Condomino), QString::number(i));
    }
    a.Scrivi(151, Named("cambiato"));
    QVERIFY(a.Leggi(s, n));
    QCOMPARE(n, 151);
    QCOMPARE(s.Get(TScheda::Condomino), QStringLiteral("cambiato"));
    for (int i = 152; i <= 300; ++i) {
        QVERIFY(a.Leggi(s, n));
        QCOMPARE(s.Get(TScheda::Condomino), QString::number(i));
    }
    QVERIFY(!a.Leggi(s, n));
}

// Several processes append at the same moment: every record arrives whole
// and none overwrites another.
void TestArchivio::concurrentAppendsFromProcesses()
{
    TestEnvironment env;
    const QString path = env.path("Condiviso.vlr");
    constexpr int kProcesses = 6;
    constexpr int kEach = 25;
    QList<QProcess *> procs;
    for (int p = 0; p < kProcesses; ++p) {
        QJsonArray items;
        for (int i = 0; i < kEach; ++i)
            items.append(QJsonObject{{"Condomino", QStringLiteral("P%1-%2").arg(p).arg(i)},
                                     {"Note", QString(200, QChar('a' + p))}});
        const QString input = env.path(QStringLiteral("in%1.json").arg(p));
        QFile f(input);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(items).toJson());
        f.close();
        auto *proc = new QProcess(this);
        proc->setProgram(QStringLiteral(VELLORA_CLI_PATH));
        proc->setArguments({QStringLiteral("add"), path, input});
        procs.append(proc);
    }
    for (QProcess *proc : procs)
        proc->start();
    QSet<QString> numbers;
    for (QProcess *proc : procs) {
        QVERIFY(proc->waitForFinished(120000));
        QCOMPARE(proc->exitCode(), 0);
        for (const QByteArray &line : proc->readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                numbers.insert(QString::fromLatin1(line));
        delete proc;
    }
    QCOMPARE(numbers.size(), kProcesses * kEach); // no number handed out twice
    QCOMPARE(QFileInfo(path).size(), qint64(kProcesses * kEach) * 4877);
    QSet<QString> names;
    for (const TScheda &s : ReadAllRecords(path)) {
        const QString name = s.Get(TScheda::Condomino);
        const int p = name.mid(1, name.indexOf('-') - 1).toInt();
        QCOMPARE(s.Get(TScheda::Note), QString(200, QChar('a' + p)));
        names.insert(name);
    }
    QCOMPARE(names.size(), kProcesses * kEach);
}

QTEST_GUILESS_MAIN(TestArchivio)
#include "tst_archivio.moc"
