#include "output/ExcelFile.h"

#include "output/CopyShort.h"
#include "output/ExportTables.h"
#include "storage/Cp1252.h"
#include "storage/TextRules.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__)
#include <immintrin.h>
#define VELLORA_CPU_RELAX() _mm_pause()
#else
#define VELLORA_CPU_RELAX() ((void)0)
#endif

namespace ExcelFile {

QString CellText(const QString &cell)
{
    QString text = TextRules::Trim(cell);
    if (text.contains(QLatin1Char('&')))
        text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    if (text.contains(QLatin1Char('<')))
        text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    if (text.contains(QLatin1Char('>')))
        text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return text;
}

namespace {

void AppendHead(QByteArray &out, const QString &worksheet, const QList<Column> &columns)
{
    // The markup is ASCII, the same bytes in every encoding: it goes in as
    // bytes, and only the texts (worksheet, labels, cells) pass through the
    // code page. A large archive has far more markup than text.
    out += QByteArrayLiteral(
        "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
        "xmlns=\"http://www.w3.org/TR/REC-html40\">"
        "<head>"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
        "<!--[if gte mso 9]><xml>"
        "<x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>"
        "<x:Name>");
    out += Cp1252::EncodeExact(worksheet);
    out += QByteArrayLiteral(
        "</x:Name>"
        "<x:WorksheetOptions><x:Selected/><x:Panes><x:Pane>"
        "<x:Number>1</x:Number><x:ActiveRow>3</x:ActiveRow>"
        "</x:Pane></x:Panes>"
        "<x:ProtectContents>False</x:ProtectContents>"
        "<x:ProtectObjects>False</x:ProtectObjects>"
        "<x:ProtectScenarios>False</x:ProtectScenarios>"
        "</x:WorksheetOptions></x:ExcelWorksheet></x:ExcelWorksheets></x:ExcelWorkbook>"
        "</xml><![endif]-->"
        "</head><body><table x:str><tr>");
    for (const Column &c : columns) {
        out += QByteArrayLiteral("<td style=\"text-align: left; font-weight: bold;\" width=");
        out += QByteArray::number(c.width);
        out += '>';
        out += Cp1252::EncodeExact(c.label);
        out += QByteArrayLiteral("</td>");
    }
    out += QByteArrayLiteral("</tr>");
}

// A byte buffer that grows without clearing what it adds: every byte of a
// piece is written before it is handed over.
template <typename T> struct UninitializedAllocator : std::allocator<T> {
    template <typename U> struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <typename U> UninitializedAllocator(const UninitializedAllocator<U> &) noexcept {}
    template <typename U> void construct(U *p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void *>(p)) U;
    }
    template <typename U, typename... Args> void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
};
using Buffer = std::vector<char, UninitializedAllocator<char>>;

constexpr char kCell[] = "<td style=\"text-align: left;\">";
constexpr char kCellEnd[] = "</td>";
constexpr char kTail[] = "</table></body></html>";

// Hands the full pieces of a large file to the sink on a second thread, so
// that one piece is written while the next is made. The sink gets the
// pieces in order, one at a time; a piece it refuses (or an exception it
// throws) ends the hand-over, and the next give() or finish() says so.
class HandOver
{
public:
    explicit HandOver(const Sink &sink) : m_sink(sink) {}
    ~HandOver()
    {
        try {
            finish();
        } catch (...) { // an unwinding Write has a failure of its own to report
        }
    }
    HandOver(const HandOver &) = delete;
    HandOver &operator=(const HandOver &) = delete;

    // Gives the sink the first n bytes of piece, once the piece before has
    // been written; piece then holds a buffer to fill next (the one written
    // before, or an empty one). False when a piece was refused; what the
    // sink threw is thrown here.
    bool give(Buffer &piece, qsizetype n)
    {
        if (!m_thread.joinable()) {
            try {
                m_thread = std::thread([this] { run(); });
            } catch (const std::system_error &) {
                return m_sink(piece.data(), n); // no second thread: written here
            }
        }
        SpinUntil([this] { return !m_pending.load(std::memory_order_acquire); });
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_pending; });
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));
        if (!m_ok)
            return false;
        std::swap(m_piece, piece);
        m_size = n;
        m_pending = true;
        m_changed.notify_all();
        return true;
    }

    // Waits until every piece given has been written; false when one was
    // refused. What the sink threw is thrown here.
    bool finish()
    {
        if (!m_thread.joinable())
            return m_ok;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            m_changed.notify_all();
        }
        m_thread.join();
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));
        return m_ok;
    }

