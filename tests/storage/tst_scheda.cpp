// The record layout and the rules that turn a text into a field and back.
#include "storage/Cp1252.h"
#include "storage/TScheda.h"

#include <QtTest>

// Checks a fixed-size record whose fields each hold a length byte followed by Windows-1252 text at
// a fixed offset. Qt Test runs a slot ending in _data first, then the slot of the same name once
// per row, so the rows carry the cases and the plain slots the checks. Text goes in through Set
// and comes back through Get; the byte-level slots reach under them through Data and the offset
// from Info. Slots that need a record build their own, so no state passes between cases.
class TestScheda : public QObject
{
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void storeAndTake_data();
    void storeAndTake();
    void storedBytes_data();
    void storedBytes();
    void lengthByteAboveCapacityReadsCapacity();
    void bytesBehindTextIgnored();
    void hiddenMarker_data();
    void hiddenMarker();
    void cp1252RoundTripsEveryByte();
};

void TestScheda::layout_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("capacity");
    // A field takes its capacity plus one length byte, so the offsets can be checked by hand: Prov
    // at 429 takes 3 bytes and CodFisc starts at 432; Energetica at 3317 takes 51 and File01
    // starts at 3368. The enum values are cast because the column is declared int and << checks
    // the type at run time.
    QTest::newRow("first") << int(TScheda::Condomino) << "Condomino" << 0 << 50;
    QTest::newRow("Cap") << int(TScheda::Cap) << "Cap" << 302 << 5;
    QTest::newRow("Prov") << int(TScheda::Prov) << "Prov" << 429 << 2;
    QTest::newRow("CodFisc") << int(TScheda::CodFisc) << "CodFisc" << 432 << 16;
    QTest::newRow("PartitaIva") << int(TScheda::PartitaIva) << "PartitaIva" << 449 << 11;
    QTest::newRow("Rata") << int(TScheda::Rata) << "Rata" << 1347 << 50;
    QTest::newRow("Pec") << int(TScheda::Pec) << "Pec" << 1500 << 120;
    QTest::newRow("Iban") << int(TScheda::Iban) << "Iban" << 2234 << 27;
    QTest::newRow("Intestatario") << int(TScheda::Intestatario) << "Intestatario" << 2262 << 250;
    QTest::newRow("Energetica") << int(TScheda::Energetica) << "Energetica" << 3317 << 50;
    QTest::newRow("File01") << int(TScheda::File01) << "File01" << 3368 << 250;
    QTest::newRow("Desc03") << int(TScheda::Desc03) << "Desc03" << 4623 << 250;
    // The last field closes the record: 4874 plus a length byte and 2 text bytes gives 4877, the
    // size layout() expects.
    QTest::newRow("last") << int(TScheda::Visibile) << "Visibile" << 4874 << 2;
}

void TestScheda::layout()
{
    QFETCH(int, field);
    QFETCH(QString, name);
    QFETCH(int, offset);
    QFETCH(int, capacity);
    QCOMPARE(QString::fromLatin1(TScheda::Info(field).name), name);
    QCOMPARE(TScheda::Info(field).offset, offset);
    QCOMPARE(TScheda::Info(field).capacity, capacity);
    // The lookup by name must lead back to the index that Info was asked for.
    QCOMPARE(TScheda::IndexOf(name), field);
    // Padding, or a change to a field that has no row here, would still show up in the total size
    // or the field count.
    QCOMPARE(int(sizeof(TScheda)), 4877);
    QCOMPARE(int(TScheda::FieldCount), 52);
}

