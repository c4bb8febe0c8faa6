// The lookup rules without windows: summary line, list order, find in the
// list, the multi-field search and the record loader.
#include "common/Fixtures.h"
#include "lookup/FindInList.h"
#include "lookup/ListLine.h"
#include "lookup/RecordLoader.h"
#include "lookup/SearchFilter.h"
#include "lookup/SummaryLine.h"
#include "storage/Cp1252.h"
#include "storage/SplitScan.h"
#include "storage/TArchivio.h"
#include "storage/TextRules.h"

#include <QtTest>
#include <algorithm>
#include <cstring>

using Fields = QMap<QString, QString>;
Q_DECLARE_METATYPE(Fields)
using FilterMap = QMap<int, QString>; // filter index -> text
Q_DECLARE_METATYPE(FilterMap)

namespace {

QString U(const char *utf8) { return QString::fromUtf8(utf8); }
QString Blanks(int n) { return QString(n, QLatin1Char(' ')); }

// Puts bytes into a field as they would lie in a file written by anyone:
// length byte, then the bytes, untrimmed.
void SetRaw(TScheda &s, TScheda::Field f, const QByteArray &bytes)
{
    char *at = s.Data() + TScheda::Info(f).offset;
    at[0] = char(quint8(bytes.size()));
    std::memcpy(at + 1, bytes.constData(), size_t(bytes.size()));
}

QStringList Texts(const QList<ListLine> &lines)
{
    QStringList out;
    for (const ListLine &l : lines)
        out.append(l.text);
    return out;
}

QList<int> Numbers(const QList<ListLine> &lines)
{
    QList<int> out;
    for (const ListLine &l : lines)
        out.append(l.record);
    return out;
}

// The lines as a stable sort by the plain list comparison puts them.
QList<ListLine> StableListOrder(QList<ListLine> lines)
{
    std::stable_sort(lines.begin(), lines.end(), [](const ListLine &a, const ListLine &b) {
        return TextRules::CompareListOrder(a.text, b.text) < 0;
    });
    return lines;
}

SearchFilter::Texts Filters(const FilterMap &given)
{
    SearchFilter::Texts f;
    for (auto it = given.begin(); it != given.end(); ++it)
        f[std::size_t(it.key())] = it.value();
    return f;
}

} // namespace

class TestLookupRules : public QObject
{
    Q_OBJECT
private slots:
    void summaryLine_data();
    void summaryLine();
    void summaryLineColumnsOfRawBytes();
    void summaryLineEveryLengthAndPlaceOfAnEuroSign();
    void listOrder_data();
    void listOrder();
    void sortLinesMatchesListOrder();
    void sortLinesKeepsFileOrderOfLinesAlike_data();
    void sortLinesKeepsFileOrderOfLinesAlike();
    void listLinesSortedVisibleAndNumbered();
    void listLinesOfALargeArchiveAsOneReaderFindsThem();
    void listLinesOfMissingOrReadOnlyArchive();
    void listLinesKeepWhatWasReadBeforeAFailureMidway();
    void findInList_data();
    void findInList();
    void findInEmptyListDoesNothing();
    void findTwiceWithSameTextWalksAllMatches();
    void searchThresholdAndScore_data();
    void searchThresholdAndScore();
    void searchArchive_data();
    void searchArchive();
    void searchUnreadableArchiveFails();
    void searchLargeArchiveInTwoParts();
    void loaderIdenticalLinesOpenTheirOwnRecord();
    void loaderScanFindsEveryOwnersLine();
    void loaderFallsBackWhenTheFileChanged_data();
    void loaderFallsBackWhenTheFileChanged();
    void loaderReadsTheLinesRecordAsItIsNow_data();
    void loaderReadsTheLinesRecordAsItIsNow();
};

// ---------------------------------------------------------------------------
// Summary line

