#include "storage/Cp1252.h"

#include <QList>

namespace Cp1252 {

namespace {
// 0x80..0x9F. The five bytes Windows leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) map to the C1 control with the same code, as Windows itself does.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of a character the code page holds, or 0 (the code page's own 0
// is the character 0, which is below 0x80 and never asked for here).
char encodeOne(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return char(0x80 + i);
    return 0;
}

// Letters and signs with no decomposition to a letter of the code page, and
// the dashes and quotes the code page lacks, with their plain forms.
struct Near {
    char32_t from;
    const char *to;
};
constexpr Near kNear[] = {
    {0x0110, "D"}, {0x0111, "d"}, {0x0126, "H"}, {0x0127, "h"}, {0x0131, "i"}, {0x0138, "k"},
    {0x013F, "L"}, {0x0140, "l"}, {0x0141, "L"}, {0x0142, "l"}, {0x014A, "N"}, {0x014B, "n"},
    {0x0166, "T"}, {0x0167, "t"}, {0x0180, "b"}, {0x0197, "I"}, {0x01B5, "Z"}, {0x01B6, "z"},
    {0x0237, "j"}, {0x0268, "i"}, {0x0289, "u"},
    // Dashes and the minus sign: the plain hyphen.
    {0x2010, "-"}, {0x2011, "-"}, {0x2012, "-"}, {0x2015, "-"}, {0x2043, "-"}, {0x2212, "-"},
    {0xFE58, "-"}, {0xFE63, "-"}, {0xFF0D, "-"},
    // Quotes, primes and apostrophes: the plain apostrophe and double quote.
    {0x02B9, "'"}, {0x02BC, "'"}, {0x02C8, "'"}, {0x201B, "'"}, {0x2032, "'"}, {0x2035, "'"},
    {0x201F, "\""}, {0x2033, "\""}, {0x2036, "\""}, {0x301D, "\""}, {0x301E, "\""}, {0x301F, "\""},
    {0x2044, "/"}, {0x2215, "/"},
};

bool IsMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
           || category == QChar::Mark_Enclosing;
}

// The nearest text of a character the code page lacks; empty when there is
// none. A mark alone (what is left of a letter typed as letter and marks)
// has the empty text too, but counts as found: the letter before it stays.
bool nearest(char32_t c, QByteArray &out, int depth = 0)
{
    for (const Near &n : kNear)
        if (n.from == c) {
            out += n.to;
            return true;
        }
    if (IsMark(c))
        return true;
    const QString parts = QChar::decomposition(c);
    if (parts.isEmpty() || depth > 4)
        return false;
    QByteArray text;
    bool letter = false;
    for (const char32_t part : parts.toUcs4()) {
        if (const char b = encodeOne(part)) {
            text += b;
            letter = true;
        } else if (IsMark(part)) {
            continue;
        } else if (nearest(part, text, depth + 1)) {
            letter = true;
        } else {
            return false;
        }
    }
    if (!letter)
        return false;
    out += text;
    return true;
}

// The slow way, for a text holding a character the code page lacks: a letter
// typed as a letter followed by marks is first composed (e + ́ → é).
QByteArray encodeNear(const QString &text)
{
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QByteArray out;
    out.reserve(composed.size());
    for (const char32_t c : composed.toUcs4()) {
        if (const char b = encodeOne(c); b || c == 0)
            out += b;
        else if (!nearest(c, out))
            out += '?';
    }
    return out;
}
} // namespace

QByteArray Encode(const QString &text)
{
    const qsizetype n = text.size();
    QByteArray out(n, Qt::Uninitialized);
    char *dst = out.data();
    const char16_t *src = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        if (c < 0x80) {
            dst[i] = char(c);
            continue;
        }
        const char b = QChar::isSurrogate(c) ? 0 : encodeOne(c);
        if (!b)
            return encodeNear(text);
        dst[i] = b;
    }
    return out;
}

QByteArray EncodeExact(const QString &text)
{
    const qsizetype n = text.size();
    QByteArray out(n, Qt::Uninitialized);
    char *dst = out.data();
    const char16_t *src = reinterpret_cast<const char16_t *>(text.constData());
    qsizetype written = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        if (c < 0x80) {
            dst[written++] = char(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(src[i + 1]))
            ++i; // one character outside the plane, one '?'
        const char b = QChar::isSurrogate(c) ? 0 : encodeOne(c);
        dst[written++] = b ? b : '?';
    }
    out.truncate(written);
    return out;
}

bool Holds(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && (c.isSurrogate() || !encodeOne(c.unicode())))
            return false;
    return true;
}

namespace {
void decodeInto(char16_t *p, const char *bytes, int length)
{
    for (int i = 0; i < length; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        p[i] = (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : char16_t(b);
    }
}
} // namespace

QString Decode(const char *bytes, int length)
{
    QString out(length, Qt::Uninitialized);
    decodeInto(reinterpret_cast<char16_t *>(out.data()), bytes, length);
    return out;
}

void DecodeAppend(QString &out, const char *bytes, int length)
{
    const qsizetype at = out.size();
    out.resize(at + length);
    decodeInto(reinterpret_cast<char16_t *>(out.data()) + at, bytes, length);
}

} // namespace Cp1252
