// A whole-archive scan in two parts at once: every record visited once, in
// file order within each part, errors and exceptions of either part reported.
#include "common/TestSupport.h"
#include "storage/SplitScan.h"
#include "storage/TArchivio.h"

#include <QtTest>
#include <stdexcept>

namespace {

QString NameOf(int numero) { return QStringLiteral("R%1").arg(numero); }

// An archive of 'count' records, record n named "R<n>".
void WriteNumbered(const QString &path, int count, const QByteArray &trailing = {})
{
    QList<TScheda> schede;
    schede.reserve(count);
    for (int n = 1; n <= count; ++n)
        schede.append(MakeScheda({{"Condomino", NameOf(n)}}));
    WriteArchive(path, schede, trailing);
}

// What each part saw: record numbers, and whether each record's bytes were
// the record of that number.
struct Seen {
    QList<int> numbers[2];
    bool bytesMatch = true;
};

SplitScan::Outcome ScanInto(const QString &path, Seen &seen)
{
    return SplitScan::Scan(path, [&seen](int part, const char *record, int numero) {
        seen.numbers[part].append(numero);
        if (TScheda::Bytes(record, TScheda::Condomino) != NameOf(numero).toLatin1())
            seen.bytesMatch = false;
    });
}

QList<int> Range(int from, int to)
{
    QList<int> out;
    for (int n = from; n <= to; ++n)
        out.append(n);
    return out;
}

} // namespace

class TestSplitScan : public QObject
{
    Q_OBJECT
private slots:
    void partsCoverEveryRecordOnce_data();
    void partsCoverEveryRecordOnce();
    void readErrorInEitherPart_data();
    void readErrorInEitherPart();
    void exceptionOfVisitReachesCaller_data();
    void exceptionOfVisitReachesCaller();
    void missingArchiveVisitsNothing();
};

void TestSplitScan::partsCoverEveryRecordOnce_data()
{
    const int min = int(SplitScan::MinRecordsToSplit);
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("trailing");
    QTest::addColumn<int>("firstPartEnd"); // last record of part 0

    QTest::newRow("empty") << 0 << QByteArray() << 0;
    QTest::newRow("one record") << 1 << QByteArray() << 1;
    QTest::newRow("just too few to split") << min - 1 << QByteArray() << min - 1;
    QTest::newRow("split in two equal parts") << min << QByteArray() << min / 2;
    QTest::newRow("odd count: the second part has one more") << min + 1 << QByteArray() << min / 2;
    QTest::newRow("trailing fragment is no record") << min + 2 << QByteArray(100, 'x') << min / 2 + 1;
}

void TestSplitScan::partsCoverEveryRecordOnce()
{
    QFETCH(int, count);
    QFETCH(QByteArray, trailing);
    QFETCH(int, firstPartEnd);
    TestEnvironment env;
    const QString path = env.path("Condominio.vlr");
    WriteNumbered(path, count, trailing);

    Seen seen;
    const SplitScan::Outcome outcome = ScanInto(path, seen);
    QVERIFY(outcome.complete);
    QVERIFY(outcome.keepSecond);
    QVERIFY(outcome.error.isEmpty());
    QVERIFY(seen.bytesMatch);
    // Each part in file order, the second going on where the first stopped:
    // together every record exactly once.
    QCOMPARE(seen.numbers[0], Range(1, firstPartEnd));
    QCOMPARE(seen.numbers[1], Range(firstPartEnd + 1, count));
}

void TestSplitScan::readErrorInEitherPart_data()
{
    QTest::addColumn<int>("failingReader");
    QTest::addColumn<bool>("keepSecond");

    // The first reader's disk fails after record 1: what the second part
    // found would not follow the first part's last record.
    QTest::newRow("first part fails") << int(FailingScan::Reader::First) << false;
    // The second part fails after its first record: the first part is whole,
    // and the second part's records read so far follow it.
    QTest::newRow("second part fails") << int(FailingScan::Reader::Last) << true;
}

void TestSplitScan::readErrorInEitherPart()
{
    QFETCH(int, failingReader);
    QFETCH(bool, keepSecond);
    const int count = int(SplitScan::MinRecordsToSplit) + 600;
    const int middle = count / 2;
    TestEnvironment env;
    const QString path = env.path("Condominio.vlr");
    WriteNumbered(path, count);

    const auto reader = FailingScan::Reader(failingReader);
    FailingScan failing(path, reader == FailingScan::Reader::First ? 1 : middle + 1, reader);
    QVERIFY(failing.active());
    Seen seen;
    const SplitScan::Outcome outcome = ScanInto(path, seen);
    QVERIFY(failing.fired());
    QVERIFY(!outcome.complete);
    QCOMPARE(outcome.keepSecond, keepSecond);
    QVERIFY2(outcome.error.contains(QStringLiteral("Errore di lettura")), qPrintable(outcome.error));
    QVERIFY(seen.bytesMatch);
    if (keepSecond) {
        QCOMPARE(seen.numbers[0], Range(1, middle));
        // The records in the reader's read-ahead were served before the
        // failing read.
        QVERIFY(!seen.numbers[1].isEmpty());
        QVERIFY(seen.numbers[1].size() < count - middle);
        QCOMPARE(seen.numbers[1], Range(middle + 1, middle + int(seen.numbers[1].size())));
    } else {
        QVERIFY(!seen.numbers[0].isEmpty());
        QVERIFY(seen.numbers[0].size() < middle);
        QCOMPARE(seen.numbers[0], Range(1, int(seen.numbers[0].size())));
    }
}

void TestSplitScan::exceptionOfVisitReachesCaller_data()
{
    QTest::addColumn<int>("throwingPart");
    QTest::newRow("first part") << 0;
    QTest::newRow("second part") << 1;
}

void TestSplitScan::exceptionOfVisitReachesCaller()
{
    QFETCH(int, throwingPart);
    const int count = int(SplitScan::MinRecordsToSplit);
    TestEnvironment env;
    const QString path = env.path("Condominio.vlr");
    WriteNumbered(path, count);

    // Out of memory while keeping a record's result, in either part: the
    // caller gets the exception once both parts have stopped, never a
    // terminated program.
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, SplitScan::Scan(path, [&](int part, const char *, int numero) {
                                 if (part == throwingPart && numero % 100 == 0)
                                     throw std::bad_alloc();
                             }));
}

void TestSplitScan::missingArchiveVisitsNothing()
{
    TestEnvironment env;
    int visited = 0;
    const SplitScan::Outcome outcome =
        SplitScan::Scan(env.path("Manca.vlr"), [&visited](int, const char *, int) { ++visited; });
    QVERIFY(!outcome.complete);
    QVERIFY(!outcome.keepSecond);
    QVERIFY(!outcome.error.isEmpty());
    QCOMPARE(visited, 0);
    QVERIFY(!QFileInfo::exists(env.path("Manca.vlr")));
}

QTEST_GUILESS_MAIN(TestSplitScan)
#include "tst_splitscan.moc"
