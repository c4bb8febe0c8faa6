// Owner names' sort keys made from a table: the same order as the collator
// they stand in for, or no table at all.
#include "output/LatinSortKeys.h"

#include <QCollator>
#include <QtTest>

#include <algorithm>
#include <numeric>

namespace {

struct CollatorSetting {
    QString locale;
    Qt::CaseSensitivity sensitivity;
    bool ignorePunctuation;
};

QCollator MakeCollator(const CollatorSetting &setting)
{
    QCollator collator{QLocale(setting.locale)};
    collator.setCaseSensitivity(setting.sensitivity);
    collator.setIgnorePunctuation(setting.ignorePunctuation);
    return collator;
}

std::vector<int> Ranks(const QCollator &collator, const QStringList &texts)
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(std::size_t(texts.size()));
    for (const QString &text : texts)
        keys.push_back(collator.sortKey(text));
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return keys[std::size_t(a)].compare(keys[std::size_t(b)]) < 0; });
    std::vector<int> rank(keys.size());
    for (std::size_t i = 1; i < order.size(); ++i)
        rank[std::size_t(order[i])] =
            rank[std::size_t(order[i - 1])] +
            (keys[std::size_t(order[i - 1])].compare(keys[std::size_t(order[i])]) != 0 ? 1 : 0);
    return rank;
}

std::unique_ptr<LatinSortKeys> CalibrateWith(const QCollator &collator)
{
    return LatinSortKeys::Calibrate([&collator](const QStringList &texts) { return Ranks(collator, texts); });
}

// The characters the table has weights for.
QByteArray Covered(const LatinSortKeys &table)
{
    QByteArray covered;
    for (int c = 1; c < 0x100; ++c) {
        std::string key;
        if (table.append(QByteArrayView(QByteArray(1, char(c))), key))
            covered.append(char(c));
    }
    return covered;
}

// Every word of `length` characters of `alphabet`.
QList<QByteArray> Words(const QByteArray &alphabet, int length)
{
    QList<QByteArray> words = {QByteArray()};
    for (int i = 0; i < length; ++i) {
        QList<QByteArray> longer;
        longer.reserve(words.size() * alphabet.size());
        for (const QByteArray &word : words)
            for (const char c : alphabet)
                longer.append(word + c);
        words = longer;
    }
    return words;
}

// The first pair of words, in the collator's order, whose keys do not
// compare as the collator compares them; empty when there is none.
QString FirstDisagreement(const LatinSortKeys &table, const QCollator &collator, const QList<QByteArray> &words)
{
    QStringList texts;
    std::vector<std::string> keys(std::size_t(words.size()));
    for (qsizetype i = 0; i < words.size(); ++i) {
        texts.append(QString::fromLatin1(words[i]));
        if (!table.append(words[i], keys[std::size_t(i)]))
            return QStringLiteral("no key for \"%1\"").arg(texts.last());
    }
    const std::vector<int> rank = Ranks(collator, texts);
    std::vector<int> order(rank.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return rank[std::size_t(a)] < rank[std::size_t(b)]; });
    for (std::size_t i = 1; i < order.size(); ++i) {
        const auto a = std::size_t(order[i - 1]);
        const auto b = std::size_t(order[i]);
        const int expected = rank[a] < rank[b] ? -1 : 0;
        const std::uint64_t prefixA = LatinSortKeys::Prefix(keys[a]);
        const std::uint64_t prefixB = LatinSortKeys::Prefix(keys[b]);
        if (LatinSortKeys::compare(keys[a], keys[b]) != expected || prefixA > prefixB ||
            (expected == 0 && prefixA != prefixB))
            return QStringLiteral("\"%1\" %2 \"%3\" for the collator, not by the keys or their prefixes")
                .arg(texts[qsizetype(a)], expected < 0 ? QStringLiteral("<") : QStringLiteral("="),
                     texts[qsizetype(b)]);
    }
    return QString();
}

// Windows orders names with its own functions, not by the Unicode collation
// these tests describe, and the program keeps its owners' keys there.
#ifdef Q_OS_WIN
#define SkipOnWindows() QSKIP("the owners' order on Windows uses no table of keys")
#else
#define SkipOnWindows() (void)0
#endif

} // namespace

Q_DECLARE_METATYPE(Qt::CaseSensitivity)

class TestLatinSortKeys : public QObject
{
    Q_OBJECT
private slots:
    void tableOrdersAsItsCollator_data();
    void tableOrdersAsItsCollator();
    void namesWithoutWeightsAreLeftOut_data();
    void namesWithoutWeightsAreLeftOut();
};

