#include "lookup/ListLine.h"

#include "lookup/SummaryLine.h"
#include "storage/SplitScan.h"
#include "storage/TScheda.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Eight characters of a line from 'from' on, a..z folded to A..Z, packed
// with the first character in the highest bits; past the line's end the key
// is padded with zeros.
constexpr int KeyLength = 8;
struct SortKey {
    quint64 high = 0;
    quint64 low = 0;
};

bool operator==(const SortKey &a, const SortKey &b) { return a.high == b.high && a.low == b.low; }
bool operator<(const SortKey &a, const SortKey &b) { return a.high != b.high ? a.high < b.high : a.low < b.low; }

SortKey KeyOf(const char16_t *text, qsizetype size, qsizetype from = 0)
{
    const char16_t *p = text + from;
    const qsizetype n = size - from;
    const auto folded = [](char16_t c) -> quint64 { return char16_t(c - u'a') <= u'z' - u'a' ? c - 32 : c; };
    quint64 part[2] = {0, 0};
    if (n >= KeyLength) { // the usual case: no end of line to check for
        for (int i = 0; i < KeyLength; ++i)
            part[i / 4] = (part[i / 4] << 16) | folded(p[i]);
        return {part[0], part[1]};
    }
    for (qsizetype i = 0; i < KeyLength; ++i)
        part[i / 4] = (part[i / 4] << 16) | (i < n ? folded(p[i]) : 0);
    return {part[0], part[1]};
}

// A line while it is sorted: its key, where its characters are (they stay
// in place while the lines move: the runs of lines alike read them without
// first looking the line up in the list) and where the line is in the list.
struct Keyed {
    SortKey key;
    const char16_t *text;
    int size;
    int index;
};

const char16_t *CharsOf(const QString &text) { return reinterpret_cast<const char16_t *>(text.constData()); }

Keyed KeyedLine(const QString &text, qsizetype index)
{
    return {KeyOf(CharsOf(text), text.size()), CharsOf(text), int(text.size()), int(index)};
}

// Sorts [first, end) by less, keeping the order of equal elements. Most runs
// of lines alike are a handful of lines (owners of a few units, common
// names): those are put in order by insertion, without the buffer that
// std::stable_sort asks the heap for on every call.
template <typename Less> void StableSort(Keyed *first, Keyed *end, Less less)
{
    constexpr std::ptrdiff_t kByInsertion = 16;
    if (end - first > kByInsertion) {
        std::stable_sort(first, end, less);
        return;
    }
    for (Keyed *i = first + 1; i < end; ++i) {
        if (!less(*i, i[-1]))
            continue;
        const Keyed held = *i;
        Keyed *j = i;
        do {
            *j = j[-1];
            --j;
        } while (j != first && less(held, j[-1]));
        *j = held;
    }
}

// Puts keyed[first, end) in list order, keeping the order of equal lines.
// Their lines fold alike in the first 'from' characters: the run is ordered
// by the key of the next eight after those all its lines share, and runs
// still alike go on eight characters further; lines alike to the end of the
// shortest come shortest first, as TextRules::CompareListOrder has them.
void SortAlike(Keyed *first, Keyed *end, qsizetype from)
{
    if (end - first < 2)
        return;
    // Characters that every line of the run has exactly alike (often the
    // whole owner's column, for an owner of several units) need no key: the
    // keys start where some line first differs from the run's first line.
    const char16_t *h = first->text;
    qsizetype shared = first->size;
    for (Keyed *k = first + 1; k != end && shared > from; ++k) {
        const char16_t *t = k->text;
        const qsizetype limit = qMin<qsizetype>(shared, k->size);
        qsizetype i = from;
        while (i < limit && h[i] == t[i])
            ++i;
        shared = i;
    }
    from = qMax(from, shared);
    bool goesOn = false;
    for (Keyed *k = first; k != end; ++k) {
        k->key = KeyOf(k->text, k->size, from);
        goesOn = goesOn || k->size > from + KeyLength;
    }
    StableSort(first, end, [](const Keyed &a, const Keyed &b) { return a.key < b.key; });
    for (Keyed *run = first; run != end;) {
        Keyed *runEnd = run + 1;
        while (runEnd != end && runEnd->key == run->key)
            ++runEnd;
        if (runEnd - run > 1) {
            if (goesOn)
                SortAlike(run, runEnd, from + KeyLength);
            else
                StableSort(run, runEnd, [](const Keyed &a, const Keyed &b) { return a.size < b.size; });
        }
        run = runEnd;
    }
}