void TestLookupRules::summaryLine_data()
{
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<QString>("expected");

    const QString cf = QStringLiteral("  C.F. ");
    const QString cel = QStringLiteral("  Cel. ");
    const QString citta = U("  Città: ");
    const QString mill = QStringLiteral("  Millesimi: ");
    const QString rata = U("  Rata: € ");

    QTest::newRow("short values padded")
        << Fields{{"Condomino", "ROSSI MARIO"}, {"CodFisc", "RSSMRA80A01"}, {"TelCel", "333 1234567"},
                  {"Citta", "Roma"}, {"Quota", "12,5"}, {"Rata", "150,00"}}
        << QString("ROSSI MARIO" + Blanks(19) + cf + "RSSMRA80A01" + Blanks(5) + cel + "333 1234567" + Blanks(4) +
                   citta + "Roma" + Blanks(21) + mill + "12,5" + Blanks(6) + rata + "150,00");
    QTest::newRow("long values cut, exact widths fill")
        << Fields{{"Condomino", "BIANCHI GIOVANNI BATTISTA DETTO GIANNI"}, // 38
                  {"CodFisc", "BNCGNN70B02F205X"},                          // exactly 16
                  {"TelCel", "+39 333 1234567 890"},                       // 19
                  {"Citta", "San Giovanni in Persiceto (BO)"},             // 30
                  {"Quota", "1000,000000"}}                                 // 11
        << QString("BIANCHI GIOVANNI BATTISTA DETT" + cf + "BNCGNN70B02F205X" + cel + "+39 333 1234567" + citta +
                   "San Giovanni in Persicet" + "o" + mill + "1000,00000" + rata);
    QTest::newRow("empty owner is 30 blanks, empty record keeps the layout")
        << Fields{}
        << QString(Blanks(30) + cf + Blanks(16) + cel + Blanks(15) + citta + Blanks(25) + mill + Blanks(10) + rata);
    QTest::newRow("accented letter and euro count one character each")
        << Fields{{"Condomino", U("NICOLÒ CANTÙ")}, {"Citta", U("Città Sant'Angelo")}, {"Quota", U("€ 12")},
                  {"Rata", U("€ 1.000")}}
        << QString(U("NICOLÒ CANTÙ") + Blanks(18) + cf + Blanks(16) + cel + Blanks(15) + citta +
                   U("Città Sant'Angelo") + Blanks(8) + mill + U("€ 12") + Blanks(6) + rata + U("€ 1.000"));
    QTest::newRow("instalment neither padded nor cut")
        << Fields{{"Condomino", "VERDI"}, {"Rata", "12345678901234567890123456789012345678901234567890"}}
        << QString("VERDI" + Blanks(25) + cf + Blanks(16) + cel + Blanks(15) + citta + Blanks(25) + mill +
                   Blanks(10) + rata + "12345678901234567890123456789012345678901234567890");
}

void TestLookupRules::summaryLine()
{
    QFETCH(Fields, fields);
    QFETCH(QString, expected);
    const QString line = SummaryLine(MakeScheda(fields));
    QCOMPARE(line, expected);
    // The instalment always begins at character 143.
    QCOMPARE(line.indexOf(U("  Rata: € ")), 132);
    QCOMPARE(line.mid(142), MakeScheda(fields).Get(TScheda::Rata));
}

// The owner's column is copied eight bytes at a time: values of every
// length up to past the column's width, plain or with one euro sign (a byte
// that only the code page, not Latin-1, reads right) at each place, must
// come out as the code page decodes them, padded or cut.
void TestLookupRules::summaryLineEveryLengthAndPlaceOfAnEuroSign()
{
    for (int length = 0; length <= 34; ++length) {
        for (int euro = -1; euro < length; ++euro) {
            QByteArray value(length, 'a');
            for (int i = 0; i < length; ++i)
                value[i] = char('A' + i % 26);
            if (euro >= 0)
                value[euro] = '\x80';
            TScheda s;
            SetRaw(s, TScheda::Condomino, value);
            const QString line = SummaryLine(s);
            const QString owner = Cp1252::Decode(value.constData(), int(qMin(length, 30)));
            QVERIFY2(line.left(30) == owner + Blanks(30 - int(owner.size())),
                     qPrintable(QStringLiteral("length %1, euro sign at %2").arg(length).arg(euro)));
            QCOMPARE(line.mid(30, 7), QStringLiteral("  C.F. "));
        }
    }
}

void TestLookupRules::summaryLineColumnsOfRawBytes()
{
    // A file written elsewhere: blanks and control characters around the
    // values, accented letters and the euro sign as single Windows-1252 bytes.
    TScheda s;
    SetRaw(s, TScheda::Condomino, QByteArray("\t  FERRARI\xC8 ANNA  \x01"));
    SetRaw(s, TScheda::Citta, QByteArray(" Forl\xEC "));
    SetRaw(s, TScheda::Quota, QByteArray("\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80")); // 12 euro signs
    SetRaw(s, TScheda::Rata, QByteArray("   \x80 50   "));
    const QString line = SummaryLine(s);
    QCOMPARE(line.left(30), U("FERRARIÈ ANNA") + Blanks(17));
    QCOMPARE(line.mid(84, 25), U("Forlì") + Blanks(20));
    QCOMPARE(line.mid(122, 10), QString(10, QChar(0x20AC)));
    QCOMPARE(line.mid(142), U("€ 50"));
    QCOMPARE(line.size(), 146);
}

// ---------------------------------------------------------------------------
// List order

void TestLookupRules::listOrder_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");

    QTest::newRow("accented capital after Z") << U("ÈRCOLE") << U("ZANCHI") << 1;
    QTest::newRow("accented small after Z") << U("àlfa") << U("zeta") << 1;
    QTest::newRow("a-z folded: equal") << U("rossi mario") << U("ROSSI MARIO") << 0;
    QTest::newRow("folding is to capitals") << U("a") << U("[") << -1; // 'A' 0x41 < '[' 0x5B < 'a' 0x61
    QTest::newRow("accents not folded") << U("è") << U("È") << 1;
    QTest::newRow("prefix first") << U("ROSSI") << U("ROSSI MARIO") << -1;
    QTest::newRow("blank owner before named") << Blanks(30) + "  C.F." << U("ABATE") << -1;
    QTest::newRow("code units, no locale") << U("Zeta") << U("bar") << 1;
}