// A table, when one is made, must order every word of two characters and of
// three (of a smaller alphabet) as its collator: same order, equal keys
// exactly for words the collator finds equal. Collators that order these
// characters otherwise must give none: the signs ignored, the cases told
// apart, accents read from the end of the word (Canadian French), letters of
// their own (Swedish ä and å after z, Czech ch after h, Danish aa).
void TestLatinSortKeys::tableOrdersAsItsCollator_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Qt::CaseSensitivity>("sensitivity");
    QTest::addColumn<bool>("ignorePunctuation");
    QTest::addColumn<bool>("table");
    QTest::newRow("Italian") << "it_IT" << Qt::CaseInsensitive << false << true;
    QTest::newRow("English") << "en_US" << Qt::CaseInsensitive << false << true;
    QTest::newRow("German") << "de_DE" << Qt::CaseInsensitive << false << true;
    QTest::newRow("Italian, case told apart") << "it_IT" << Qt::CaseSensitive << false << false;
    QTest::newRow("Italian, signs ignored") << "it_IT" << Qt::CaseInsensitive << true << false;
    QTest::newRow("Canadian French") << "fr_CA" << Qt::CaseInsensitive << false << false;
    QTest::newRow("Swedish") << "sv_SE" << Qt::CaseInsensitive << false << false;
    QTest::newRow("Czech") << "cs_CZ" << Qt::CaseInsensitive << false << false;
    QTest::newRow("Danish") << "da_DK" << Qt::CaseInsensitive << false << false;
}

void TestLatinSortKeys::tableOrdersAsItsCollator()
{
    QFETCH(QString, locale);
    QFETCH(Qt::CaseSensitivity, sensitivity);
    QFETCH(bool, ignorePunctuation);
    QFETCH(bool, table);
    SkipOnWindows();
    const QCollator collator = MakeCollator({locale, sensitivity, ignorePunctuation});
    const std::unique_ptr<LatinSortKeys> keys = CalibrateWith(collator);
    QCOMPARE(bool(keys), table);
    if (!keys)
        return;
    const QByteArray covered = Covered(*keys);
    // Printable ASCII and the 53 letters of Latin-1 that are one of A-Z
    // with an accent.
    QCOMPARE(covered.size(), 95 + 53);
    QCOMPARE(FirstDisagreement(*keys, collator, Words(covered, 1)), QString());
    QCOMPARE(FirstDisagreement(*keys, collator, Words(covered, 2)), QString());
    const QByteArray few = QByteArray(" '-.,09aAbceEzZ") + "\xE0\xE1\xE2\xE8\xE9\xC9\xE7\xF1\xF6\xF9";
    QCOMPARE(FirstDisagreement(*keys, collator, Words(few, 3)), QString());
    QCOMPARE(FirstDisagreement(*keys, collator,
                               {"Rossi Mario", "ROSSI MARIO", "Rossi", "Rossini Ada", "D'Angelo Anna", "DANGELO ANNA",
                                "De Angelis Lia", "de Luca Pia", "Nicol\xF2 Verdi", "Nicola Verdi", "NICOLO VERDI",
                                "\xC8rcole Bianchi", "Ercole Bianchi", "Immobiliare Ricci S.r.l.",
                                "Immobiliare Ricci Srl", "Eredi Gallo", "Zappal\xE0", "Zappala", "Zappal\xE0 Mario",
                                // nine characters and more, where the prefixes end
                                "abcdefgh", "abcdefghi", "ABCDEFGHI", "abcdefgh\xEC", "abcdefghi ", "abcdefghij",
                                "abcdefghia", "abcdefgh z", "abcdefgh-", "abcdefghz", "zzzzzzzzz", "zzzzzzzzzz"}),
             QString());
}

// A name with a character the table has no weights for gets no key, and the
// keys before it stay as they were.
void TestLatinSortKeys::namesWithoutWeightsAreLeftOut_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("sharp s") << QByteArray("Wei\xDF");
    QTest::newRow("euro") << QByteArray("Lotto \x80 5");
    QTest::newRow("tab inside") << QByteArray("Rossi\tMario");
    QTest::newRow("ae") << QByteArray("\xC6lfric");
    QTest::newRow("capital y diaeresis") << QByteArray("\x9F");
    QTest::newRow("times sign") << QByteArray("2\xD7" "3");
    QTest::newRow("last character") << QByteArray("Rossi Mari\xF8");
}

void TestLatinSortKeys::namesWithoutWeightsAreLeftOut()
{
    QFETCH(QByteArray, name);
    SkipOnWindows();
    const QCollator collator = MakeCollator({QStringLiteral("it_IT"), Qt::CaseInsensitive, false});
    const std::unique_ptr<LatinSortKeys> keys = CalibrateWith(collator);
    QVERIFY(keys);
    std::string key;
    QVERIFY(keys->append("Rossi", key));
    const std::string before = key;
    QVERIFY(!keys->append(name, key));
    QCOMPARE(key, before);
}

QTEST_GUILESS_MAIN(TestLatinSortKeys)
#include "tst_latin_sort_keys.moc"