// SortLines with the lines' sort entries already made: keyed[i] is
// KeyedLine(lines[i].text, i).
void SortKeyed(QList<ListLine> &lines, std::vector<Keyed> keyed)
{
    // Sorting once after reading: inserting each line into a sorted widget
    // costs a search and a move per line, which a large archive feels.
    //
    // Each line gets a key of its first characters, folded as the list order
    // folds them. Two different keys order their lines as
    // TextRules::CompareListOrder does: they differ first either at a
    // character both lines have, or where the shorter line ends and the
    // other goes on with a character above the zero padding (the shorter is
    // a prefix, so first).
    //
    // The keys are put in order by a stable radix sort, a byte at a time
    // from the lowest: no comparisons, so none of the mispredicted branches
    // that made a merge sort the costliest part of filling a large list.
    // Bytes that every key has alike (the high bytes of plain letters) are
    // passed over. Runs of equal keys (owners with several units, common
    // names) are then ordered by the keys of the next eight characters, and
    // so on (SortAlike): comparisons of two numbers instead of walks along
    // two lines' shared beginnings.
    const std::size_t n = keyed.size();
    constexpr int KeyBytes = 16;
    auto byteOf = [](const SortKey &key, int digit) -> unsigned {
        return digit < 8 ? unsigned(key.low >> (8 * digit)) & 0xFF : unsigned(key.high >> (8 * (digit - 8))) & 0xFF;
    };
    std::vector<std::array<std::size_t, 256>> counts(KeyBytes);
    for (auto &c : counts)
        c.fill(0);
    for (const Keyed &k : keyed)
        for (int digit = 0; digit < KeyBytes; ++digit)
            ++counts[std::size_t(digit)][byteOf(k.key, digit)];
    std::vector<Keyed> spare(n);
    Keyed *from = keyed.data();
    Keyed *to = spare.data();
    for (int digit = 0; digit < KeyBytes && n > 1; ++digit) {
        std::array<std::size_t, 256> &count = counts[std::size_t(digit)];
        if (count[byteOf(from[0].key, digit)] == n)
            continue; // every key has this byte alike
        std::size_t place = 0;
        for (std::size_t &c : count) {
            const std::size_t here = c;
            c = place;
            place += here;
        }
        for (std::size_t i = 0; i < n; ++i)
            to[count[byteOf(from[i].key, digit)]++] = from[i];
        std::swap(from, to);
    }

    // The runs of equal keys are independent of one another: on a long list
    // the runs from the middle on (the split moved to the end of the run that
    // holds the middle) are ordered on a second thread while this one orders
    // the others.
    const auto sortRuns = [](Keyed *run, Keyed *last) {
        while (run != last) {
            Keyed *runEnd = run + 1;
            while (runEnd != last && runEnd->key == run->key)
                ++runEnd;
            SortAlike(run, runEnd, KeyLength);
            run = runEnd;
        }
    };
    Keyed *const last = from + n;
    Keyed *split = last;
    if (qsizetype(n) >= MinLinesToSortOnTwoThreads) {
        split = from + n / 2;
        while (split != last && split->key == split[-1].key)
            ++split;
    }
    std::thread second;
    if (split != last) {
        try {
            second = std::thread(sortRuns, split, last);
        } catch (const std::system_error &) {
            split = last; // no second thread: this one orders every run
        }
    }
    sortRuns(from, split);
    if (second.joinable())
        second.join();
    if (from != keyed.data())
        keyed.swap(spare);

    // The lines move into their places along the cycles of the order, in
    // the list they are in: no second list of them.
    ListLine *line = lines.data();
    for (qsizetype start = 0; start < lines.size(); ++start) {
        if (keyed[std::size_t(start)].index == start)
            continue;
        ListLine held = std::move(line[start]);
        qsizetype to = start;
        for (;;) {
            const qsizetype from = keyed[std::size_t(to)].index;
            keyed[std::size_t(to)].index = int(to); // in place
            if (from == start) {
                line[to] = std::move(held);
                break;
            }
            line[to] = std::move(line[from]);
            to = from;
        }
    }
}

} // namespace

void SortLines(QList<ListLine> &lines)
{
    std::vector<Keyed> keyed;
    keyed.reserve(std::size_t(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i)
        keyed.push_back(KeyedLine(lines.at(i).text, i));
    SortKeyed(lines, std::move(keyed));
}

bool ReadListLines(const QString &path, QList<ListLine> &lines, QString *error)
{
    lines.clear();
    // Each part of the scan makes its own lines, and their sort keys while
    // each line is fresh in the cache (on the part's own thread); the second
    // part's follow the first's.
    QList<ListLine> second;
    std::vector<Keyed> keyed, secondKeyed;
    const SplitScan::Outcome outcome = SplitScan::Scan(path, [&](int part, const char *record, int numero) {
        if (TScheda::IsHidden(record))
            return;
        QList<ListLine> &into = part == 0 ? lines : second;
        std::vector<Keyed> &keys = part == 0 ? keyed : secondKeyed;
        into.append({SummaryLine(record), numero});
        keys.push_back(KeyedLine(into.constLast().text, into.size() - 1));
    });
    if (outcome.keepSecond) {
        const qsizetype offset = lines.size();
        lines.append(std::move(second));
        keyed.reserve(keyed.size() + secondKeyed.size());
        for (Keyed k : secondKeyed) {
            k.index += int(offset);
            keyed.push_back(k);
        }
    }
    if (!outcome.complete && error)
        *error = outcome.error;
    SortKeyed(lines, std::move(keyed));
    return outcome.complete;
}
