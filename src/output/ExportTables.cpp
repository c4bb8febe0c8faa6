#include "output/ExportTables.h"

#include "output/CopyShort.h"
#include "output/LatinSortKeys.h"

#include "storage/Cp1252.h"
#include "storage/SplitScan.h"

#include <QCollator>
#include <QFileInfo>
#include <QLocale>
#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <algorithm>
#include <array>
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <system_error>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace ExportTables {

namespace {
using F = TScheda::Field;

GridColumn col(const char *name, const char *header, int width, bool readOnly, QList<F> fields, int exportWidth,
               const char *exportLabel = nullptr)
{
    const QString h = QString::fromUtf8(header);
    return {QString::fromLatin1(name), h, width, readOnly, fields,
            exportLabel ? QString::fromUtf8(exportLabel) : h, exportWidth};
}

const GridColumn kNumero = {QStringLiteral("colNum"), QStringLiteral("N."), 60, true, {}, QString(), 0};
} // namespace

const Table &Registro()
{
    static const Table table{
        QStringLiteral("Vellora.xls"), QStringLiteral("Vellora"),
        {kNumero,
         col("colCondomino", "Cognome e nome proprietario", 250, true, {F::Condomino}, 280),
         col("colCodFisc", "Codice fiscale", 200, true, {F::CodFisc}, 250),
         col("colIndirizzo", "Indirizzo di residenza", 280, true, {F::Indirizzo}, 300),
         col("colCap", "CAP", 130, false, {F::Cap}, 200),
         col("colCitta", "Città di residenza", 200, true, {F::Citta}, 250),
         col("colProv", "Provincia", 140, true, {F::Prov}, 200),
         col("colTelCasa", "Tel. casa", 180, false, {F::TelCasa}, 200),
         col("colTelCel", "Tel. cellulare", 180, false, {F::TelCel}, 200),
         col("colEmail", "E-mail", 250, false, {F::Email}, 250),
         col("colPec", "PEC", 250, true, {F::Pec}, 250),
         col("colTitolo", "Titolo di possesso", 200, true, {F::Titolo}, 250),
         col("colPerc", "Percentuale possesso", 180, true, {F::Perc}, 200),
         col("colQuota", "Quota millesimale", 180, true, {F::Quota}, 200),
         col("colCointestatari", "Cointestatari", 300, false, {F::Comproprietari}, 400),
         col("colViaImmobile", "Indirizzo immobile", 280, false, {F::ViaImmobile}, 350),
         col("colPiano", "Piano", 180, false, {F::Piano}, 200),
         col("colScala", "Scala", 180, false, {F::Scala}, 200),
         col("colInterno", "Interno", 180, false, {F::Interno}, 200),
         col("colCatasto", "Comune catastale", 200, false, {F::Catasto}, 250),
         col("colSezione", "Sezione urbana", 180, false, {F::Sezione}, 200),
         col("colFoglio", "Foglio", 180, false, {F::Foglio}, 200),
         col("colParticella", "Particella", 180, false, {F::Particella}, 200),
         col("colSubalterno", "Subalterno", 180, false, {F::Sub}, 200),
         col("colSuperficie", "Superficie", 180, false, {F::Superficie}, 200),
         col("colCategoria", "Categoria", 180, false, {F::Categoria}, 200)}};
    return table;
}

const Table &Anagrafica()
{
    static const Table table{
        QStringLiteral("Proprietari_e_Immobili.xls"), QStringLiteral("Proprietari e Immobili"),
        {kNumero,
         col("colCondomino", "Condomino", 250, true, {F::Condomino}, 280, "Cognome e nome"),
         col("colCodFisc", "Codice fiscale", 180, true, {F::CodFisc}, 200),
         col("colDataNasc", "Data di nascita", 140, true, {F::DataNasc}, 200),
         col("colLuogoNasc", "Luogo di nascita", 200, true, {F::LuogoNasc}, 280),
         col("colPartitaIva", "Partita IVA", 150, false, {F::PartitaIva}, 200),
         col("colIndirizzo", "Indirizzo di residenza", 250, true, {F::Indirizzo}, 300),
         col("colCitta", "Città di residenza", 250, false, {F::Citta, F::Prov}, 280),
         col("colPec", "PEC", 200, true, {F::Pec}, 250),
         col("colTelCasa", "Tel. casa", 200, false, {F::TelCasa}, 200),
         col("colTelCel", "Tel. cellulare", 200, true, {F::TelCel}, 200),
         col("colEmail", "E-mail", 250, true, {F::Email}, 250),
         col("colViaImmobile", "Indirizzo immobile", 250, true, {F::ViaImmobile}, 300),
         col("colTitolo", "Titolo di possesso", 200, true, {F::Titolo}, 250),
         col("colPerc", "Percentuale possesso", 180, true, {F::Perc}, 200),
         col("colComproprietari", "Comproprietari", 300, false, {F::Comproprietari}, 400),
         col("colRata", "Rata condominiale", 180, true, {F::Rata}, 200),
         col("colQuota", "Quota millesimale", 180, true, {F::Quota}, 200),
         col("colCatasto", "Comune catastale", 200, true, {F::Catasto}, 250),
         col("colCategoria", "Categoria", 180, false, {F::Categoria}, 200),
         col("colClasse", "Classe", 180, false, {F::Classe}, 200),
         col("colCertificati", "Certificazioni impianti", 300, false, {F::Certificati}, 400),
         col("colDestinazione", "Destinazione d'uso", 200, false, {F::Destinazione}, 250),
         col("colPersone", "Persone abitanti nell'immobile", 300, true, {F::Persone}, 400),
         col("colEnergetica", "Classe energetica", 180, false, {F::Energetica}, 200),
         col("colNote", "Note", 300, false, {F::Note}, 400)}};
    return table;
}

QList<ExcelFile::Column> ExportColumns(const Table &table)
{
    QList<ExcelFile::Column> out;
    for (int i = 1; i < table.columns.size(); ++i)
        out.append({table.columns[i].exportLabel, table.columns[i].exportWidth, i});
    return out;
}

QStringList Row(const Table &table, const TScheda &scheda, int sequence)
{
    QStringList row;
    row.reserve(table.columns.size());
    row.append(QString::number(sequence));
    for (int i = 1; i < table.columns.size(); ++i) {
        const auto &fields = table.columns[i].fields;
        // Joined fields are not trimmed again: an empty second field leaves
        // the separating space, which the export removes.
        QString cell = scheda.Get(fields[0]);
        for (int f = 1; f < fields.size(); ++f)
            cell += QLatin1Char(' ') + scheda.Get(fields[f]);
        row.append(cell);
    }
    return row;
}

namespace {
// The user's locale; a workstation without one (the "C" locale, where Qt
// compares code units and ignores the case setting) sorts as in Italy.
QLocale SortLocale()
{
    QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::Italian, QLocale::Italy);
    return locale;
}

// Sort keys of owner names under a locale, the case ignored; keys compare as
// the names do, and equal names give equal keys (the sorts below are stable
// and rely on it).
#ifdef Q_OS_WIN
// On Windows Qt's own sort key is made with LCMapStringEx into a string of as
// many characters as the key has bytes, so its second half is left unwritten
// and two equal names may get different keys: equal owners would then come
// out in any order. The key is made here into a buffer of the right size,
// with the flags QCollator gives CompareStringEx, and compared byte by byte.
class OwnerCollator
{
public:
    using Key = QByteArray;
    explicit OwnerCollator(const QLocale &locale) : m_name(locale.bcp47Name()) {}
    Key key(const QString &text) const
    {
        const auto name = reinterpret_cast<LPCWSTR>(m_name.utf16());
        const auto source = reinterpret_cast<LPCWSTR>(text.utf16());
        const DWORD flags = LCMAP_SORTKEY | NORM_IGNORECASE;
        const int size = LCMapStringEx(name, flags, source, int(text.size()), nullptr, 0, nullptr, nullptr, 0);
        QByteArray key(qMax(size, 0), '\0');
        if (size > 0)
            LCMapStringEx(name, flags, source, int(text.size()), reinterpret_cast<LPWSTR>(key.data()), size, nullptr,
                          nullptr, 0);
        return key;
    }
    static int compare(const Key &a, const Key &b)
    {
        const int common = std::memcmp(a.constData(), b.constData(), std::size_t(qMin(a.size(), b.size())));
        return common != 0 ? common : int(a.size() > b.size()) - int(a.size() < b.size());
    }

private:
    QString m_name;
};
#else
class OwnerCollator
{
public:
    using Key = QCollatorSortKey;
    explicit OwnerCollator(const QLocale &locale) : m_collator(locale)
    {
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    }
    Key key(const QString &text) const { return m_collator.sortKey(text); }
    static int compare(const Key &a, const Key &b) { return a.compare(b); }

private:
    QCollator m_collator;
};
#endif

// The ranks of items 0..n-1 given in order: rank[item], counting up from 0,
// the same for neighbours that `same` finds equal.
template <typename Same> std::vector<int> RanksInOrder(const std::vector<int> &order, const Same &same)
{
    std::vector<int> rank(order.size());
    int current = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && !same(order[i - 1], order[i]))
            ++current;
        rank[std::size_t(order[i])] = current;
    }
    return rank;
}

