// The tax code, VAT number and IBAN rules, and the verdicts the check windows
// and vellora-cli give.
#include "checks/CheckCodFisc.h"
#include "checks/CheckIban.h"
#include "checks/CheckPartitaIva.h"
#include "checks/CheckVerdict.h"

#include <QSet>
#include <QtTest>

// Checks the rules for the three codes at two levels. CheckCodFisc, CheckPartitaIva and CheckIban
// answer yes or no for a text as it stands, with UfficioIva and IbanMod97 tested separately as the
// parts beneath them. The Verify functions are tested above those: they prepare the text, test its
// length and choose the message, so the same text can fail a rule and still get a valid verdict.
// Data slots supply the rows, and the slot of the same name fetches the columns by name.
class TestCheckRules : public QObject
{
    Q_OBJECT

private slots:
    void codFisc_data();
    void codFisc();
    void partitaIva_data();
    void partitaIva();
    void officeTable_data();
    void officeTable();
    void officeTableShape();
    void iban_data();
    void iban();
    void ibanMod97_data();
    void ibanMod97();
    void mod97MatchesWholeNumber();
    void verdicts_data();
    void verdicts();
};

// The 16th character must be the letter for the sum of the first 15 values modulo 26, with A as 0.
// Odd and even places use different value tables, counting from 1. For RSSMRA85T10A562S the sum is
// 122, and 122 % 26 = 18, which is S.
void TestCheckRules::codFisc_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("valid");
    // Published examples.
    QTest::newRow("Mario Rossi, Roma 1980") << "RSSMRA80A01H501U" << true;
    QTest::newRow("Mario Rossi, 1985") << "RSSMRA85T10A562S" << true;
    QTest::newRow("Matteo Moretti, Milano") << "MRTMTT91D08F205J" << true;
    QTest::newRow("Giuseppe Verdi, Busseto") << "VRDGPP13R10B293P" << true;
    // Homonymy: digits of the date or the municipality replaced by letters
    // (2 -> N, 1 -> M, 0 -> L, 5 -> R), check letter recomputed.
    QTest::newRow("homonymy, one letter") << "RSSMRA85T10A56NH" << true;
    // Both replaced digits stand in odd places. 2 to N raises the sum by 15 (5 to 20) and 0 to L
    // by 3 (1 to 4), so S moves on 18 places: 18 + 18 = 36, and 36 % 26 = 10, which is K.
    QTest::newRow("homonymy, two letters") << "RSSMRA85T1LA56NK" << true;
    // The year's second digit is in an even place, where 5 is worth 5 and R is worth 17. The sum
    // grows by 12: 18 + 12 = 30, and 30 % 26 = 4, which is E.
    QTest::newRow("homonymy, year letter") << "RSSMRA8RT10A562E" << true;
    // With N in place of 2 the letter should be H, so keeping the old S must fail. Replaced digits
    // count with their letter values and are not turned back into digits first.
    QTest::newRow("homonymy letter without recomputed check") << "RSSMRA85T10A56NS" << false;
    QTest::newRow("check letter altered") << "RSSMRA80A01H501V" << false;
    QTest::newRow("two characters swapped") << "RSSMRA80A01H051U" << false;
    QTest::newRow("16th character a digit") << "RSSMRA80A01H5010" << false;
    QTest::newRow("blank inside") << "RSSMRA80A01 501U" << false;
    // The verdict table holds this same code in small letters as valid, so the upper-casing
    // belongs to VerifyCodFisc.
    QTest::newRow("small letters are not upper-cased here") << "rssmra80a01h501u" << false;
    QTest::newRow("accented letter") << QStringLiteral("RSSMRÀ80A01H501U") << false;
    QTest::newRow("punctuation") << "RSSMRA80A01H50.U" << false;
    // Single values of the tables against zeros elsewhere (a zero is worth 1
    // in the eight odd places, 0 in the seven even ones: 8 in all).
    QTest::newRow("all zeros: 8 is I") << "000000000000000I" << true;
    QTest::newRow("odd K is 2") << "K00000000000000J" << true;
    // The sum passes 26 here: 7 for the other odd zeros plus 23 is 30, and 30 % 26 = 4, which is
    // E.
    QTest::newRow("odd Z is 23") << "Z00000000000000E" << true;
    QTest::newRow("odd 1 and B are 0") << "100000000000000H" << true;
    QTest::newRow("odd B is 0") << "B00000000000000H" << true;
    // The second character is in an even place, where letters count from A = 0: 8 + 25 = 33, and
    // 33 % 26 = 7, which is H.
    QTest::newRow("even Z is 25") << "0Z0000000000000H" << true;
    QTest::newRow("even 9 is 9") << "090000000000000R" << true;
    // The first 15 zeros call for I, so a zero in the last place fails although it is accepted
    // elsewhere.
    QTest::newRow("16th character ignored as a value") << "0000000000000000" << false;
}

