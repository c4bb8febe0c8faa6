#include "storage/Cp1252.h"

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

char encodeOne(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return char(0x80 + i);
    return '?';
}
} // namespace

QByteArray Encode(const QString &text)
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
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(src[i + 1])) {
            dst[written++] = '?'; // one character outside the plane, one '?'
            ++i;
            continue;
        }
        dst[written++] = encodeOne(c);
    }
    out.truncate(written);
    return out;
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
