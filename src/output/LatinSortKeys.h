#pragma once

#include <QByteArrayView>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Sort keys of names in the archive's bytes (Windows-1252), made from a table
// instead of by the collator, for names written only in the characters the
// table knows: printable ASCII and the Latin-1 letters that are a letter of
// A-Z with an accent (À, è, ç, ñ, ü, ...).
//
// A key is the characters' primary weights, a zero, then for every character
// a one followed by its accent's weight if it has one: the order the Unicode
// collation gives at its second level, case ignored, with spaces and signs
// counted as characters. The weights are not written here: they are taken
// from the collator the keys stand in for (Calibrate), by the order it gives
// the characters alone, and the table is kept only if it then orders a set of
// test names exactly as the collator does. A collator that ignores the signs,
// tells the cases apart, reads the accents backwards or has letters of its
// own gives no table: its names are left to the collator.
class LatinSortKeys
{
public:
    // The collator's order of a list of texts: a rank for each, equal
    // ranks for texts it finds equal, lower ranks first.
    using Ranks = std::function<std::vector<int>(const QStringList &texts)>;

    // The table that orders as `collator` does, or null when it cannot.
    static std::unique_ptr<LatinSortKeys> Calibrate(const Ranks &collator);

    // Appends the key of `name`; false, with `key` as it was, when the name
    // has a character without weights.
    bool append(QByteArrayView name, std::string &key) const;

    static int compare(std::string_view a, std::string_view b)
    {
        const int c = a.compare(b);
        return (c > 0) - (c < 0);
    }

    // A number that orders as the key's first nine characters do: keys
    // with different numbers compare as their numbers, keys with the same
    // number must be compared whole. A quick first comparison for sorts.
    static std::uint64_t Prefix(std::string_view key)
    {
        // Primary weights are below 128: seven bits each, up to the zero
        // that ends them.
        std::uint64_t prefix = 0;
        int shift = 56;
        for (std::size_t i = 0; i < key.size() && shift >= 0 && key[i] != 0; ++i, shift -= 7)
            prefix |= std::uint64_t(static_cast<unsigned char>(key[i])) << shift;
        return prefix;
    }

    // The names the table is checked with before it is kept, in Latin-1.
    static const std::vector<std::string> &TestNames();

private:
    LatinSortKeys() = default;
    std::array<unsigned char, 256> m_primary{};   // 0: no weight
    std::array<unsigned char, 256> m_secondary{}; // 0: no accent
};
