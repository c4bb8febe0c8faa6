// list and search: the lines of the record list and of the search results,
// built by the same code as the two windows, in the same order.
#include "CliCommand.h"

#include "lookup/ListLine.h"
#include "lookup/SearchFilter.h"
#include "storage/TArchivio.h"

namespace {

void PrintLines(const QList<ListLine> &lines)
{
    QString out;
    for (const ListLine &line : lines) {
        Cli::AppendPrintable(out, line.text);
        out += QLatin1Char('\n');
    }
    Cli::Out(out);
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