void TestLookupRules::listOrder()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    auto sgn = [](int v) { return (v > 0) - (v < 0); };
    QCOMPARE(sgn(TextRules::CompareListOrder(a, b)), sign);
    QCOMPARE(sgn(TextRules::CompareListOrder(b, a)), -sign);

    // SortLines puts them the same way, whatever order they come in.
    QList<ListLine> lines{{b, 2}, {a, 1}};
    SortLines(lines);
    if (sign < 0)
        QCOMPARE(Numbers(lines), (QList<int>{1, 2}));
    else if (sign > 0)
        QCOMPARE(Numbers(lines), (QList<int>{2, 1}));
}

// SortLines decides most comparisons on the first characters alone; lines
// that share them, short ones, prefixes of one another, a..z in either case,
// accents, characters beyond U+00FF, U+0000 and exact repeats must still
// come out as a stable sort by CompareListOrder puts them.
void TestLookupRules::sortLinesMatchesListOrder()
{
    const QStringList stems{U("ROSSI MARIO"), U("rossi mario"), U("Rossi Maria"), U("ROSSI"), U("ROSSI MARIO B"),
                            U("Immobiliare Alfa"), U("Immobiliare alfa"), U("Èrcole"), U("èrcole"), U("Z"),
                            QString(), U("AB"), QStringLiteral("AB") + QChar(0) + QStringLiteral("C"),
                            QStringLiteral("AB") + QChar(0), U("a[b"), U("A[B"), U("ABCDEFGH"), U("abcdefghi"),
                            U("ABCDEFGH "), U("ABCDEFG"), QString(30, QLatin1Char(' ')) + U("  C.F."),
                            // Characters beyond U+00FF, whose high bytes order them too.
                            U("€ 50"), U("ŒUVRE"), U("œuvre"), U("AB€CD"), U("AB’CD"), U("ABŒ"), U("ABŠ")};
    QRandomGenerator random(20240611);
    QList<ListLine> lines;
    for (int i = 0; i < 2000; ++i) {
        QString text = stems.at(int(random.bounded(stems.size())));
        // Some lines go on after the stem, so that lines sharing it differ later or not at all.
        if (random.bounded(2))
            text += (random.bounded(2) ? U("  C.F. ") : U("  c.f. ")) + QString::number(random.bounded(5));
        lines.append({text, i + 1});
    }
    const QList<ListLine> expected = StableListOrder(lines);
    SortLines(lines);
    QCOMPARE(Texts(lines), Texts(expected));
    QCOMPARE(Numbers(lines), Numbers(expected));
}

// Groups of lines that differ only in the case of a..z (equal in list
// order, so they must keep their file order), scattered through the file.
// Their texts share long beginnings and use the characters on either side of
// the folded range ('@' 'A' 'Z' '[' '`' 'a' 'z' '{'), so that every depth of
// the sort and both ways of ordering a run (small runs and large ones) meet
// lines alike.
void TestLookupRules::sortLinesKeepsFileOrderOfLinesAlike_data()
{
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("largestGroup");
    QTest::addColumn<bool>("twoThreads"); // long enough to be sorted on two threads
    QTest::newRow("many small groups") << 700 << 4 << false;
    QTest::newRow("fewer, larger groups") << 60 << 40 << false;
    // A few stems make a few long runs of lines alike in their first eight
    // characters: one of them holds the middle of the list, where the
    // second thread's share would start.
    QTest::newRow("long list, many small groups") << 2000 << 4 << true;
    QTest::newRow("long list, large groups") << 150 << 60 << true;
}

void TestLookupRules::sortLinesKeepsFileOrderOfLinesAlike()
{
    QFETCH(int, groups);
    QFETCH(int, largestGroup);
    QFETCH(bool, twoThreads);
    const QString letters = U("@AZ[`az{ m");
    QRandomGenerator random(20261215);
    const auto pick = [&] { return letters.at(int(random.bounded(letters.size()))); };
    const auto flipCase = [&](QString text) {
        for (QChar &c : text)
            if (c.isLetter() && random.bounded(2))
                c = c.isUpper() ? c.toLower() : c.toUpper();
        return text;
    };
    QStringList stems; // a few shared beginnings of 8 to 20 characters
    for (int i = 0; i < 6; ++i) {
        QString stem;
        for (int n = 8 + int(random.bounded(13)); n > 0; --n)
            stem += pick();
        stems << stem;
    }
    QList<ListLine> lines;
    for (int g = 0; g < groups; ++g) {
        QString text = stems.at(int(random.bounded(stems.size())));
        for (int n = int(random.bounded(12)); n > 0; --n)
            text += pick();
        for (int k = 1 + int(random.bounded(largestGroup)); k > 0; --k)
            lines.insert(random.bounded(lines.size() + 1), {flipCase(text), 0});
    }
    for (qsizetype i = 0; i < lines.size(); ++i)
        lines[i].record = int(i) + 1;
    QCOMPARE(lines.size() >= MinLinesToSortOnTwoThreads, twoThreads);

    const QList<ListLine> expected = StableListOrder(lines);
    SortLines(lines);
    QCOMPARE(Texts(lines), Texts(expected));
    QCOMPARE(Numbers(lines), Numbers(expected));
}

