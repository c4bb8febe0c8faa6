/*
 * Stores text fields in one fixed-size record, each slot holding a length byte followed by the
 * field's capacity in bytes. One table of offsets and capacities drives both directions: Set
 * trims, encodes and writes a slot, while Get reads it back through the same row. Bytes and
 * IsHidden work on raw record bytes that the caller holds, so a scan can test a field without
 * building a TScheda or a QString.
 */
#include "storage/TScheda.h"

#include "storage/Cp1252.h"
#include "storage/TextRules.h"

#include <cstring>

namespace {
// A row's position is its Field value, since kFields[f] is indexed directly. The tiling check
// cannot notice two names swapped between rows.
constexpr TScheda::FieldInfo kFields[TScheda::FieldCount] = {
    {"Condomino", 0, 50},       {"Indirizzo", 51, 250},     {"Cap", 302, 5},
    {"Citta", 308, 120},        {"Prov", 429, 2},           {"CodFisc", 432, 16},
    {"PartitaIva", 449, 11},    {"DataNasc", 461, 10},      {"LuogoNasc", 472, 50},
    {"ProvNasc", 523, 2},       {"TipoDoc", 526, 50},       {"DataRil", 577, 10},
    {"DataSca", 588, 10},       {"NumDoc", 599, 50},        {"ViaImmobile", 650, 250},
    {"Piano", 901, 30},         {"Scala", 932, 30},         {"Interno", 963, 30},
    {"Titolo", 994, 50},        {"Perc", 1045, 50},         {"Comproprietari", 1096, 250},
    {"Rata", 1347, 50},         {"Quota", 1398, 50},        {"Catasto", 1449, 50},
    {"Pec", 1500, 120},         {"TelCasa", 1621, 50},      {"TelCel", 1672, 50},
    {"Email", 1723, 120},       {"Sezione", 1844, 30},      {"Foglio", 1875, 30},
    {"Particella", 1906, 30},   {"Sub", 1937, 30},          {"Consistenza", 1968, 50},
    {"Superficie", 2019, 50},   {"Zona", 2070, 50},         {"Microzona", 2121, 50},
    {"Categoria", 2172, 30},    {"Classe", 2203, 30},       {"Iban", 2234, 27},
    {"Intestatario", 2262, 250}, {"Certificati", 2513, 250}, {"Destinazione", 2764, 50},
    {"Persone", 2815, 250},     {"Note", 3066, 250},        {"Energetica", 3317, 50},
    {"File01", 3368, 250},      {"File02", 3619, 250},      {"File03", 3870, 250},
    {"Desc01", 4121, 250},      {"Desc02", 4372, 250},      {"Desc03", 4623, 250},
    {"Visibile", 4874, 2},
};

// The table must tile the record exactly: each field starts where the one
// before it ends, and the last one ends at the record size.
constexpr bool tableTilesRecord()
{
    int next = 0;
    for (const auto &f : kFields) {
        if (f.offset != next)
            return false;
        // The extra 1 is the length byte: Condomino at 0 with capacity 50 fills bytes 0 to 50, so
        // Indirizzo starts at 51.
        next = f.offset + f.capacity + 1;
    }
    return next == TScheda::Size;
}
static_assert(tableTilesRecord(), "field table does not tile the 4877-byte record");
} // namespace

TScheda::TScheda() { m_bytes.fill(0); }

const TScheda::FieldInfo &TScheda::Info(Field f) { return kFields[f]; }

// The match is exact, case included; an unknown name gives -1, which must not be used as a Field.
int TScheda::IndexOf(const QString &name)
{
    for (int i = 0; i < FieldCount; ++i)
        if (name == QLatin1String(kFields[i].name))
            return i;
    return -1;
}

void TScheda::Set(Field f, const QString &text)
{
    const FieldInfo &info = kFields[f];
    // Encoded before the cut, because capacity counts stored bytes, not QString characters.
    QByteArray bytes = Cp1252::Encode(TextRules::Trim(text));
    if (bytes.size() > info.capacity)
        bytes.truncate(info.capacity);
    char *field = m_bytes.data() + info.offset;
    // Clears the whole slot, so a shorter text leaves no tail of the old one.
    std::memset(field, 0, info.capacity + 1);
    // The largest capacity is 250, so the length fits in one byte.
    field[0] = char(static_cast<unsigned char>(bytes.size()));
    std::memcpy(field + 1, bytes.constData(), bytes.size());
}

QString TScheda::Get(Field f) const
{
    const FieldInfo &info = kFields[f];
    const char *field = m_bytes.data() + info.offset;
    int length = static_cast<unsigned char>(field[0]);
    // A stored length beyond the capacity would read into the next field: 9 in Prov is taken as 2.
    if (length > info.capacity)
        length = info.capacity;
    return TextRules::Trim(Cp1252::Decode(field + 1, length));
}

// The view points into record and lives no longer than those bytes.
QByteArrayView TScheda::Bytes(const char *record, Field f)
{
    const FieldInfo &info = kFields[f];
    const char *field = record + info.offset;
    int length = static_cast<unsigned char>(field[0]);
    if (length > info.capacity)
        length = info.capacity;
    const char *begin = field + 1;
    const char *end = begin + length;
    // Compared as unsigned, or bytes from 128 up could count as negative and be trimmed as blanks.
    while (begin < end && static_cast<unsigned char>(*begin) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(end[-1]) <= 32)
        --end;
    return QByteArrayView(begin, end - begin);
}

// Case counts: "no" or an empty field leaves the record visible.
bool TScheda::IsHidden(const char *record)
{
    // Get(Visibile) == "NO" without decoding: every scan asks this of every
    // record.
    return Bytes(record, Visibile) == QByteArrayView("NO");
}
