// The editor's field table and the entry rules it drives, without a window.
#include "editor/CampiEditor.h"

#include <QSet>
#include <QtTest>

using namespace CampiEditor;

// Each _data slot fills the table that the slot of the same name then fetches row by row; column
// names and types must agree between the two, or the fetch fails.
class TestCampiEditor : public QObject
{
    Q_OBJECT
private slots:
    void tableFollowsTheRecord();
    void boxesLieInsideOneSectionWithoutOverlapping();
    void enterCycleVisitsEveryFieldOnce();
    void typingRule_data();
    void typingRule();
    void vatKey_data();
    void vatKey();
    void soloCifre_data();
    void soloCifre();
};

// The loop index serves both as row of the editor's table and as field number of the record, so a
// field added or moved in one and not in the other fails here.
void TestCampiEditor::tableFollowsTheRecord()
{
    QSet<QString> names;
    for (int i = 0; i < Count; ++i) {
        const Campo &c = At(i);
        QCOMPARE(int(c.field), i);
        // Each box is named after its field, so a shifted row shows at once.
        QCOMPARE(QString::fromLatin1(c.box), QStringLiteral("txt") + QString::fromLatin1(TScheda::Info(i).name));
        QVERIFY(!Caption(i).isEmpty());
        QVERIFY(Limit(i) > 0);
        names.insert(QString::fromLatin1(c.box));
    }
    // The set drops duplicates, so a box name used twice leaves fewer than Count names.
    QCOMPARE(names.size(), Count);
    // A smaller limit would cut a valid code short: an Italian postcode has 5 digits, a tax code
    // 16 characters, a VAT number 11 digits and an IBAN 27 characters.
    QCOMPARE(Limit(TScheda::Condomino), 50);
    QCOMPARE(Limit(TScheda::Cap), 5);
    QCOMPARE(Limit(TScheda::CodFisc), 16);
    QCOMPARE(Limit(TScheda::PartitaIva), 11);
    QCOMPARE(Limit(TScheda::Iban), 27);
    // The captions with accents come through the UTF-8 table intact.
    QCOMPARE(Caption(TScheda::Citta), QString::fromUtf8("Città:"));
    QCOMPARE(Caption(TScheda::Certificati), QString::fromUtf8("Certificati conformità impianti:"));
}

void TestCampiEditor::boxesLieInsideOneSectionWithoutOverlapping()
{
    constexpr int h = 24; // the box height the window uses
    for (int i = 0; i < Count; ++i) {
        const Campo &a = At(i);
        const QRect ra(a.x, a.y, a.width, h);
        int inside = 0;
        // contains() accepts shared edges, so a box may touch its section's border. The sum must
        // be exactly 1: 0 is a box outside every section, 2 a box where two sections overlap.
        for (int s = 0; s < SezioniCount; ++s)
            inside += SezioneAt(s).rect.contains(ra) ? 1 : 0;
        QVERIFY2(inside == 1, a.box);
        // Starting at i + 1 compares each pair once and no box with itself. Boxes may touch: one
        // at x 10 with width 20 covers pixels 10 to 29 and does not intersect one at x 30.
        for (int j = i + 1; j < Count; ++j) {
            const Campo &b = At(j);
            QVERIFY2(!ra.intersects(QRect(b.x, b.y, b.width, h)), qPrintable(QStringLiteral("%1 / %2").arg(a.box, b.box)));
        }
    }
}

void TestCampiEditor::enterCycleVisitsEveryFieldOnce()
{
    QCOMPARE(Next(TScheda::Catasto), int(TScheda::Pec));
    QCOMPARE(Next(TScheda::Email), int(TScheda::Sezione));
    QCOMPARE(Next(TScheda::Energetica), int(TScheda::Condomino));
    QSet<int> seen;
    int f = 0;
    for (int step = 0; step < Count; ++step) {
        seen.insert(f);
        f = Next(f);
    }
    // Both checks are needed. With 45 fields, a loop through only 15 of them would also be back at
    // 0 after 45 steps, and the size of the set is what gives it away.
    QCOMPARE(f, 0);
    QCOMPARE(seen.size(), Count);
}

