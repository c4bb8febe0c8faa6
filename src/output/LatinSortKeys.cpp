#include "output/LatinSortKeys.h"

#include <QStringList>

#include <algorithm>
#include <numeric>

namespace {

enum Accent { Grave, Acute, Circumflex, Tilde, Diaeresis, Ring, Cedilla, Accents };

// The Latin-1 letters that are a letter of A-Z with one accent: the letter
// and the accent of each byte from 0xC0 on ('-': not such a letter: Æ, Ð, ×,
// Ø, Þ, ß and their small forms). Small letters are 0x20 above capitals.
constexpr char kBase[] = "AAAAAA-CEEEEIIII-NOOOOO--UUUUY--";
constexpr Accent kAccent[] = {Grave, Acute, Circumflex, Tilde, Diaeresis, Ring,  Accents, Cedilla,
                              Grave, Acute, Circumflex, Diaeresis, Grave, Acute, Circumflex, Diaeresis,
                              Accents, Tilde, Grave, Acute, Circumflex, Tilde, Diaeresis, Accents,
                              Accents, Grave, Acute, Circumflex, Diaeresis, Acute, Accents, Accents};
static_assert(sizeof kBase == 33 && std::size(kAccent) == 32);

// The letter with an accent that a byte is, if it is one.
bool Decompose(unsigned char byte, char &base, Accent &accent)
{
    if (byte == 0xFF) { // ÿ; its capital is not in Latin-1
        base = 'y';
        accent = Diaeresis;
        return true;
    }
    if (byte < 0xC0)
        return false;
    const int at = (byte - 0xC0) & 0x1F;
    if (kBase[at] == '-')
        return false;
    base = byte >= 0xE0 ? char(kBase[at] | 0x20) : kBase[at];
    accent = kAccent[at];
    return true;
}

} // namespace

const std::vector<std::string> &LatinSortKeys::TestNames()
{
    // Names that tell apart the ways a collator may differ from the table:
    // signs ignored or weighed, the case counted, accents compared before
    // the letters or from the end (French), a pair of letters sorted as one.
    static const std::vector<std::string> names = {
        "a", "ab", "a b", "a-b", "a'b", "a.b", "a,b", "a0", "a9", "ab0", " z", "'z", "-z", ".z", "0z", "az",
        "\xE0" "b", "\xE1" "b", "\xE0" "c", "ac", "ab\xE0", "ab\xE1", "a\xE0" "b", "A\xC0" "B",
        "cot\xE8", "c\xF4te", "cot\xE9", "cote", "c\xF4t\xE9", "COTE", "C\xD4TE",
        "Nicol\xF2", "NICOLO", "nicolo", "Nicola", "Nicol\xF2 Verdi", "Nicolo Verdi",
        "de luca", "De Luca", "DeLuca", "D'Angelo", "Dangelo", "D Angelo", "d'angelo", "D-Angelo",
        "e", "E", "\xE9", "\xC9", "\xE8", "\xEA", "\xEB", "f", "ch", "cz", "ci", "h", "ll", "lz", "lm",
        "rr", "rs", "\xF1", "nz", "o", "\xF6", "oe", "\xE5", "aa", "\xE4", "ae", "z", "\xFC", "ue", "y", "\xFF",
        "ij", "ik", "\xE7", "cz", "Immobiliare Rossi S.r.l.", "Immobiliare Rossi Srl", "Eredi Rossi",
        "Rossi Mario", "ROSSI MARIO", "rossi mario", "Rossi  Mario", "Rossi-Mario", "Rossi, Mario"};
    return names;
}

