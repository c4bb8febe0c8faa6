#include "lookup/SummaryLine.h"

#include "storage/Cp1252.h"

#include <QSysInfo>

#include <algorithm>
#include <cstring>

namespace {

// Writes the bytes' characters at out (one byte is one character). Plain
// ASCII is the same in both; other bytes go through the code page.
// Eight bytes at a time where the machine stores the low byte first: each
// byte is spread into a 16-bit character inside a 64-bit word, the way one
// would with vector registers, without depending on any.
char16_t *putBytes(char16_t *out, const char *bytes, qsizetype n)
{
    quint64 seen = 0;
    qsizetype i = 0;
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        for (; i + 8 <= n; i += 8) {
            quint64 w;
            std::memcpy(&w, bytes + i, 8);
            seen |= w;
            quint64 low = w & 0xFFFFFFFFu;
            quint64 high = w >> 32;
            low = (low | (low << 16)) & 0x0000FFFF0000FFFFULL;
            low = (low | (low << 8)) & 0x00FF00FF00FF00FFULL;
            high = (high | (high << 16)) & 0x0000FFFF0000FFFFULL;
            high = (high | (high << 8)) & 0x00FF00FF00FF00FFULL;
            std::memcpy(out + i, &low, 8);
            std::memcpy(out + i + 4, &high, 8);
        }
    }
    for (; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        seen |= b;
        out[i] = b;
    }
    if (seen & 0x8080808080808080ULL) {
        const QString decoded = Cp1252::Decode(bytes, int(n));
        std::memcpy(out, decoded.utf16(), std::size_t(n) * sizeof(char16_t));
    }
    return out + n;
}

// Blanks copied in one piece; no column is wider.
constexpr qsizetype WidestColumn = 30;
constexpr char16_t Blanks[WidestColumn + 1] = u"                              ";
static_assert([] {
    for (qsizetype i = 0; i < WidestColumn; ++i)
        if (Blanks[i] != u' ')
            return false;
    return true;
}());

// The field's characters padded with blanks to the width or cut to it. One
// byte is one character, so widths counted in bytes are widths in characters.
char16_t *putColumn(char16_t *out, QByteArrayView bytes, qsizetype width)
{
    Q_ASSERT(width <= WidestColumn);
    const qsizetype n = qMin<qsizetype>(bytes.size(), width);
    out = putBytes(out, bytes.data(), n);
    std::memcpy(out, Blanks, std::size_t(width - n) * sizeof(char16_t));
    return out + (width - n);
}

template <std::size_t N> char16_t *putLabel(char16_t *out, const char16_t (&label)[N])
{
    std::memcpy(out, label, (N - 1) * sizeof(char16_t));
    return out + (N - 1);
}

} // namespace

QString SummaryLine(const TScheda &scheda) { return SummaryLine(scheda.Data()); }

QString SummaryLine(const char *record)
{
    // The line is written in place: its length is known before the first
    // character (the fixed columns and the instalment as it is).
    const QByteArrayView rata = TScheda::Bytes(record, TScheda::Rata);
    QString line(SummaryLineFixedWidth + rata.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(line.data());
    out = putColumn(out, TScheda::Bytes(record, TScheda::Condomino), 30);
    out = putLabel(out, u"  C.F. ");
    out = putColumn(out, TScheda::Bytes(record, TScheda::CodFisc), 16);
    out = putLabel(out, u"  Cel. ");
    out = putColumn(out, TScheda::Bytes(record, TScheda::TelCel), 15);
    out = putLabel(out, u"  Citt\u00E0: ");
    out = putColumn(out, TScheda::Bytes(record, TScheda::Citta), 25);
    out = putLabel(out, u"  Millesimi: ");
    out = putColumn(out, TScheda::Bytes(record, TScheda::Quota), 10);
    out = putLabel(out, u"  Rata: \u20AC ");
    out = putBytes(out, rata.data(), rata.size());
    Q_ASSERT(out == reinterpret_cast<const char16_t *>(line.constData()) + line.size());
    return line;
}