void TestCheckRules::codFisc()
{
    QFETCH(QString, code);
    QFETCH(bool, valid);
    QCOMPARE(CheckCodFisc(code), valid);
}

// The digits in odd places are added as they are, those in even places are doubled, less 9 when
// the double exceeds 9, and the total with the check digit must be a multiple of 10. For
// 00000000638 that is 6 + (3 doubled) 6 + 8 = 20. With 0 as the last digit it is 12, which fails.
void TestCheckRules::partitaIva_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("valid");
    QTest::newRow("Napoli 1 example") << "00000000638" << true;
    QTest::newRow("office outside the table") << "01234567897" << true;
    // A sum of 0 is a multiple of 10, so the rule alone accepts this number. The verdict for it is
    // valid as well, with no office name.
    QTest::newRow("all zeros") << "00000000000" << true;
    QTest::newRow("check digit wrong") << "00000000630" << false;
    QTest::newRow("Telecom Italia") << "00488410010" << true;
    QTest::newRow("Ferrari") << "00159560366" << true;
    QTest::newRow("Barilla") << "01654010345" << true;
    QTest::newRow("Eni") << "00905811006" << true;
    // The even places 2, 4, 6, 8, 0 give 4, 8, 3, 7, 0, which is 22. The odd places give 25, and
    // the check digit 3 brings the total to 50.
    QTest::newRow("doubling above 9") << "12345678903" << true;
    QTest::newRow("two digits swapped") << "00488401010" << false;
    QTest::newRow("ten digits") << "0048841001" << false;
    QTest::newRow("twelve digits") << "004884100100" << false;
    QTest::newRow("letter") << "0048841001O" << false;
    QTest::newRow("blank inside") << "00488 10010" << false;
    QTest::newRow("empty") << "" << false;
    // U+FF10 is a digit to Unicode, and QChar::isDigit accepts it. The rule must take the
    // characters 0 to 9 alone.
    QTest::newRow("full-width digit") << QStringLiteral("0048841001\uFF10") << false;
}

void TestCheckRules::partitaIva()
{
    QFETCH(QString, number);
    QFETCH(bool, valid);
    QCOMPARE(CheckPartitaIva(number), valid);
}

// The office is looked up by its three-character code. A code without a row gives an empty string,
// which the verdict message then carries as an empty name.
void TestCheckRules::officeTable_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("office");
    QTest::newRow("first") << "001" << "Torino";
    QTest::newRow("Genova 1") << "010" << "Genova 1";
    QTest::newRow("accented") << "040" << QStringLiteral("Forlì");
    QTest::newRow("Napoli 1") << "063" << "Napoli 1";
    QTest::newRow("Aquila") << "066" << "Aquila";
    QTest::newRow("Monza") << "096" << "Monza (Milano 2)";
    QTest::newRow("Prato") << "097" << "Prato (Firenze 2)";
    QTest::newRow("Chiavari") << "099" << "Chiavari (Genova 2)";
    QTest::newRow("102") << "102" << "Napoli 2";
    QTest::newRow("120 repeats 101") << "120" << "Bologna 2";
    QTest::newRow("121 repeats 102") << "121" << "Napoli 2";
    QTest::newRow("gap after 102") << "103" << "";
    QTest::newRow("119") << "119" << "";
    QTest::newRow("122") << "122" << "";
    QTest::newRow("000") << "000" << "";
    // The code is compared as text: 63 finds nothing, although 063 is Napoli 1.
    QTest::newRow("not padded") << "63" << "";
    QTest::newRow("789") << "789" << "";
}