// A large archive is read in two parts at once: the lines must be those one
// reader going through the file makes, none lost or doubled where the parts
// meet, hidden records left out in both parts.
void TestLookupRules::listLinesOfALargeArchiveAsOneReaderFindsThem()
{
    TestEnvironment env;
    const QString path = env.path("Condominio.vlr");
    const int count = int(SplitScan::MinRecordsToSplit) + 3;
    QList<TScheda> schede;
    for (int n = 1; n <= count; ++n) {
        // Names that sort against the file order, many alike, every
        // seventh record hidden.
        schede.append(MakeScheda({{"Condomino", QStringLiteral("Nome %1").arg((count - n) % 500)},
                                  {"Citta", QStringLiteral("Citt\u00E0 %1").arg(n)},
                                  {"Visibile", n % 7 == 0 ? QStringLiteral("NO") : QStringLiteral("OK")}}));
    }
    WriteArchive(path, schede);

    QList<ListLine> expected;
    TArchivio archivio;
    archivio.Apri(path, TArchivio::Modo::Lettura);
    TScheda s;
    int numero = 0;
    while (archivio.Leggi(s, numero))
        if (s.Get(TScheda::Visibile) != QStringLiteral("NO"))
            expected.append({SummaryLine(s), numero});
    archivio.Chiudi();
    SortLines(expected);

    QList<ListLine> lines;
    QString error;
    QVERIFY(ReadListLines(path, lines, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(lines.size(), expected.size());
    QCOMPARE(lines.size(), count - count / 7);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines[i].record, expected[i].record);
        QCOMPARE(lines[i].text, expected[i].text);
    }
}

void TestLookupRules::listLinesSortedVisibleAndNumbered()
{
    TestEnvironment env;
    const QString path = env.path("Condominio.vlr");
    WriteArchive(path,
                 {MakeScheda({{"Condomino", "zanchi"}}), MakeScheda({{"Condomino", U("Èrcole")}}),
                  MakeScheda({{"Condomino", "Nascosto"}, {"Visibile", "NO"}}), MakeScheda({{"Condomino", "ABATE"}}),
                  MakeScheda({{"Condomino", "minuscolo no"}, {"Visibile", "no"}}),
                  MakeScheda({{"Condomino", "Vuoto"}, {"Visibile", ""}}), MakeScheda({})},
                 QByteArray(100, 'x')); // a trailing fragment is no record
    QList<ListLine> lines;
    QVERIFY(ReadListLines(path, lines));
    QStringList owners;
    for (const QString &t : Texts(lines))
        owners.append(TextRules::Trim(t.left(30)));
    QCOMPARE(owners, (QStringList{"", "ABATE", "minuscolo no", "Vuoto", "zanchi", U("Èrcole")}));
    QCOMPARE(Numbers(lines), (QList<int>{7, 4, 5, 6, 1, 2}));
}

void TestLookupRules::listLinesOfMissingOrReadOnlyArchive()
{
    TestEnvironment env;
    // A missing archive is an error, and reading never creates it.
    QList<ListLine> lines{{"stale", 9}};
    QString error;
    QVERIFY(!ReadListLines(env.path("Nuovo.vlr"), lines, &error));
    QVERIFY(lines.isEmpty());
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFileInfo::exists(env.path("Nuovo.vlr")));

    // An archive that cannot be written (read-only media) is read all the same.
    const QString path = env.path("SolaLettura.vlr");
    WriteArchive(path, {MakeScheda({{"Condomino", "A"}})});
    QVERIFY(MakeUnwritable(path));
    const bool ok = ReadListLines(path, lines, &error);
    MakeWritable(path);
    QVERIFY(ok);
    QCOMPARE(lines.size(), 1);
}

void TestLookupRules::listLinesKeepWhatWasReadBeforeAFailureMidway()
{
    TestEnvironment env;
    // Owners in reverse order, so the kept lines show that they were sorted.
    const QString path = env.path("Guasto.vlr");
    ArchiveFailingPartWay failing(path);
    QVERIFY(failing.active());
    QList<ListLine> lines;
    QString error;
    QVERIFY(!ReadListLines(path, lines, &error));
    QVERIFY(failing.fired());
    QVERIFY(!error.isEmpty());
    const int kept = lines.size();
    QVERIFY2(kept > 1 && kept < ArchiveFailingPartWay::Count, qPrintable(QString::number(kept)));
    // The first 'kept' records of the file, in list order.
    for (int i = 0; i < kept; ++i) {
        QCOMPARE(lines[i].record, kept - i);
        QVERIFY(lines[i].text.startsWith(ArchiveFailingPartWay::Owner(kept - i) + QLatin1Char(' ')));
    }
}