void TestCampiEditor::typingRule_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The rules travel through the table as int, and typingRule casts them back to the enum.
    const int trim = int(TypingRule::Trim), upper = int(TypingRule::TrimUpper), none = int(TypingRule::None);
    // The \x01 stands between a blank and the line end, so a mixed run of blanks and control codes
    // must go as one; the blank between a and b stays.
    QTest::newRow("trim: blanks and control codes") << trim << QStringLiteral("\t a b \x01\r\n") << QStringLiteral("a b");
    QTest::newRow("trim: keeps case") << trim << QStringLiteral(" Rossi@Example.IT ") << QStringLiteral("Rossi@Example.IT");
    // QString::trimmed() counts U+00A0 as white space and would remove it, so the rule cannot be
    // built on it.
    QTest::newRow("trim: no-break space is not a blank") << trim << QString(QChar(0xA0)) + QStringLiteral("x ")
                                                        << QString(QChar(0xA0)) + QStringLiteral("x");
    QTest::newRow("upper: a to z only") << upper << QStringLiteral(" rss mra ") << QStringLiteral("RSS MRA");
    // QString::toUpper() would give ÀÈZ here and turn the sharp s of the next row into SS, a
    // longer text than the one typed.
    QTest::newRow("upper: accents untouched") << upper << QString::fromUtf8("àèz") << QString::fromUtf8("àèZ");
    QTest::newRow("upper: sharp s untouched") << upper << QString::fromUtf8("ßa") << QString::fromUtf8("ßA");
    QTest::newRow("none: text as typed") << none << QStringLiteral(" roma ") << QStringLiteral(" roma ");
    // This rule acts on single keys, through VatKey; applied to a whole text it changes nothing,
    // not even the blanks.
    QTest::newRow("digit filter: text as typed") << int(TypingRule::DigitsKeyFilter) << QStringLiteral(" 12 ")
                                                 << QStringLiteral(" 12 ");
}

void TestCampiEditor::typingRule()
{
    QFETCH(int, rule);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ApplyTypingRule(TypingRule(rule), text), expected);
}

void TestCampiEditor::vatKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("verdict");

    const int next = int(KeyVerdict::MoveNext), pass = int(KeyVerdict::Pass), drop = int(KeyVerdict::Discard);
    QTest::newRow("return") << int(Qt::Key_Return) << QStringLiteral("\r") << next;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << QStringLiteral("\r") << next;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << QStringLiteral("\b") << pass;
    QTest::newRow("delete") << int(Qt::Key_Delete) << QString() << pass;
    QTest::newRow("left") << int(Qt::Key_Left) << QString() << pass;
    QTest::newRow("right") << int(Qt::Key_Right) << QString() << pass;
    QTest::newRow("digit 0") << int(Qt::Key_0) << QStringLiteral("0") << pass;
    QTest::newRow("digit 9") << int(Qt::Key_9) << QStringLiteral("9") << pass;
    QTest::newRow("letter") << int(Qt::Key_A) << QStringLiteral("a") << drop;
    QTest::newRow("space") << int(Qt::Key_Space) << QStringLiteral(" ") << drop;
    QTest::newRow("dot") << int(Qt::Key_Period) << QStringLiteral(".") << drop;
    // Home and Up type no character and are still dropped: an empty text is not enough to pass,
    // the key itself must be one of those let through.
    QTest::newRow("home") << int(Qt::Key_Home) << QString() << drop;
    QTest::newRow("up") << int(Qt::Key_Up) << QString() << drop;
    // Tab and Shift+Tab leave this box as they leave every other.
    QTest::newRow("tab") << int(Qt::Key_Tab) << QStringLiteral("\t") << pass;
    QTest::newRow("shift tab") << int(Qt::Key_Backtab) << QString() << pass;
    // A digit key whose character is not a digit (shifted on some layouts).
    QTest::newRow("key 1 typing !") << int(Qt::Key_1) << QStringLiteral("!") << drop;
    // QChar::isDigit() is true for U+0663, so the filter has to compare with '0' to '9' instead.
    QTest::newRow("arabic-indic digit") << int(Qt::Key_unknown) << QString(QChar(0x0663)) << drop;
}

void TestCampiEditor::vatKey()
{
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(int, verdict);
    // Compared as int, which QCOMPARE can print when the two differ.
    QCOMPARE(int(VatKey(key, typed)), verdict);
}

void TestCampiEditor::soloCifre_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    // A loop that only looks for a non-digit finds none in an empty text, so this case needs its
    // own answer.
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("eleven digits") << QStringLiteral("01234567890") << true;
    QTest::newRow("one digit") << QStringLiteral("7") << true;
    QTest::newRow("tax code") << QStringLiteral("RSSMRA80A01H501U") << false;
    QTest::newRow("digits and a letter") << QStringLiteral("1234567890X") << false;
    QTest::newRow("inner blank") << QStringLiteral("123 456") << false;
    // Unicode classes U+00B2 as a number, and QChar::isNumber() accepts it; only '0' to '9' may
    // count here.
    QTest::newRow("superscript two") << QString(QChar(0xB2)) << false;
}

void TestCampiEditor::soloCifre()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(SoloCifre(text), expected);
}

// No application object is made, so nothing tested here may create a widget.
QTEST_APPLESS_MAIN(TestCampiEditor)
#include "tst_CampiEditor.moc"