#ifndef Q_OS_WIN
// The collator's ranks of texts: equal for equal texts, lower first.
std::vector<int> CollatorRanks(const OwnerCollator &collator, const QStringList &texts)
{
    std::vector<OwnerCollator::Key> keys;
    keys.reserve(std::size_t(texts.size()));
    for (const QString &text : texts)
        keys.push_back(collator.key(text));
    std::vector<int> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    const auto compare = [&](int a, int b) {
        return OwnerCollator::compare(keys[std::size_t(a)], keys[std::size_t(b)]);
    };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return compare(a, b) < 0; });
    return RanksInOrder(order, [&](int a, int b) { return compare(a, b) == 0; });
}
#endif

} // namespace

void SortByOwner(QList<QStringList> &rows) { SortByOwner(rows, SortLocale()); }

void SortByOwner(QList<QStringList> &rows, const QLocale &locale)
{
    const OwnerCollator collator(locale);
    // One sort key per row, then a plain sort of indexes: much faster than
    // asking the collator for every comparison.
    struct Keyed {
        OwnerCollator::Key key;
        qsizetype index;
    };
    QList<Keyed> keyed;
    keyed.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        keyed.append({collator.key(rows[i].value(1)), i});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed &a, const Keyed &b) { return OwnerCollator::compare(a.key, b.key) < 0; });
    QList<QStringList> sorted;
    sorted.reserve(rows.size());
    for (const Keyed &k : keyed)
        sorted.append(std::move(rows[k.index]));
    rows = std::move(sorted);
}