void TestCheckRules::officeTable()
{
    QFETCH(QString, code);
    QFETCH(QString, office);
    QCOMPARE(UfficioIva(code), office);
}

// Walks the whole table by index, so that a row left out, doubled or out of order shows up even
// where officeTable has no row for it.
void TestCheckRules::officeTableShape()
{
    // 104 rows: 001..102 without gaps, then 120 and 121; every name distinct
    // except the two repeated ones.
    QCOMPARE(UfficiIvaCount(), 104);
    QSet<QString> names;
    for (int i = 0; i < UfficiIvaCount(); ++i) {
        const UfficioIvaRow &row = UfficiIvaRow(i);
        // Index 0 gives 001 and index 101 gives 102. After that the numbering jumps: index 102
        // gives 120 and index 103 gives 121.
        const QString expected = i < 102 ? QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'))
                                         : QString::number(120 + i - 102);
        QCOMPARE(QString::fromLatin1(row.code), expected);
        QVERIFY(!QString::fromUtf8(row.name).isEmpty());
        // A blank at either end of a name would show in the message, just before its closing full
        // stop.
        QCOMPARE(QString::fromUtf8(row.name).trimmed(), QString::fromUtf8(row.name));
        names.insert(QString::fromUtf8(row.name));
    }
    // The set drops the second Bologna 2 and the second Napoli 2, so 104 rows leave 102 names. A
    // third repeated name would lower the count.
    QCOMPARE(names.size(), 102);
}

// At this level case, blanks and a leading IBAN do not matter, and the length of 27 is not asked
// of the text as typed: groups of four come to 33 characters and still pass. VerifyIban is the one
// that counts characters.
void TestCheckRules::iban_data()
{
    QTest::addColumn<QString>("iban");
    QTest::addColumn<bool>("valid");
    // Examples of the IBAN registry, Italy and other countries of 27 characters.
    QTest::newRow("Italy") << "IT60X0542811101000000123456" << true;
    QTest::newRow("last digit changed") << "IT60X0542811101000000123457" << false;
    QTest::newRow("San Marino") << "SM86U0322509800000000270100" << true;
    QTest::newRow("France, letter in the account") << "FR1420041010050500013M02606" << true;
    QTest::newRow("Monaco") << "MC5811222000010123456789030" << true;
    QTest::newRow("Greece") << "GR1601101250000000012300695" << true;
    QTest::newRow("Mauritania") << "MR1300020001010000123456753" << true;
    QTest::newRow("small letters") << "it60x0542811101000000123456" << true;
    QTest::newRow("groups of four") << "IT60 X054 2811 1010 0000 0123 456" << true;
    QTest::newRow("blanks inside a valid one") << "IT60X05428 11101000000123456" << true;
    QTest::newRow("prefix IBAN") << "IBANIT60X0542811101000000123456" << true;
    QTest::newRow("prefix iban, small") << "ibanIT60X0542811101000000123456" << true;
    QTest::newRow("hyphen") << "IT60-X054-2811101000000123456" << false;
    QTest::newRow("accented letter") << QStringLiteral("IT60X05428111010000001234À6") << false;
    QTest::newRow("check digits swapped") << "IT06X0542811101000000123456" << false;
    QTest::newRow("empty") << "" << false;
    // A tab inside is refused, unlike a blank, which is dropped.
    QTest::newRow("tab inside") << "IT60X0542811101000000\t123456" << false;
}