std::unique_ptr<LatinSortKeys> LatinSortKeys::Calibrate(const Ranks &collator)
{
    // Every character alone, then the test names, ranked by the collator
    // in one call.
    std::vector<std::string> names;
    for (int c = 0x20; c < 0x100; ++c) {
        char base;
        Accent accent;
        if (c < 0x7F || Decompose(static_cast<unsigned char>(c), base, accent))
            names.emplace_back(1, char(c));
    }
    const std::size_t singles = names.size();
    names.insert(names.end(), TestNames().begin(), TestNames().end());
    QStringList texts;
    texts.reserve(qsizetype(names.size()));
    for (const std::string &name : names)
        texts.append(QString::fromLatin1(name.data(), qsizetype(name.size())));
    const std::vector<int> rank = collator(texts);
    if (rank.size() != names.size())
        return nullptr;
    const auto rankOf = [&](unsigned char c) {
        const auto at = std::find(names.begin(), names.begin() + std::ptrdiff_t(singles), std::string(1, char(c)));
        return rank[std::size_t(at - names.begin())];
    };

    std::unique_ptr<LatinSortKeys> table(new LatinSortKeys);
    // The primary weights: printable ASCII numbered in the collator's order,
    // the capitals as the small letters; no two others may be equal.
    std::vector<unsigned char> ascii;
    for (int c = 0x20; c < 0x7F; ++c)
        if (c < 'A' || c > 'Z')
            ascii.push_back(static_cast<unsigned char>(c));
    std::sort(ascii.begin(), ascii.end(), [&](unsigned char a, unsigned char b) { return rankOf(a) < rankOf(b); });
    for (std::size_t i = 0; i < ascii.size(); ++i) {
        if (i > 0 && rankOf(ascii[i - 1]) == rankOf(ascii[i]))
            return nullptr;
        table->m_primary[ascii[i]] = static_cast<unsigned char>(i + 1);
    }
    for (int c = 'A'; c <= 'Z'; ++c)
        table->m_primary[std::size_t(c)] = table->m_primary[std::size_t(c | 0x20)];

    // The accents' weights, from the order of a's accents (ç has the only
    // cedilla); the other letters' accents are checked below.
    const unsigned char onA[] = {0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5}; // à á â ã ä å: Grave..Ring
    std::vector<int> accents(Ring + 1);
    std::iota(accents.begin(), accents.end(), 0);
    std::sort(accents.begin(), accents.end(), [&](int a, int b) { return rankOf(onA[a]) < rankOf(onA[b]); });
    std::array<unsigned char, Accents> accentWeight{};
    for (std::size_t i = 0; i < accents.size(); ++i)
        accentWeight[std::size_t(accents[i])] = static_cast<unsigned char>(i + 2); // 1 is "no accent"
    accentWeight[Cedilla] = static_cast<unsigned char>(accents.size() + 2);
    for (int byte = 0xC0; byte < 0x100; ++byte) {
        char base;
        Accent accent;
        if (Decompose(static_cast<unsigned char>(byte), base, accent)) {
            table->m_primary[std::size_t(byte)] = table->m_primary[static_cast<unsigned char>(base)];
            table->m_secondary[std::size_t(byte)] = accentWeight[accent];
        }
    }

    // Every character alone and every test name must come out in the
    // collator's order, equal exactly where the collator finds them equal.
    std::vector<std::string> keys(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!table->append(names[i], keys[i]))
            return nullptr;
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rank[a] < rank[b]; });
    for (std::size_t i = 1; i < order.size(); ++i) {
        const std::size_t a = order[i - 1];
        const std::size_t b = order[i];
        if (compare(keys[a], keys[b]) != (rank[a] < rank[b] ? -1 : 0))
            return nullptr;
    }
    return table;
}

bool LatinSortKeys::append(QByteArrayView name, std::string &key) const
{
    const std::size_t from = key.size();
    key.resize(from + 2 * std::size_t(name.size()) + 1 + std::size_t(name.size()));
    char *primary = key.data() + from;
    char *secondary = primary + name.size() + 1;
    char *const secondaryFrom = secondary;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        const unsigned char weight = m_primary[byte];
        if (weight == 0) {
            key.resize(from);
            return false;
        }
        *primary++ = char(weight);
        *secondary++ = 1;
        if (const unsigned char accent = m_secondary[byte])
            *secondary++ = char(accent);
    }
    *primary = 0;
    key.resize(from + std::size_t(name.size()) + 1 + std::size_t(secondary - secondaryFrom));
    return true;
}