bool Fill(const Table &table, const QString &archivePath, QList<QStringList> &rows)
{
    Rows read(table);
    const bool complete = read.read(archivePath);
    rows = read.toStringLists();
    return complete;
}

// ---------------------------------------------------------------------------

Rows::Rows(const Table &table) : m_table(&table) {}

bool Rows::edited(int row, int column) const
{
    return !m_edits.isEmpty() && m_edits.contains(editKey(m_order[row], column));
}

QString Rows::cell(int row, int column) const
{
    if (!m_edits.isEmpty()) {
        const auto it = m_edits.constFind(editKey(m_order[row], column));
        if (it != m_edits.constEnd())
            return *it;
    }
    if (column == 0)
        return QString::number(sequence(row));
    const QByteArrayView b = bytes(row, column);
    return Cp1252::Decode(b.data(), int(b.size()));
}

bool Rows::cellsTrimmed() const
{
    for (qsizetype i = 1; i < m_table->columns.size(); ++i)
        if (m_table->columns[i].fields.size() != 1)
            return false;
    return true;
}

void Rows::setCell(int row, int column, const QString &text) { m_edits.insert(editKey(m_order[row], column), text); }

QList<QStringList> Rows::toStringLists() const
{
    QList<QStringList> out;
    out.reserve(rowCount());
    const int columns = columnCount();
    for (int r = 0; r < rowCount(); ++r) {
        QStringList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(cell(r, c));
        out.append(std::move(row));
    }
    return out;
}