// ---------------------------------------------------------------------------
// Find in the list

void TestLookupRules::findInList_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("lastFind");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("found");

    const QStringList three{"ROSSI MARIO", "BIANCHI ANNA", "rossini luca"};
    QTest::newRow("new find starts from the top") << three << 2 << "rossi" << "" << 0 << true;
    QTest::newRow("new find, different previous text") << three << 2 << "ross" << "rossi" << 0 << true;
    QTest::newRow("repeated find moves on") << three << 0 << "rossi" << "rossi" << 2 << true;
    QTest::newRow("repeated find wraps") << three << 2 << "rossi" << "rossi" << 0 << true;
    QTest::newRow("capitals are the same find") << three << 0 << "ROSSI" << "rossi" << 2 << true;
    QTest::newRow("repeated find from a non-matching line") << three << 1 << "rossi" << "rossi" << 2 << true;
    QTest::newRow("only match stays current") << three << 1 << "bianchi" << "bianchi" << 1 << true;
    QTest::newRow("only match found by a new find") << three << 2 << "ANNA" << "" << 1 << true;
    QTest::newRow("no match keeps the current line") << three << 1 << "verdi" << "" << 1 << false;
    QTest::newRow("empty text never matches") << three << 2 << "" << "" << 2 << false;
    QTest::newRow("no current line becomes the first") << three << -1 << "" << "rossi" << 0 << false;
    QTest::newRow("text as typed, trailing blank kept") << three << -1 << "rossi " << "" << 0 << true;
    QTest::newRow("trailing blank misses the line end") << QStringList{"AAA", "x ROSSI"} << 0 << "rossi " << ""
                                                        << 0 << false;
    QTest::newRow("literal column with small letters")
        << QStringList{"A", U("B  Città: ")} << 0 << U("città") << "" << 1 << true;
    QTest::newRow("accented capital is not folded")
        << QStringList{"A", U("B  Città: ")} << 0 << U("CITTÀ") << "" << 0 << false;
}

void TestLookupRules::findInList()
{
    QFETCH(QStringList, lines);
    QFETCH(int, current);
    QFETCH(QString, typed);
    QFETCH(QString, lastFind);
    QFETCH(int, expected);
    QFETCH(bool, found);

    const FindOutcome out = FindInList(lines, current, typed, lastFind);
    QVERIFY(!out.emptyList);
    QCOMPARE(out.current, expected);
    QCOMPARE(out.found, found);
    // The last find text is the typed text with only A..Z lowered.
    QString lowered = typed;
    for (QChar &c : lowered)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    QCOMPARE(lastFind, lowered);
}

void TestLookupRules::findInEmptyListDoesNothing()
{
    QString last = QStringLiteral("prima");
    const FindOutcome out = FindInList(QStringList{}, -1, QStringLiteral("rossi"), last);
    QVERIFY(out.emptyList);
    QVERIFY(!out.found);
    QCOMPARE(last, QStringLiteral("prima"));
}

void TestLookupRules::findTwiceWithSameTextWalksAllMatches()
{
    const QStringList lines{"A ROSSI", "B", "C rossi", "D", "E Rossi"};
    QString last;
    int current = -1;
    QList<int> visited;
    for (int i = 0; i < 4; ++i) {
        current = FindInList(lines, current, QStringLiteral("Rossi"), last).current;
        visited.append(current);
    }
    QCOMPARE(visited, (QList<int>{0, 2, 4, 0}));
}

// ---------------------------------------------------------------------------
// Multi-field search

void TestLookupRules::searchThresholdAndScore_data()
{
    QTest::addColumn<FilterMap>("filters");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<int>("score");

    // The record: Condomino "ROSSI  MARIO" (two blanks), Note "box GARAGE?",
    // Citta "Città", Persone empty.
    QTest::newRow("all blank") << FilterMap{} << 0 << 0;
    QTest::newRow("one filter, case of a-z ignored") << FilterMap{{9, "garage"}} << 1 << 1;
    QTest::newRow("two filters, one misses") << FilterMap{{0, "rossi"}, {9, "cantina"}} << 2 << 1;
    QTest::newRow("trailing blank kept as typed") << FilterMap{{0, "mario "}} << 1 << 0;
    QTest::newRow("inner blank run") << FilterMap{{0, "rossi  m"}} << 1 << 1;
    QTest::newRow("blank-only filter scores, no threshold") << FilterMap{{0, "  "}} << 0 << 1;
    QTest::newRow("blank-only filter on a field without blanks") << FilterMap{{9, "   "}} << 0 << 0;
    QTest::newRow("accented capital not folded") << FilterMap{{2, U("CITTÀ")}} << 1 << 0;
    QTest::newRow("a-z folded beside an accent") << FilterMap{{2, U("cITTà")}} << 1 << 1;
    // The code page has no such character: it is no '?' of the field.
    QTest::newRow("character outside the code page") << FilterMap{{9, U("GARAGE\u0100")}} << 1 << 0;
    QTest::newRow("question mark as typed") << FilterMap{{9, U("garage?")}} << 1 << 1;
    QTest::newRow("filter on an empty field") << FilterMap{{8, "x"}} << 1 << 0;
    QTest::newRow("blanks around count threshold once") << FilterMap{{1, " RSS "}, {3, "\t"}} << 1 << 0;
}