private:
    // Waits a short while for done() without sleeping: a piece takes a
    // fraction of a millisecond to make or to write, and a thread put to
    // sleep can take longer than that to be woken on a virtual machine.
    // The condition's wait that follows is then at once satisfied. On a
    // single processor the other thread cannot run meanwhile: no spinning.
    template <typename Done> static void SpinUntil(Done done)
    {
        static const bool others = std::thread::hardware_concurrency() > 1;
        if (!others)
            return;
        using Clock = std::chrono::steady_clock;
        const Clock::time_point until = Clock::now() + std::chrono::microseconds(500);
        for (int i = 1; !done(); ++i) {
            VELLORA_CPU_RELAX();
            if (i % 64 == 0 && Clock::now() >= until)
                return;
        }
    }

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (!m_pending && !m_stop) {
                lock.unlock();
                SpinUntil([this] {
                    return m_pending.load(std::memory_order_acquire) || m_stop.load(std::memory_order_acquire);
                });
                lock.lock();
            }
            m_changed.wait(lock, [this] { return m_pending || m_stop; });
            if (!m_pending)
                return;
            lock.unlock();
            bool ok = false;
            try {
                ok = m_sink(m_piece.data(), m_size);
            } catch (...) {
                m_failure = std::current_exception();
            }
            lock.lock();
            m_ok = m_ok && ok;
            m_pending = false;
            m_changed.notify_all();
        }
    }

    const Sink &m_sink;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Buffer m_piece; // being written while m_pending
    qsizetype m_size = 0;
    // Changed under the mutex; read without it only while spinning.
    std::atomic<bool> m_pending{false};
    std::atomic<bool> m_stop{false};
    bool m_ok = true;
    std::exception_ptr m_failure;
};

// The output buffer of Write: bytes go in through a cursor, without the
// checks of an append; each step first makes room for the most it can add.
// Full pieces go to the sink through the hand-over; the last one directly,
// once the others are written.
class Pieces
{
public:
    static constexpr qsizetype kPiece = 1 << 20;

    explicit Pieces(const Sink &sink) : m_sink(sink), m_handOver(sink) { grow(kPiece + 64 * 1024); }

    void room(qsizetype n)
    {
        if (m_end - m_at < n)
            grow(n);
    }
    void put(const char *data, qsizetype n)
    {
        std::memcpy(m_at, data, n);
        m_at += n;
    }
    template <qsizetype N> void put(const char (&text)[N]) { put(text, N - 1); }
    // put() for bytes that are few most of the time.
    void putShort(const char *data, qsizetype n)
    {
        CopyShort(m_at, data, std::size_t(n));
        m_at += n;
    }
    void put(const QByteArray &bytes)
    {
        room(bytes.size());
        put(bytes.constData(), bytes.size());
    }
    // Hands the buffer over once it holds a piece; false when the sink
    // refused it (or one before it).
    bool flushIfFull()
    {
        const qsizetype n = m_at - m_buf.data();
        if (n < kPiece)
            return true;
        const qsizetype capacity = qsizetype(m_buf.size());
        if (!m_handOver.give(m_buf, n))
            return false;
        if (qsizetype(m_buf.size()) < capacity)
            m_buf.resize(std::size_t(capacity)); // the first hand-over gives back an empty buffer
        m_at = m_buf.data();
        m_end = m_buf.data() + m_buf.size();
        return true;
    }
    // The rest of the file, after every piece handed over.
    bool flush()
    {
        if (!m_handOver.finish())
            return false;
        const qsizetype n = m_at - m_buf.data();
        m_at = m_buf.data();
        return n == 0 || m_sink(m_buf.data(), n);
    }

private:
    void grow(qsizetype n)
    {
        const qsizetype used = m_at ? m_at - m_buf.data() : 0;
        m_buf.resize(std::max<std::size_t>(m_buf.size() * 2, std::size_t(used + n)));
        m_at = m_buf.data() + used;
        m_end = m_buf.data() + m_buf.size();
    }