void Rows::appendRecord(const char *record)
{
    const qsizetype rowStart = m_text.size();
    // Room for the longest row this table can make, then the cells are
    // copied in through a cursor: one size check a row, not one a cell.
    const qsizetype longest = m_longestRow;
    if (m_text.capacity() - rowStart < longest)
        m_text.reserve(std::max(2 * m_text.capacity(), rowStart + longest));
    m_text.resize(rowStart + longest);
    char *const begin = m_text.data() + rowStart;
    char *at = begin;
    const qsizetype endsFrom = m_cellEnd.size();
    m_cellEnd.resize(endsFrom + m_table->columns.size() - 1);
    quint16 *cellEnd = m_cellEnd.data() + endsFrom;
    m_rowStart.append(rowStart);
    m_order.append(int(m_order.size()));
    const FieldSpan *span = m_spans.constData();
    const FieldSpan *const spansEnd = span + m_spans.size();
    for (; span != spansEnd; ++span) {
        // Joined fields are not trimmed again: an empty second field leaves
        // the separating space, which the export removes.
        if (!span->opensCell)
            *at++ = ' ';
        // The field as TScheda::Bytes gives it: the length byte bounded by
        // the capacity, codes up to 32 trimmed at both ends.
        const char *field = record + span->offset;
        int length = static_cast<unsigned char>(field[0]);
        if (length > span->capacity)
            length = span->capacity;
        const char *from = field + 1;
        const char *to = from + length;
        while (from < to && static_cast<unsigned char>(*from) <= 32)
            ++from;
        while (to > from && static_cast<unsigned char>(to[-1]) <= 32)
            --to;
        CopyShort(at, from, std::size_t(to - from));
        at += to - from;
        if (span + 1 == spansEnd || span[1].opensCell)
            *cellEnd++ = quint16(at - begin);
    }
    m_text.resize(rowStart + (at - begin));
}

namespace {
// Whether the collation of a locale ignoring case makes equal keys of two
// names that differ only in the case of the letters A-Z. The owners' order
// ignores case, and under Italian or English rules a letter's case is only
// a tertiary difference; other languages may tell letters apart by it (the
// Turkish dotless i), so they are not assumed to.
bool AsciiCaseIsTertiary(const QLocale &locale)
{
    return locale.language() == QLocale::Italian || locale.language() == QLocale::English;
}

// Every byte with A-Z made small: one look-up a byte, no branch.
constexpr std::array<unsigned char, 256> kFoldAscii = [] {
    std::array<unsigned char, 256> fold{};
    for (int c = 0; c < 256; ++c)
        fold[std::size_t(c)] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c | 0x20 : c);
    return fold;
}();

char FoldAscii(char c) { return char(kFoldAscii[static_cast<unsigned char>(c)]); }

// The hash of a name (FNV-1a, 64 bits), with its letters A-Z made small
// when fold is set. Names are short and the table's places are picked by
// the low bits, so the high bits are folded into them at the end.
template <bool fold> std::size_t NameHash(QByteArrayView name)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(fold ? FoldAscii(c) : c)) * 0x100000001b3ull;
    return std::size_t(hash ^ (hash >> 32));
}