void TestCheckRules::iban()
{
    QFETCH(QString, iban);
    QFETCH(bool, valid);
    QCOMPARE(CheckIban(iban), valid);
}

// The first four characters move to the end, letters become two digits from A = 10 to Z = 35, and
// the number is taken modulo 97. A valid IBAN leaves 1.
void TestCheckRules::ibanMod97_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("remainder");
    QTest::newRow("valid") << "IT60X0542811101000000123456" << 1;
    // The changed digit stands six places from the end once "IT60" moves
    // there as 182960: 1 + 10^6 mod 97.
    QTest::newRow("last account digit one more") << "IT60X0542811101000000123457" << 28;
    QTest::newRow("no digits") << "" << 0;
    // A character that is neither letter nor digit gives 0, which can't be mistaken for the 1 of a
    // valid IBAN. IbanMod97 itself removes no blanks.
    QTest::newRow("blank") << "IT60X054281110100000012345 " << 0;
    QTest::newRow("short text moved whole") << "12" << 12;
    // "IBAN" inside the account is an account like any other: A=10, B=11 ...
    QTest::newRow("IBAN inside") << "00IBAN" << int(1023001811LL % 97); // "AN00IB"
    // Moving 1234 behind 56789 gives 567891234, which is one full nine-digit piece with nothing
    // left over.
    QTest::newRow("exactly nine digits") << "123456789" << 567891234 % 97;
}

void TestCheckRules::ibanMod97()
{
    QFETCH(QString, text);
    QFETCH(int, remainder);
    QCOMPARE(IbanMod97(text), remainder);
}

// Works out the remainder a second way, one digit at a time, and compares it for each prefix of
// the digits. That way the last piece takes every possible length.
void TestCheckRules::mod97MatchesWholeNumber()
{
    // The nine-digit pieces must give the remainder of the whole number,
    // whatever the lengths and the zeros the carried remainders leave.
    const QString digits = QStringLiteral("9876543210000000000970000000001234567890123456789");
    for (int len = 1; len <= digits.size(); ++len) {
        const QString text = digits.left(len);
        // Stays below 97 between steps, so whole * 10 + 9 is at most 969 and can't overflow
        // however long the number is.
        int whole = 0;
        // IbanMod97 moves the first four characters to the end.
        const QString moved = text.mid(4) + text.left(4);
        for (const QChar ch : moved)
            whole = (whole * 10 + (ch.unicode() - u'0')) % 97;
        QCOMPARE(IbanMod97(text), whole);
    }
}