void TestLookupRules::searchThresholdAndScore()
{
    QFETCH(FilterMap, filters);
    QFETCH(int, threshold);
    QFETCH(int, score);
    TScheda s = MakeScheda({{"Note", "box GARAGE?"}, {"Citta", U("Città")}});
    SetRaw(s, TScheda::Condomino, QByteArray("ROSSI  MARIO"));
    const SearchFilter::Texts f = Filters(filters);
    QCOMPARE(SearchFilter::Threshold(f), threshold);
    QCOMPARE(SearchFilter::Score(s, f), score);
    QCOMPARE(SearchFilter::IsResult(s, f, threshold), score >= threshold);
}

void TestLookupRules::searchArchive_data()
{
    QTest::addColumn<FilterMap>("filters");
    QTest::addColumn<QList<int>>("records"); // in list order

    // Records: 1 ROSSI MARIO / Milano, 2 ROSSI / Roma note GARAGE, 3 BIANCHI /
    // Milano, 4 hidden ROSSI MARIO / Milano note garage, 5 rossi mario / Roma.
    QTest::newRow("all blank: every visible record") << FilterMap{} << QList<int>{3, 2, 1, 5};
    QTest::newRow("one filter") << FilterMap{{9, "garage"}} << QList<int>{2};
    QTest::newRow("two filters") << FilterMap{{0, "rossi"}, {2, "milano"}} << QList<int>{1};
    QTest::newRow("trailing blank") << FilterMap{{0, "rossi "}} << QList<int>{1, 5};
    // Threshold 1: record 1 gets in by the blank in its owner alone.
    QTest::newRow("blank-only filter with another")
        << FilterMap{{0, " "}, {2, "roma"}} << QList<int>{2, 1, 5};
    QTest::newRow("hidden record matching every filter")
        << FilterMap{{0, "ROSSI MARIO"}, {2, "Milano"}, {9, "garage"}} << QList<int>{};
    QTest::newRow("nothing found") << FilterMap{{1, "ZZZ"}} << QList<int>{};
}

void TestLookupRules::searchArchive()
{
    QFETCH(FilterMap, filters);
    QFETCH(QList<int>, records);
    TestEnvironment env;
    const QString path = env.path("Condominio.vlr");
    WriteArchive(path, {MakeScheda({{"Condomino", "ROSSI MARIO"}, {"Citta", "Milano"}}),
                        MakeScheda({{"Condomino", "ROSSI"}, {"Citta", "Roma"}, {"Note", "posto GARAGE"}}),
                        MakeScheda({{"Condomino", "BIANCHI"}, {"Citta", "Milano"}}),
                        MakeScheda({{"Condomino", "ROSSI MARIO"}, {"Citta", "Milano"}, {"Note", "garage"},
                                    {"Visibile", " NO"}}),
                        MakeScheda({{"Condomino", "rossi mario"}, {"Citta", "Roma"}})});
    const SearchFilter::Texts f = Filters(filters);
    const QList<ListLine> lines = SearchFilter::Search(path, f, SearchFilter::Threshold(f));
    QCOMPARE(Numbers(lines), records);
    for (const ListLine &l : lines) {
        TArchivio a;
        a.Apri(path);
        a.Posiziona(l.record);
        TScheda s;
        int n = 0;
        QVERIFY(a.Leggi(s, n));
        QCOMPARE(l.text, SummaryLine(s));
    }
}

void TestLookupRules::searchUnreadableArchiveFails()
{
    TestEnvironment env;
    const QString missing = env.path("Sparito.vlr");
    QVERIFY_THROWS_EXCEPTION(ArchiveError, SearchFilter::Search(missing, {}, 0));
    QVERIFY(!QFileInfo::exists(missing));

    // Read-only media are searched like any other.
    const QString path = env.path("SolaLettura.vlr");
    WriteArchive(path, {MakeScheda({{"Condomino", "A"}})});
    QVERIFY(MakeUnwritable(path));
    QList<ListLine> found;
    try {
        found = SearchFilter::Search(path, {}, 0);
    } catch (const ArchiveError &e) {
        MakeWritable(path);
        QFAIL(qPrintable(e.message()));
    }
    MakeWritable(path);
    QCOMPARE(found.size(), 1);

    // A read that fails part-way fails the search: no shorter result.
    const QString broken = env.path("Guasto.vlr");
    ArchiveFailingPartWay failing(broken);
    QVERIFY(failing.active());
    QVERIFY_THROWS_EXCEPTION(ArchiveError, SearchFilter::Search(broken, {}, 0));
    QVERIFY(failing.fired());
}