    const Sink &m_sink;
    HandOver m_handOver;
    Buffer m_buf;
    char *m_at = nullptr;
    char *m_end = nullptr;
};

// Whether any of the n bytes is '&', '<' or '>' (most rows have none, and
// then their cells are copied in one piece each). The C library's search
// goes through many bytes at a time.
bool NeedsEscape(const char *p, std::size_t n)
{
    return n > 0 && (std::memchr(p, '&', n) || std::memchr(p, '<', n) || std::memchr(p, '>', n));
}

// Puts stored cell bytes as CellText would write them: trimmed again (a
// joined cell may end in the separating space) and escaped when escape says
// the cell may hold '&', '<' or '>'. The bytes are Windows-1252 already, and
// decoding then encoding them gives them back unchanged, so they go in as
// they are. The caller has made room for the cell escaped.
inline void PutCellBytes(Pieces &out, QByteArrayView cell, bool escape)
{
    const char *begin = cell.data();
    const char *end = begin + cell.size();
    while (begin < end && static_cast<unsigned char>(*begin) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(end[-1]) <= 32)
        --end;
    if (!escape) {
        out.put(begin, end - begin);
        return;
    }
    const char *run = begin;
    for (const char *p = begin; p < end; ++p) {
        const char c = *p;
        if (c != '&' && c != '<' && c != '>')
            continue;
        out.put(run, p - run);
        if (c == '&')
            out.put("&amp;");
        else if (c == '<')
            out.put("&lt;");
        else
            out.put("&gt;");
        run = p + 1;
    }
    out.put(run, end - run);
}

// The most markup one cell adds around its text: the cell's tags and a
// sequence number.
constexpr qsizetype kCellMarkup = sizeof kCell + sizeof kCellEnd + 16;

// A row of a table with edits: any cell may be an edited text.
void PutEditedRow(Pieces &out, const QList<Column> &columns, const ExportTables::Rows &rows, int row)
{
    out.room(8);
    out.put("<tr>");
    for (const Column &c : columns) {
        out.room(kCellMarkup);
        out.put(kCell);
        // A column the rows do not have gives an empty cell, as for a short
        // row of strings.
        if (c.gridColumn >= rows.columnCount()) {
            out.put(kCellEnd);
            continue;
        }
        if (rows.edited(row, c.gridColumn)) {
            out.put(Cp1252::EncodeExact(CellText(rows.cell(row, c.gridColumn))));
        } else if (c.gridColumn == 0) {
            char digits[16];
            const int n = std::snprintf(digits, sizeof digits, "%d", rows.sequence(row));
            out.put(digits, n);
        } else {
            const QByteArrayView cell = rows.bytes(row, c.gridColumn);
            out.room(5 * cell.size()); // every byte an "&amp;" at worst
            PutCellBytes(out, cell, NeedsEscape(cell.data(), std::size_t(cell.size())));
        }
        out.room(kCellMarkup);
        out.put(kCellEnd);
    }
    out.room(8);
    out.put("</tr>");
}

// A row as the archive gave it. Its cells lie back to back, so one look
// over all of them tells whether any needs escaping (most rows have no '&',
// '<' or '>' at all).
void PutRow(Pieces &out, const QList<Column> &columns, const ExportTables::Rows &rows, int row)
{
    const QByteArrayView text = rows.rowBytes(row);
    const bool escape = NeedsEscape(text.data(), std::size_t(text.size()));
    const int columnCount = rows.columnCount();
    out.room(8);
    out.put("<tr>");
    for (const Column &c : columns) {
        if (c.gridColumn >= columnCount) {
            out.room(kCellMarkup);
            out.put(kCell);
            out.put(kCellEnd);
        } else if (c.gridColumn == 0) {
            out.room(kCellMarkup);
            out.put(kCell);
            char digits[16];
            const int n = std::snprintf(digits, sizeof digits, "%d", rows.sequence(row));
            out.put(digits, n);
            out.put(kCellEnd);
        } else {
            const QByteArrayView cell = rows.bytes(row, c.gridColumn);
            out.room(kCellMarkup + (escape ? 5 : 1) * cell.size());
            out.put(kCell);
            PutCellBytes(out, cell, escape);
            out.put(kCellEnd);
        }
    }
    out.room(8);
    out.put("</tr>");
}