bool EqualFolded(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

// The table of Latin keys for the owners' order under a locale, made once
// for each locale and kept; null where that order cannot be had from it.
// Only Italian and English are tried (their collation is the Unicode one
// for these characters). Windows' own order sets hyphens and apostrophes
// apart from other signs, so its keys are always the collator's.
const LatinSortKeys *LatinKeys(const QLocale &locale)
{
#ifdef Q_OS_WIN
    Q_UNUSED(locale);
    return nullptr;
#else
    if (!AsciiCaseIsTertiary(locale))
        return nullptr;
    static std::mutex mutex;
    static std::map<QString, std::unique_ptr<LatinSortKeys>> tables;
    const std::lock_guard<std::mutex> lock(mutex);
    const QString name = locale.bcp47Name();
    auto it = tables.find(name);
    if (it == tables.end()) {
        const OwnerCollator collator(locale);
        it = tables.emplace(name, LatinSortKeys::Calibrate([&collator](const QStringList &texts) {
                                 return CollatorRanks(collator, texts);
                             })).first;
    }
    return it->second.get();
#endif
}
} // namespace

namespace {
// The thread that makes the second half of the sort keys. It is started
// before the names are known and waits to be given its half; an empty half
// lets it end. Whatever it throws is thrown again by join().
class KeyThread
{
public:
    KeyThread() = default;
    KeyThread(const KeyThread &) = delete;
    KeyThread &operator=(const KeyThread &) = delete;
    ~KeyThread()
    {
        release(0, 0);
        if (m_thread.joinable())
            m_thread.join(); // an unwinding caller has a failure of its own
    }

    template <typename Work> void start(Work work)
    {
        try {
            m_thread = std::thread([this, work] {
                try {
                    work();
                } catch (...) { // out of memory: handed back by join()
                    m_failed = std::current_exception();
                }
            });
        } catch (const std::system_error &) { // no thread: the caller makes every key
        }
    }
    bool joinable() const { return m_thread.joinable(); }

    // Gives the thread the names [from, to); only the first call counts.
    void release(int from, int to)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_released)
                return;
            m_from = from;
            m_to = to;
            m_released = true;
        }
        m_changed.notify_one();
    }
    // In the thread: waits for its names; false when there are none.
    bool wait(int &from, int &to)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_released; });
        from = m_from;
        to = m_to;
        return from < to;
    }
    // Waits for the thread to end; throws what it threw.
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (m_failed)
            std::rethrow_exception(std::exchange(m_failed, nullptr));
    }

private:
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
    int m_from = 0;
    int m_to = 0;
    std::exception_ptr m_failed;
};
} // namespace