// Text in, text out: what the record keeps of a typed text.
void TestScheda::storeAndTake_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("taken");
    QTest::newRow("plain") << int(TScheda::Condomino) << "Rossi Mario" << "Rossi Mario";
    QTest::newRow("blanks around") << int(TScheda::Condomino) << "  Rossi Mario \t" << "Rossi Mario";
    QTest::newRow("inner blanks kept") << int(TScheda::Note) << "a   b" << "a   b";
    // Trimming takes the control characters below the blank, here 0x01 and 0x1F, but leaves 0x7F
    // in place.
    QTest::newRow("control chars trimmed") << int(TScheda::Note) << QString("\x01\x1F" "x" "\x7F") << QString("x\x7F");
    QTest::newRow("nbsp is not trimmed") << int(TScheda::Note) << QString(QChar(0xA0)) + "x" << QString(QChar(0xA0)) + "x";
    QTest::newRow("empty") << int(TScheda::Citta) << "" << "";
    QTest::newRow("blank only") << int(TScheda::Citta) << "   " << "";
    QTest::newRow("cut at 50") << int(TScheda::Condomino) << QString(60, 'x') << QString(50, 'x');
    QTest::newRow("cut at 2") << int(TScheda::Prov) << "ROM" << "RO";
    QTest::newRow("euro") << int(TScheda::Rata) << QString::fromUtf8("€ 120,50") << QString::fromUtf8("€ 120,50");
    QTest::newRow("accents") << int(TScheda::Citta) << QString::fromUtf8("Città Sant'Angelo àèéìòù") << QString::fromUtf8("Città Sant'Angelo àèéìòù");
    QTest::newRow("cp1252 specials") << int(TScheda::Note) << QString::fromUtf8("„‰Š‹Œ’“”•–—˜™š›œžŸ")
                                     << QString::fromUtf8("„‰Š‹Œ’“”•–—˜™š›œžŸ");
    QTest::newRow("chinese") << int(TScheda::Note) << QString::fromUtf8("a中b") << "a?b";
    // The emoji is a surrogate pair, two QChars in the QString, yet it must give one question mark
    // and not two.
    QTest::newRow("outside BMP is one char") << int(TScheda::Note) << QString::fromUtf8("a😀b") << "a?b";
    // The euro sign is three bytes in UTF-8 but one in the code page, so two of them fill the two
    // bytes of Prov.
    QTest::newRow("cut counts bytes of the code page") << int(TScheda::Prov) << QString::fromUtf8("€€€") << QString::fromUtf8("€€");
    // The cut to two bytes leaves "A " and the blank, now at the end, goes too. Trimming only
    // before the cut would give back "A ".
    QTest::newRow("cut then trailing blank trimmed") << int(TScheda::Prov) << "A B" << "A";
    // A character the code page lacks is stored as its nearest text there.
    QTest::newRow("near: Romanian, Polish") << int(TScheda::Condomino) << QString::fromUtf8("Ștefan Łukasz")
                                           << "Stefan Lukasz";
    QTest::newRow("near: Hungarian, accent the page has kept") << int(TScheda::Condomino)
                                                               << QString::fromUtf8("Erdős Pál") << QString::fromUtf8("Erdos Pál");
    // Unicode gives these letters no decomposition, so stripping accents from a decomposed form
    // would not find their plain letter.
    QTest::newRow("near: letters without decomposition") << int(TScheda::Note) << QString::fromUtf8("Đorđe Ħ ı ŧ")
                                                         << "Dorde H i t";
    // Only the mark the page lacks is dropped: ǘ is ü with an acute and Ǻ is Å with an acute, so
    // the result is not a bare u or A.
    QTest::newRow("near: nearest is an accented letter") << int(TScheda::Note) << QString::fromUtf8("ǘ Ǻ")
                                                         << QString::fromUtf8("ü Å");
    // Base letter and mark are taken together: e with its acute becomes the single é of the page,
    // while s with a comma below has no such character and loses the mark.
    QTest::newRow("near: letter typed with its mark apart") << int(TScheda::Note)
                                                            << QString::fromUtf8("e\u0301 s\u0326") << QString::fromUtf8("é s");
    QTest::newRow("near: dashes and minus") << int(TScheda::Note) << QString::fromUtf8("1‐2‑3‒4―5−6") << "1-2-3-4-5-6";
    QTest::newRow("near: dashes the page has") << int(TScheda::Note) << QString::fromUtf8("a–b—c")
                                               << QString::fromUtf8("a–b—c");
    QTest::newRow("near: quotes and primes") << int(TScheda::Note) << QString::fromUtf8("‛a‟ 5′ 6″") << "'a\" 5' 6\"";
    QTest::newRow("near: ligatures and wide letters") << int(TScheda::Note) << QString::fromUtf8("ﬁne ĳ ＡＢ")
                                                      << "fine ij AB";
    // Decomposing must not multiply the question marks: 한 splits into three parts and ά into two,
    // yet each counts as one character.
    QTest::newRow("near: none, one ? a character") << int(TScheda::Note) << QString::fromUtf8("Жά한x") << "???x";
    // The single ligature becomes the three letters ffi, and the cut to two bytes comes after
    // that.
    QTest::newRow("near: cut counts the bytes it became") << int(TScheda::Prov) << QString::fromUtf8("ﬃ") << "ff";
}

void TestScheda::storeAndTake()
{
    QFETCH(int, field);
    QFETCH(QString, stored);
    QFETCH(QString, taken);
    TScheda s;
    s.Set(field, stored);
    QCOMPARE(s.Get(field), taken);
}