// A large archive is searched in two parts at once: the results of both
// parts, in list order, as one reader finds them; a read error in the second
// part fails the search as an error anywhere does, never a shorter result.
void TestLookupRules::searchLargeArchiveInTwoParts()
{
    TestEnvironment env;
    const QString path = env.path("Condominio.vlr");
    const int count = int(SplitScan::MinRecordsToSplit) + 5;
    QList<TScheda> schede;
    for (int n = 1; n <= count; ++n)
        schede.append(MakeScheda({{"Condomino", QStringLiteral("Nome %1").arg((count - n) % 300)},
                                  {"Citta", n % 3 == 0 ? QStringLiteral("MILANO") : QStringLiteral("Roma")},
                                  {"Visibile", n % 11 == 0 ? QStringLiteral("NO") : QStringLiteral("OK")}}));
    WriteArchive(path, schede);
    const SearchFilter::Texts f = Filters({{2, "milano"}});

    QList<ListLine> expected;
    for (int n = 1; n <= count; ++n)
        if (SearchFilter::IsResult(schede[n - 1], f, 1))
            expected.append({SummaryLine(schede[n - 1]), n});
    SortLines(expected);
    const QList<ListLine> lines = SearchFilter::Search(path, f, SearchFilter::Threshold(f));
    QCOMPARE(lines.size(), count / 3 - count / 33);
    QCOMPARE(Numbers(lines), Numbers(expected));
    QCOMPARE(Texts(lines), Texts(expected));

    FailingScan failing(path, count / 2 + 1, FailingScan::Reader::Last);
    QVERIFY(failing.active());
    QVERIFY_THROWS_EXCEPTION(ArchiveError, SearchFilter::Search(path, f, SearchFilter::Threshold(f)));
    QVERIFY(failing.fired());
}

// ---------------------------------------------------------------------------
// Record loader

void TestLookupRules::loaderIdenticalLinesOpenTheirOwnRecord()
{
    TestEnvironment env;
    const QString path = env.path("Condominio.vlr");
    // One owner with two units and no quota yet: same summary line, different
    // unit address.
    const TScheda first = MakeScheda({{"Condomino", "ROSSI MARIO"}, {"ViaImmobile", "Via Roma 1"}});
    const TScheda second = MakeScheda({{"Condomino", "ROSSI MARIO"}, {"ViaImmobile", "Via Roma 3"}});
    WriteArchive(path, {first, MakeScheda({{"Condomino", "BIANCHI"}}), second});
    QList<ListLine> lines;
    QVERIFY(ReadListLines(path, lines));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[1].text, lines[2].text);

    QSet<QString> opened;
    for (int i = 1; i <= 2; ++i) {
        TScheda got;
        const int n = FindChosenRecord(path, lines[i].text, lines[i].record, got);
        QCOMPARE(n, lines[i].record);
        QCOMPARE(got.Get(TScheda::Condomino), QStringLiteral("ROSSI MARIO"));
        opened.insert(got.Get(TScheda::ViaImmobile));
    }
    QCOMPARE(opened, (QSet<QString>{"Via Roma 1", "Via Roma 3"}));
}

// The scan for a line skips the records whose owner cannot open it without
// decoding them: every line must still load the last record that gives it,
// whatever the owner holds (letters of 0x80..0xFF, exactly 30 characters,
// more than 30 that agree in the first 30, none at all).
void TestLookupRules::loaderScanFindsEveryOwnersLine()
{
    TestEnvironment env;
    const QString path = env.path("Condominio.vlr");
    const QString thirty = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ ABC");
    QCOMPARE(thirty.size(), 30);
    const QStringList owners = {
        QStringLiteral("ROSSI"),
        QString::fromUtf8("PERRÈ LUCÌA"),
        QString::fromUtf8("€URO ŠŽŒ SRL"),
        QStringLiteral("ROSSI MARIO"),
        thirty,
        thirty + QStringLiteral("D"),
        thirty + QStringLiteral("E"),
        QString(),
        QStringLiteral("rossi"),
        QStringLiteral("ROSS"),
        QStringLiteral("ROSSI"), // a second unit, another line
    };
    QList<TScheda> records;
    for (int i = 0; i < owners.size(); ++i)
        records << MakeScheda({{"Condomino", owners[i]}, {"Citta", QStringLiteral("Città %1").arg(i % 3)}});
    WriteArchive(path, records);

    for (int i = 0; i < records.size(); ++i) {
        const QString line = TextRules::Trim(SummaryLine(records[i]));
        int expected = 0;
        for (int j = 0; j < records.size(); ++j)
            if (TextRules::Trim(SummaryLine(records[j])) == line)
                expected = j + 1;
        TScheda got;
        QCOMPARE(FindChosenRecord(path, line, 0, got), expected);
        QCOMPARE(got.Get(TScheda::Condomino), owners[expected - 1]);
    }

    // A line that opens with a character no byte gives loads nothing.
    TScheda untouched;
    QCOMPARE(FindChosenRecord(path, QString::fromUtf8("Ж") + SummaryLine(records[0]).mid(1), 0, untouched), 0);
}