void Rows::sortByOwner()
{
    const QLocale locale = SortLocale();
    const int count = rowCount();
    // An owner of several units has the same name on each of their records,
    // and equal bytes make equal keys: one sort key a distinct name. Where
    // the case of A-Z makes no difference to the keys, names that differ
    // only in it count as one name too (an owner typed once in capitals and
    // once not). The rows are still in file order here. The names seen are
    // kept in a table of their own (open addressing, at least twice as many
    // places as rows, each place a name's hash and number): a row's name is
    // compared with another's bytes only when their hashes agree.
    const bool fold = AsciiCaseIsTertiary(locale);

    // One sort key a distinct name; then the names in key order (equal keys
    // by first appearance). Names in the letters and signs of Latin-1 get
    // keys from a table (LatinSortKeys) where the locale's collation allows
    // it, which is many times quicker than the collator. Otherwise the keys
    // and their sort are most of the work and independent of each other:
    // many names make the second half's keys on another thread, each half
    // with a collator of its own, and sort each half there; the two sorted
    // halves are then merged.
    const LatinSortKeys *const latin = LatinKeys(locale);
    std::vector<int> nameRow; // a row holding each distinct name
    nameRow.reserve(static_cast<std::size_t>(count));
    std::vector<std::optional<OwnerCollator::Key>> keys;
    std::vector<int> byKey;
    const auto before = [&keys](int a, int b) {
        const int c = OwnerCollator::compare(*keys[std::size_t(a)], *keys[std::size_t(b)]);
        return c != 0 ? c < 0 : a < b;
    };
    const auto makeKeys = [&](const OwnerCollator &with, int from, int to) {
        for (int n = from; n < to; ++n)
            keys[std::size_t(n)].emplace(with.key(cell(nameRow[std::size_t(n)], 1)));
        std::sort(byKey.begin() + from, byKey.begin() + to, before);
    };
    constexpr int kAlone = 2000; // names below this: a thread costs more than it saves
    // The second thread is started before the names are counted, when the
    // rows are enough for it to be needed: it opens its collator while the
    // names' table is made, and then waits for its half. With the table of
    // Latin keys it is started only if a name turns out to need the collator.
    KeyThread second;
    const auto startSecond = [&] {
        second.start([&] {
            const OwnerCollator with(locale);
            int from = 0;
            int to = 0;
            if (second.wait(from, to))
                makeKeys(with, from, to);
        });
    };
    if (count >= kAlone && !latin)
        startSecond();
    struct Slot {
        std::size_t hash = 0;
        int name = -1;
    };
    const std::size_t width = std::bit_ceil(std::size_t(count) * 2 + 1);
    std::vector<Slot> found(width);
    std::vector<int> rowName(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
        const QByteArrayView name = bytes(r, 1);
        const std::size_t hash = fold ? NameHash<true>(name) : NameHash<false>(name);
        std::size_t at = hash & (width - 1);
        for (;; at = (at + 1) & (width - 1)) {
            Slot &slot = found[at];
            if (slot.name < 0) {
                slot = {hash, int(nameRow.size())};
                nameRow.push_back(r);
                break;
            }
            if (slot.hash == hash &&
                (fold ? EqualFolded(bytes(nameRow[std::size_t(slot.name)], 1), name)
                      : bytes(nameRow[std::size_t(slot.name)], 1) == name))
                break;
        }
        rowName[std::size_t(r)] = found[at].name;
    }
    const int names = int(nameRow.size());
    byKey.resize(static_cast<std::size_t>(names));
    for (int n = 0; n < names; ++n)
        byKey[std::size_t(n)] = n;

    std::string latinKeys;
    std::vector<std::size_t> latinEnd;
    bool useLatin = latin != nullptr;
    if (useLatin) {
        latinKeys.reserve(std::size_t(names) * 48);
        latinEnd.reserve(std::size_t(names) + 1);
        latinEnd.push_back(0);
        for (int n = 0; n < names && useLatin; ++n) {
            useLatin = latin->append(bytes(nameRow[std::size_t(n)], 1), latinKeys);
            latinEnd.push_back(latinKeys.size());
        }
    }
    const auto latinKey = [&](int n) {
        const std::size_t from = latinEnd[std::size_t(n)];
        return std::string_view(latinKeys.data() + from, latinEnd[std::size_t(n) + 1] - from);
    };
    // Names whose keys compare equal share a rank.
    std::vector<int> rank;
    if (useLatin) {
        // Sorted by the keys' first characters as a number, most names
        // told apart without reading their keys.
        struct Named {
            std::uint64_t prefix;
            int name;
        };
        std::vector<Named> named(static_cast<std::size_t>(names));
        for (int n = 0; n < names; ++n)
            named[std::size_t(n)] = {LatinSortKeys::Prefix(latinKey(n)), n};
        std::sort(named.begin(), named.end(), [&](const Named &a, const Named &b) {
            if (a.prefix != b.prefix)
                return a.prefix < b.prefix;
            const int c = LatinSortKeys::compare(latinKey(a.name), latinKey(b.name));
            return c != 0 ? c < 0 : a.name < b.name;
        });
        for (int n = 0; n < names; ++n)
            byKey[std::size_t(n)] = named[std::size_t(n)].name;
        rank = RanksInOrder(byKey, [&](int a, int b) { return latinKey(a) == latinKey(b); });
    } else {
        if (count >= kAlone && !second.joinable())
            startSecond();
        keys.resize(static_cast<std::size_t>(names));
        const OwnerCollator collator(locale);
        const int half = names >= kAlone && second.joinable() ? names / 2 : names;
        second.release(half, names);
        makeKeys(collator, 0, half);
        second.join();
        std::inplace_merge(byKey.begin(), byKey.begin() + half, byKey.end(), before);
        rank = RanksInOrder(byKey, [&](int a, int b) {
            return OwnerCollator::compare(*keys[std::size_t(a)], *keys[std::size_t(b)]) == 0;
        });
    }
    const int ranks = names > 0 ? rank[std::size_t(byKey.back())] + 1 : 0;

    // The rows by rank, those of equal rank in file order: the order a
    // stable sort of the rows by their keys gives.
    std::vector<int> start(static_cast<std::size_t>(ranks) + 1, 0);
    for (int r = 0; r < count; ++r)
        ++start[std::size_t(rank[std::size_t(rowName[std::size_t(r)])]) + 1];
    for (int k = 0; k < ranks; ++k)
        start[std::size_t(k) + 1] += start[std::size_t(k)];
    for (int r = 0; r < count; ++r)
        m_order[start[std::size_t(rank[std::size_t(rowName[std::size_t(r)])])]++] = r;
}