// Whether the columns are the grid's columns 1 and up, each once and in
// order, as the export tables give them: a row's cells then go out as they
// lie in its bytes.
bool GridColumnsInOrder(const QList<Column> &columns, const ExportTables::Rows &rows)
{
    if (columns.size() != rows.columnCount() - 1)
        return false;
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].gridColumn != i + 1)
            return false;
    return true;
}

// The markup between two cells of a row, one piece.
constexpr char kBetweenCells[] = "</td><td style=\"text-align: left;\">";
static_assert(sizeof kBetweenCells == sizeof kCellEnd + sizeof kCell - 1);

// PutRow for columns in order: room is made once for the whole row (its
// markup, and its bytes escaped at worst), and each cell follows the one
// before it in the row's bytes. Cells stored trimmed and needing no escape,
// most rows, are copied as they are.
void PutRowInOrder(Pieces &out, const ExportTables::Rows &rows, int row, int cells, bool trimmed)
{
    const QByteArrayView text = rows.rowBytes(row);
    const bool escape = NeedsEscape(text.data(), std::size_t(text.size()));
    const quint16 *ends = rows.cellEnds(row);
    out.room(16 + cells * kCellMarkup + (escape ? 5 : 1) * text.size());
    if (cells == 0) {
        out.put("<tr></tr>");
        return;
    }
    out.put("<tr>");
    out.put(kCell);
    const char *const bytes = text.data();
    if (trimmed && !escape) {
        out.putShort(bytes, ends[0]);
        for (int i = 1; i < cells; ++i) {
            out.put(kBetweenCells);
            out.putShort(bytes + ends[i - 1], ends[i] - ends[i - 1]);
        }
    } else {
        PutCellBytes(out, QByteArrayView(bytes, ends[0]), escape);
        for (int i = 1; i < cells; ++i) {
            out.put(kBetweenCells);
            PutCellBytes(out, QByteArrayView(bytes + ends[i - 1], ends[i] - ends[i - 1]), escape);
        }
    }
    out.put(kCellEnd);
    out.put("</tr>");
}

} // namespace

QByteArray Build(const QString &worksheet, const QList<Column> &columns, const QList<QStringList> &rows)
{
    QByteArray out;
    out.reserve(2000 + rows.size() * columns.size() * 48);
    AppendHead(out, worksheet, columns);
    for (const QStringList &row : rows) {
        out += QByteArrayLiteral("<tr>");
        for (const Column &c : columns) {
            out.append(kCell, sizeof kCell - 1);
            out += Cp1252::EncodeExact(CellText(row.value(c.gridColumn)));
            out.append(kCellEnd, sizeof kCellEnd - 1);
        }
        out += QByteArrayLiteral("</tr>");
    }
    out += QByteArrayView(kTail);
    return out;
}

bool Write(const QString &worksheet, const QList<Column> &columns, const ExportTables::Rows &rows, const Sink &sink)
{
    Pieces out(sink);
    QByteArray head;
    AppendHead(head, worksheet, columns);
    out.put(head);
    const bool edits = rows.hasEdits();
    const bool inOrder = !edits && GridColumnsInOrder(columns, rows);
    const bool trimmed = rows.cellsTrimmed();
    const int cells = int(columns.size());
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (edits)
            PutEditedRow(out, columns, rows, r);
        else if (inOrder)
            PutRowInOrder(out, rows, r, cells, trimmed);
        else
            PutRow(out, columns, rows, r);
        if (!out.flushIfFull())
            return false;
    }
    out.room(sizeof kTail);
    out.put(kTail);
    return out.flush();
}

QByteArray BuildGrid(const QString &worksheet, const QList<Column> &columns, const ExportTables::Rows &rows)
{
    QByteArray file;
    Write(worksheet, columns, rows, [&file](const char *data, qint64 size) {
        file.append(data, size);
        return true;
    });
    return file;
}

} // namespace ExcelFile