// The expected messages are written out in full, because the wording is part of what is tested.
// Length is judged first: a text of the wrong length gets the length warning whatever its
// characters are.
void TestCheckRules::verdicts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    const QString cfLength = QStringLiteral("Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici.");
    const QString cfValid = QStringLiteral("Il codice fiscale digitato è VALIDO.");
    const QString cfWrong = QStringLiteral("Attenzione: il codice fiscale digitato è ERRATO.");
    const QString ivaLength = QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici.");
    const QString ivaValid = QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\n"
                                            "E' stato rilasciato dall'Ufficio IVA del Comune di ");
    const QString ivaWrong = QStringLiteral("Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\n"
                                            "Non è quindi possibile fornire informazioni relative all'Ufficio IVA "
                                            "che lo ha rilasciato.");
    const QString ibanLength = QStringLiteral("Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici.");
    const QString ibanValid = QStringLiteral("L'IBAN digitato è VALIDO.");
    const QString ibanWrong = QStringLiteral("Attenzione: l'IBAN digitato è ERRATO!");
    // The column holds int, so the enum values are turned into int here and v.outcome is cast in
    // the comparison.
    const int valid = CheckVerdict::Valid, wrong = CheckVerdict::Wrong, length = CheckVerdict::LengthWarning;

    QTest::newRow("cf valid") << "cf" << "RSSMRA80A01H501U" << valid << cfValid;
    QTest::newRow("cf small letters") << "cf" << "rssmra80a01h501u" << valid << cfValid;
    QTest::newRow("cf wrong") << "cf" << "RSSMRA80A01H501V" << wrong << cfWrong;
    QTest::newRow("cf blank inside") << "cf" << "RSSMRA80A01 501U" << wrong << cfWrong;
    QTest::newRow("cf 15") << "cf" << "RSSMRA80A01H501" << length << cfLength;
    QTest::newRow("cf empty") << "cf" << "" << length << cfLength;
    QTest::newRow("cf not trimmed") << "cf" << " RSSMRA80A01H501U" << length << cfLength;
    QTest::newRow("iva Napoli 1") << "iva" << "00000000638" << valid << ivaValid + QStringLiteral("Napoli 1.");
    // Code 789 has no office, and the message then ends in "Comune di ." with nothing before the
    // full stop. The number remains valid.
    QTest::newRow("iva office 789") << "iva" << "01234567897" << valid << ivaValid + QStringLiteral(".");
    QTest::newRow("iva zeros") << "iva" << "00000000000" << valid << ivaValid + QStringLiteral(".");
    QTest::newRow("iva Forlì") << "iva" << "00000000406" << valid << ivaValid + QStringLiteral("Forlì.");
    QTest::newRow("iva wrong") << "iva" << "00000000630" << wrong << ivaWrong;
    // Eleven characters pass the length test, so the letter is reported as a wrong number and not
    // as a wrong length.
    QTest::newRow("iva letters") << "iva" << "0000000063a" << wrong << ivaWrong;
    QTest::newRow("iva ten digits") << "iva" << "0000000063" << length << ivaLength;
    QTest::newRow("iva empty") << "iva" << "" << length << ivaLength;
    QTest::newRow("iva not trimmed") << "iva" << "00000000638 " << length << ivaLength;
    QTest::newRow("iban valid") << "iban" << "IT60X0542811101000000123456" << valid << ibanValid;
    // The IBAN is trimmed at both ends, a tab included, before it is counted. The tax code and the
    // VAT number are not, and their rows with an outer blank expect the length warning.
    QTest::newRow("iban trimmed") << "iban" << "  IT60X0542811101000000123456\t" << valid << ibanValid;
    QTest::newRow("iban small") << "iban" << "it60x0542811101000000123456" << valid << ibanValid;
    QTest::newRow("iban wrong") << "iban" << "IT60X0542811101000000123457" << wrong << ibanWrong;
    QTest::newRow("iban blank inside counts") << "iban" << "IT60X054281110100000012345 6" << length << ibanLength;
    // The inner blank counts towards the 27, so the length is accepted. The rule then drops it,
    // leaving 26 characters whose remainder is not 1. The row above has 28 characters and stops at
    // the length.
    QTest::newRow("iban blank inside, 27") << "iban" << "IT60X05428111010000001234 6" << wrong << ibanWrong;
    QTest::newRow("iban 26") << "iban" << "IT60X054281110100000012345" << length << ibanLength;
    QTest::newRow("iban empty") << "iban" << "" << length << ibanLength;
    QTest::newRow("iban groups of four") << "iban" << "IT60 X054 2811 1010 0000 0123 456" << length << ibanLength;
}

// A kind other than cf or iva falls through to VerifyIban, so a misspelt kind in a new row would
// be tested as an IBAN.
void TestCheckRules::verdicts()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    const CheckVerdict v = kind == QLatin1String("cf")    ? VerifyCodFisc(text)
                           : kind == QLatin1String("iva") ? VerifyPartitaIva(text)
                                                          : VerifyIban(text);
    QCOMPARE(int(v.outcome), outcome);
    QCOMPARE(v.message, message);
}

QTEST_MAIN(TestCheckRules)
#include "tst_checkrules.moc"
