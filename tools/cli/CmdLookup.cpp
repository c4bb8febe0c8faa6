// list and search: the lines of the record list and of the search results,
// built by the same code as the two windows, in the same order.
#include "CliCommand.h"

#include "lookup/ListLine.h"
#include "lookup/SearchFilter.h"
#include "storage/TArchivio.h"

#include <memory>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Appends text as Cli::AppendPrintable would leave it, encoded in UTF-8 as
// QString::toUtf8 would: every C0 and C1 control character and DEL as "?".
// out must have room for 3 bytes per code unit. Returns the end of what was
// written, or nullptr for text holding a surrogate, which this leaves to Qt.
char *AppendPrintableUtf8(char *out, QStringView text)
{
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
#ifdef __SSE2__
    // Runs of eight printable ASCII characters (most of every line) are
    // narrowed eight at a time. As signed 16-bit numbers, 0x20..0x7E are
    // exactly those above 0x1F and below 0x7F.
    const __m128i above = _mm_set1_epi16(0x1F), below = _mm_set1_epi16(0x7F);
#endif
    while (p < end) {
#ifdef __SSE2__
        while (end - p >= 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const __m128i ok = _mm_and_si128(_mm_cmpgt_epi16(v, above), _mm_cmplt_epi16(v, below));
            if (_mm_movemask_epi8(ok) != 0xFFFF)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(v, v));
            out += 8;
            p += 8;
        }
        if (p == end)
            break;
#endif
        const char16_t c = *p++;
        if (c < 0x80) {
            *out++ = (c < 0x20 || c == 0x7F) ? '?' : char(c);
        } else if (c < 0x800) {
            if (c <= 0x9F) {
                *out++ = '?';
            } else {
                *out++ = char(0xC0 | (c >> 6));
                *out++ = char(0x80 | (c & 0x3F));
            }
        } else if (QChar::isSurrogate(c)) {
            return nullptr;
        } else {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Prints the lines, each ended by "\n", through one buffer reused from line
// to line: neither the whole text nor a line is ever copied into a string of
// its own, which on a large archive cost more than building the lines.
void PrintLines(const QList<ListLine> &lines)
{
    constexpr qsizetype kSize = 64 * 1024;
    const std::unique_ptr<char[]> buffer(new char[kSize]);
    char *const begin = buffer.get();
    char *end = begin;
    const auto flush = [&] {
        Cli::OutBytes(QByteArray::fromRawData(begin, end - begin));
        end = begin;
    };
    for (const ListLine &line : lines) {
        const qsizetype most = 3 * line.text.size() + 1;
        if (most > kSize - (end - begin))
            flush();
        char *written = most <= kSize ? AppendPrintableUtf8(end, line.text) : nullptr;
        if (written) {
            *written++ = '\n';
            end = written;
            continue;
        }
        // A line longer than the buffer, or one with a surrogate (no record
        // decodes to one), goes through QString as every other command's text.
        flush();
        QString printable;
        Cli::AppendPrintable(printable, line.text);
        printable += QLatin1Char('\n');
        Cli::Out(printable);
    }
    flush();
}

const Cli::Command kList{
    QStringLiteral("list"), QStringLiteral("ARCHIVIO"),
    QStringLiteral("Stampa le righe dell'elenco delle schede visibili, nell'ordine della finestra."),
    [](const QStringList &args) {
        if (args.size() != 1)
            return Cli::UsageError(kList);
        if (!Cli::ArchiveMustExist(args[0]))
            return int(Cli::Failure);
        QList<ListLine> lines;
        QString error;
        if (!ReadListLines(args[0], lines, &error))
            return Cli::Fail(error);
        PrintLines(lines);
        return int(Cli::Success);
    }};

const Cli::Command kSearch{
    QStringLiteral("search"),
    QStringLiteral("ARCHIVIO [--Condomino=T] [--CodFisc=T] [--Citta=T] [--ViaImmobile=T] [--Titolo=T] "
                   "[--Comproprietari=T] [--Catasto=T] [--Destinazione=T] [--Persone=T] [--Note=T]"),
    QStringLiteral("Stampa le righe delle schede trovate dalla ricerca per campi; ogni filtro vale come scritto."),
    [](const QStringList &args) {
        if (args.isEmpty() || args[0].startsWith(QLatin1String("--")))
            return Cli::UsageError(kSearch);
        SearchFilter::Texts filters;
        std::array<bool, SearchFilter::Count> given{};
        for (qsizetype a = 1; a < args.size(); ++a) {
            const QString &arg = args[a];
            const qsizetype eq = arg.indexOf(QLatin1Char('='));
            if (!arg.startsWith(QLatin1String("--")) || eq < 0)
                return Cli::UsageError(kSearch);
            const QString name = arg.mid(2, eq - 2);
            int filter = -1;
            for (int i = 0; i < SearchFilter::Count; ++i)
                if (name == QLatin1String(TScheda::Info(SearchFilter::FieldOf(i)).name))
                    filter = i;
            if (filter < 0)
                return Cli::Fail(QStringLiteral("Filtro sconosciuto: %1").arg(name));
            if (given[std::size_t(filter)])
                return Cli::Fail(QStringLiteral("Filtro ripetuto: %1").arg(name));
            given[std::size_t(filter)] = true;
            // Exactly as given: blanks around the text are part of the filter.
            filters[std::size_t(filter)] = arg.mid(eq + 1);
        }
        if (!Cli::ArchiveMustExist(args[0]))
            return int(Cli::Failure);
        QList<ListLine> lines;
        try {
            lines = SearchFilter::Search(args[0], filters, SearchFilter::Threshold(filters));
        } catch (const ArchiveError &e) {
            return Cli::Fail(e.message());
        }
        PrintLines(lines);
        return int(Cli::Success);
    }};

const bool registered = Cli::Register(kList) && Cli::Register(kSearch);

} // namespace