void Rows::prepare(qint64 expectedRows)
{
    m_text.clear();
    m_rowStart.clear();
    m_cellEnd.clear();
    m_order.clear();
    m_edits.clear();
    // Room for the rows of a typical archive up front: the buffers then
    // grow a few times, not once every few records.
    m_rowStart.reserve(expectedRows);
    m_order.reserve(expectedRows);
    m_cellEnd.reserve(expectedRows * (m_table->columns.size() - 1));
    m_text.reserve(expectedRows * 256);
    m_longestRow = 0;
    m_spans.clear();
    for (qsizetype i = 1; i < m_table->columns.size(); ++i) {
        bool opens = true;
        for (TScheda::Field f : m_table->columns[i].fields) {
            m_longestRow += TScheda::Info(f).capacity + 1;
            m_spans.append({TScheda::Info(f).offset, TScheda::Info(f).capacity, opens});
            opens = false;
        }
    }
}

void Rows::appendRows(const Rows &later)
{
    const qsizetype offset = m_text.size();
    m_text.append(later.m_text);
    m_rowStart.reserve(m_rowStart.size() + later.m_rowStart.size());
    for (const qsizetype start : later.m_rowStart)
        m_rowStart.append(start + offset);
    m_cellEnd.append(later.m_cellEnd);
    m_order.reserve(m_order.size() + later.m_order.size());
    for (qsizetype i = 0; i < later.m_order.size(); ++i)
        m_order.append(int(m_order.size()));
}

bool Rows::read(const QString &archivePath, QString *error)
{
    // A large archive is read in two halves at once (SplitScan), the second
    // half into rows of its own, which then follow the first half's.
    const qint64 expected = QFileInfo(archivePath).size() / TScheda::Size;
    const bool split = expected >= SplitScan::MinRecordsToSplit;
    // These rows have room for the whole archive: the second half's are
    // then put after them without moving the first half's.
    prepare(expected);
    Rows later(*m_table);
    later.prepare(split ? expected / 2 + 1 : 0); // an archive may grow past the split once opened
    const SplitScan::Outcome outcome = SplitScan::Scan(archivePath, [&](int part, const char *record, int) {
        if (!TScheda::IsHidden(record))
            (part == 0 ? *this : later).appendRecord(record);
    });
    if (outcome.keepSecond && !later.m_order.isEmpty())
        appendRows(later);
    if (!outcome.complete) {
        if (error)
            *error = outcome.error;
        return false;
    }
    sortByOwner();
    return true;
}

} // namespace ExportTables
