#include "access/Crypt.h"

#include <cstdint>

namespace {

// The key schedule of the scrambler. These three values fix the format of
// every password store this program writes: a store written with other values
// decodes to a different text and its password is refused. Never change them
// without a way to convert the stores already in use.
constexpr std::uint16_t kStart = 0x5A3C;      // S: first value of the key
constexpr std::uint16_t kMultiplier = 0x6D2B; // M: multiplier of the key update
constexpr std::uint16_t kAddend = 0x3E91;     // A: addend of the key update

inline std::uint16_t nextKey(std::uint16_t key, std::uint8_t scrambled)
{
    // Arithmetic modulo 65536, fed with the scrambled byte in both directions.
    return std::uint16_t((std::uint32_t(scrambled) + key) * kMultiplier + kAddend);
}

inline int hexValue(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

} // namespace

QString CryptEncode(const QString &plain)
{
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(plain.size() * 2);
    std::uint16_t key = kStart;
    for (const QChar ch : plain) {
        const std::uint8_t p = std::uint8_t(ch.unicode() & 0xFF);
        const std::uint8_t c = std::uint8_t(p ^ (key >> 8));
        out += QLatin1Char(digits[c >> 4]);
        out += QLatin1Char(digits[c & 0x0F]);
        key = nextKey(key, c);
    }
    return out;
}

QString CryptDecode(const QString &hex)
{
    const qsizetype pairs = hex.size() / 2;
    QString out;
    out.reserve(pairs);
    std::uint16_t key = kStart;
    for (qsizetype j = 0; j < pairs; ++j) {
        const int high = hexValue(hex.at(2 * j));
        const int low = hexValue(hex.at(2 * j + 1));
        if (high < 0 || low < 0)
            throw CryptError(QStringLiteral("Coppia non esadecimale \"%1\" in posizione %2.")
                                 .arg(hex.mid(2 * j, 2))
                                 .arg(2 * j + 1));
        const std::uint8_t c = std::uint8_t(high * 16 + low);
        out += QChar(char16_t(c ^ (key >> 8)));
        key = nextKey(key, c);
    }
    return out;
}

namespace CryptDomain {

bool TooLong(const QString &text) { return text.size() > MaxLength; }

bool HasCharacterOutside(const QString &text)
{
    for (const QChar ch : text)
        if (ch.unicode() > MaxCode)
            return true;
    return false;
}

} // namespace CryptDomain