// The bytes the storing rule writes into the record.
void TestScheda::storedBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes"); // length byte and text
    // The size is given because the literal holds a zero byte, at which a plain conversion from a
    // C string would stop.
    QTest::newRow("empty") << "" << QByteArray("\x00", 1);
    QTest::newRow("euro is 0x80") << QString::fromUtf8("€") << QByteArray("\x01\x80", 2);
    QTest::newRow("a grave is 0xE0") << QString::fromUtf8("à") << QByteArray("\x01\xE0", 2);
    QTest::newRow("no near letter") << QString::fromUtf8("ж") << QByteArray("\x01?", 2);
    QTest::newRow("near letter") << QString::fromUtf8("ł") << QByteArray("\x01l", 2);
    // The literal is split because a and b are hex digits and would otherwise be read as part of
    // the \x escape.
    QTest::newRow("trimmed") << " ab " << QByteArray("\x02" "ab", 3);
}

void TestScheda::storedBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    TScheda s;
    s.Set(TScheda::Rata, text);
    const int offset = TScheda::Info(TScheda::Rata).offset;
    QCOMPARE(QByteArray(s.Data() + offset, bytes.size()), bytes);
    // Neighbouring fields are untouched.
    QCOMPARE(s.Data()[offset - 1], '\0');
    // Rata takes 51 bytes, its length byte at offset and text up to offset + 50, so this is the
    // first byte behind it.
    QCOMPARE(s.Data()[offset + 51], '\0');
}

void TestScheda::lengthByteAboveCapacityReadsCapacity()
{
    TScheda s;
    char *field = s.Data() + TScheda::Info(TScheda::Prov).offset;
    // As a signed char 200 is negative, so the length has to be read as unsigned before it is
    // limited to the capacity of 2.
    field[0] = char(200);
    field[1] = 'M';
    field[2] = 'I';
    QCOMPARE(s.Get(TScheda::Prov), QStringLiteral("MI"));
    // The byte after the field belongs to the next one and is not read.
    QCOMPARE(s.Get(TScheda::CodFisc), QString());
}

void TestScheda::bytesBehindTextIgnored()
{
    TScheda s;
    char *field = s.Data() + TScheda::Info(TScheda::Cap).offset;
    // Six bytes fill Cap exactly: the length 3 and five text bytes, of which Get may return only
    // the first three.
    std::memcpy(field, "\x03" "001XY", 6);
    QCOMPARE(s.Get(TScheda::Cap), QStringLiteral("001"));
}

void TestScheda::hiddenMarker_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("OK") << QByteArray("\x02OK", 3) << false;
    QTest::newRow("ok") << QByteArray("\x02ok", 3) << false;
    QTest::newRow("empty") << QByteArray("\x00", 1) << false;
    QTest::newRow("NO") << QByteArray("\x02NO", 3) << true;
    QTest::newRow("no lower case") << QByteArray("\x02no", 3) << false;
    QTest::newRow("blank then N") << QByteArray("\x02 N", 3) << false;
    // The length 9 is limited to the capacity of 2 before the comparison, so the text is still NO.
    QTest::newRow("NO with length byte above 2") << QByteArray("\x09NO", 3) << true;
}

void TestScheda::hiddenMarker()
{
    QFETCH(QByteArray, raw);
    QFETCH(bool, hidden);
    TScheda s;
    // The raw bytes go in without Set, which would trim them and write its own length byte.
    // Visibile is the last field and has three bytes, so a longer row would write past the end of
    // the record.
    std::memcpy(s.Data() + TScheda::Info(TScheda::Visibile).offset, raw.constData(), raw.size());
    QCOMPARE(s.IsHidden(), hidden);
}

void TestScheda::cp1252RoundTripsEveryByte()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // Windows-1252 leaves a few bytes, such as 0x81, without a character; they too must decode to
    // something that encodes back to the same byte.
    const QString text = Cp1252::Decode(all.constData(), int(all.size()));
    // A failed QCOMPARE leaves the slot, so the at() calls below stay within the text.
    QCOMPARE(text.size(), 256);
    QCOMPARE(Cp1252::Encode(text), all);
    QCOMPARE(text.at(0x80), QChar(0x20AC));
    QCOMPARE(text.at(0x9F), QChar(0x0178));
}

// Needs no QApplication, since only text and bytes are handled.
QTEST_GUILESS_MAIN(TestScheda)
#include "tst_scheda.moc"