void TestLookupRules::loaderFallsBackWhenTheFileChanged_data()
{
    QTest::addColumn<int>("lineRecord");
    QTest::addColumn<int>("expected");

    // The archive now: 1 BIANCHI, 2 ROSSI (Via A), 3 VERDI, 4 ROSSI hidden
    // (Via B). The chosen line is ROSSI's.
    QTest::newRow("its record now shows another line: last match wins") << 1 << 4;
    QTest::newRow("its record still matches") << 2 << 2;
    QTest::newRow("number beyond the archive") << 9 << 4;
    QTest::newRow("no number") << 0 << 4;
}

void TestLookupRules::loaderFallsBackWhenTheFileChanged()
{
    QFETCH(int, lineRecord);
    QFETCH(int, expected);
    TestEnvironment env;
    const QString path = env.path("Condominio.vlr");
    const TScheda rossiA = MakeScheda({{"Condomino", "ROSSI"}, {"ViaImmobile", "Via A"}});
    const TScheda rossiB = MakeScheda({{"Condomino", "ROSSI"}, {"ViaImmobile", "Via B"}, {"Visibile", "NO"}});
    WriteArchive(path, {MakeScheda({{"Condomino", "BIANCHI"}}), rossiA, MakeScheda({{"Condomino", "VERDI"}}), rossiB});

    // The line as the list showed it, with blanks around it on purpose: the
    // comparison is between trimmed texts.
    const QString chosen = QStringLiteral("  ") + SummaryLine(rossiA) + QStringLiteral("  ");
    TScheda got;
    QCOMPARE(FindChosenRecord(path, chosen, lineRecord, got), expected);
    QCOMPARE(got.Get(TScheda::ViaImmobile), expected == 2 ? QStringLiteral("Via A") : QStringLiteral("Via B"));

    // A line that no record gives any more loads nothing.
    TScheda untouched = MakeScheda({{"Condomino", "PRIMA"}});
    QCOMPARE(FindChosenRecord(path, SummaryLine(MakeScheda({{"Condomino", "GIALLI"}})), 2, untouched), 0);
    QCOMPARE(untouched.Get(TScheda::Condomino), QStringLiteral("PRIMA"));
}

// What the windows load: the record whose number the line carries, as it is
// now, told apart when its line changed; only a number outside the archive
// falls back to looking for the line.
void TestLookupRules::loaderReadsTheLinesRecordAsItIsNow_data()
{
    QTest::addColumn<QString>("chosenOwner");
    QTest::addColumn<int>("lineRecord");
    QTest::addColumn<int>("numero");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("loaded"); // the owner of the record found

    // The archive now: 1 BIANCHI, 2 ROSSI (Via A), 3 VERDI, 4 ROSSI hidden (Via B).
    QTest::newRow("its record unchanged") << "ROSSI" << 2 << 2 << false << false << "ROSSI";
    QTest::newRow("its record changed meanwhile") << "ROSSI" << 1 << 1 << true << false << "BIANCHI";
    QTest::newRow("its record deleted since, line unchanged") << "ROSSI" << 4 << 4 << false << true << "ROSSI";
    QTest::newRow("number beyond the archive: found by its line") << "ROSSI" << 9 << 4 << false << false << "ROSSI";
    QTest::newRow("number beyond the archive, line gone") << "GIALLI" << 9 << 0 << false << false << "PRIMA";
}

void TestLookupRules::loaderReadsTheLinesRecordAsItIsNow()
{
    QFETCH(QString, chosenOwner);
    QFETCH(int, lineRecord);
    QFETCH(int, numero);
    QFETCH(bool, changed);
    QFETCH(bool, hidden);
    QFETCH(QString, loaded);
    TestEnvironment env;
    const QString path = env.path("Condominio.vlr");
    const TScheda rossiA = MakeScheda({{"Condomino", "ROSSI"}, {"ViaImmobile", "Via A"}});
    const TScheda rossiB = MakeScheda({{"Condomino", "ROSSI"}, {"ViaImmobile", "Via B"}, {"Visibile", "NO"}});
    WriteArchive(path, {MakeScheda({{"Condomino", "BIANCHI"}}), rossiA, MakeScheda({{"Condomino", "VERDI"}}), rossiB});
    const QString chosen = QStringLiteral(" ") + SummaryLine(MakeScheda({{"Condomino", chosenOwner}})) + QStringLiteral(" ");
    TScheda got = MakeScheda({{"Condomino", "PRIMA"}});
    const ChosenRecord found = ReadChosenRecord(path, chosen, lineRecord, got);
    QCOMPARE(found.numero, numero);
    QCOMPARE(found.changed, changed);
    QCOMPARE(found.hidden, hidden);
    QCOMPARE(got.Get(TScheda::Condomino), loaded);

    QVERIFY_THROWS_EXCEPTION(ArchiveError, ReadChosenRecord(env.path("Sparito.vlr"), chosen, lineRecord, got));
}

QTEST_MAIN(TestLookupRules)
#include "tst_lookup_rules.moc"
