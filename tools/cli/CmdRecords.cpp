// dump, add and set: the archive's records as JSON.
#include "CliCommand.h"

#include "storage/RecordJson.h"
#include "storage/TArchivio.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The whole input of a command: a file, or standard input for "-".
bool ReadJsonInput(const QString &input, QByteArray &data)
{
    QString error;
    if (!Cli::ReadInput(input, data, error)) {
        Cli::Err(error + QLatin1Char('\n'));
        return false;
    }
    return true;
}

// One object of the dump, laid out as it would be inside an indented JSON
// array: four blanks before every line, no line end after the last one.
QByteArray IndentedItem(const QJsonObject &o)
{
    QByteArray text = QJsonDocument(o).toJson(QJsonDocument::Indented);
    if (text.endsWith('\n'))
        text.chop(1);
    QByteArray out = "    ";
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        out.append(c);
        if (c == '\n')
            out.append("    ");
    }
    return out;
}

// One line on stderr for each field stored with near letters in place of
// characters the archive's code page lacks.
QString ReplacementNotes(int numero, const QList<Replacements::Replacement> &replaced)
{
    QString notes;
    for (const Replacements::Replacement &r : replaced) {
        notes += QStringLiteral("Scheda %1, %2: ").arg(numero).arg(QLatin1String(TScheda::Info(r.field).name));
        Cli::AppendPrintable(notes, Replacements::Describe(r));
        notes += QStringLiteral(".\n");
    }
    return notes;
}

const Cli::Command kDump{
    QStringLiteral("dump"), QStringLiteral("ARCHIVIO"),
    QStringLiteral("Stampa in JSON tutte le schede intere dell'archivio, nascoste comprese."),
    [](const QStringList &args) {
        if (args.size() != 1)
            return Cli::UsageError(kDump);
        if (!Cli::ArchiveMustExist(args[0]))
            return int(Cli::Failure);
        // Streamed record by record: an archive may be far larger than memory.
        // The array is the same as one indented QJsonDocument would give.
        bool started = false;
        try {
            TArchivio archivio;
            archivio.Apri(args[0], TArchivio::Modo::Lettura);
            TScheda scheda;
            int numero = 0;
            bool first = true;
            started = true;
            Cli::OutBytes("[\n");
            while (archivio.Leggi(scheda, numero)) {
                if (!first)
                    Cli::OutBytes(",\n");
                first = false;
                Cli::OutBytes(IndentedItem(RecordJson::ToJson(scheda, numero)));
            }
            Cli::OutBytes(first ? "]\n" : "\n]\n");
            archivio.Chiudi();
        } catch (const ArchiveError &e) {
            if (started)
                Cli::OutBytes("\n"); // the array stays unclosed: the output is not whole
            return Cli::Fail(e.message());
        }
        return int(Cli::Success);
    }};

const Cli::Command kAdd{
    QStringLiteral("add"), QStringLiteral("ARCHIVIO [FILE|-]"),
    QStringLiteral("Aggiunge le schede di un array JSON (nome del campo -> testo); stampa i numeri assegnati."),
    [](const QStringList &args) {
        if (args.isEmpty() || args.size() > 2)
            return Cli::UsageError(kAdd);
        QByteArray input;
        if (!ReadJsonInput(args.value(1), input))
            return int(Cli::Failure);
        QList<TScheda> schede;
        QList<QList<Replacements::Replacement>> replaced;
        QString error;
        if (!RecordJson::ParseNewRecords(input, schede, error, &replaced))
            return Cli::Fail(error);
        // All or nothing: a batch that fails half-way leaves the archive as
        // it was, so the same input can simply be given again.
        int first = 0;
        QString avviso;
        try {
            TArchivio archivio;
            archivio.Apri(args[0]);
            first = archivio.AggiungiTutte(schede);
            avviso = archivio.AvvisoStorico();
            archivio.Chiudi();
        } catch (const ArchiveError &e) {
            return Cli::Fail(e.message());
        }
        QString notes;
        for (qsizetype i = 0; i < replaced.size(); ++i)
            notes += ReplacementNotes(first + int(i), replaced[i]);
        Cli::Err(notes);
        Cli::ErrHistoryNotice(avviso);
        QString numbers;
        for (qsizetype i = 0; i < schede.size(); ++i)
            numbers += QString::number(first + i) + QLatin1Char('\n');
        Cli::OutAfterStoring(numbers, schede.size());
        return int(Cli::Success);
    }};

const Cli::Command kSet{
    QStringLiteral("set"), QStringLiteral("ARCHIVIO N [FILE|-]"),
    QStringLiteral("Sovrascrive la scheda N con i campi dell'oggetto JSON; gli altri campi restano."),
    [](const QStringList &args) {
        if (args.size() < 2 || args.size() > 3)
            return Cli::UsageError(kSet);
        int n = 0;
        if (!Cli::ParseRecordNumber(args[1], n))
            return Cli::UsageError(kSet);
        if (!Cli::ArchiveMustExist(args[0]))
            return int(Cli::Failure);
        QByteArray input;
        if (!ReadJsonInput(args.value(2), input))
            return int(Cli::Failure);
        QJsonObject changes;
        QString error;
        if (!RecordJson::ParseChanges(input, changes, error))
            return Cli::Fail(error);
        QList<Replacements::Replacement> replaced;
        QString avviso;
        try {
            // Read, changed and written under the append lock: a change made
            // meanwhile by another workstation is never lost.
            TArchivio archivio;
            archivio.Apri(args[0]);
            archivio.Modifica(n, [&changes, &replaced, n](TScheda &scheda) {
                replaced = RecordJson::ApplyChanges(changes, scheda);
                // A record may have come without owner from elsewhere; this
                // command never takes it away.
                if (changes.contains(QLatin1String("Condomino")) && scheda.Get(TScheda::Condomino).isEmpty())
                    throw ArchiveError(
                        QStringLiteral("La scheda %1 non può restare senza cognome e nome del condomino (Condomino).").arg(n));
            });
            avviso = archivio.AvvisoStorico();
            archivio.Chiudi();
        } catch (const ArchiveError &e) {
            return Cli::Fail(e.message());
        }
        Cli::Err(ReplacementNotes(n, replaced));
        Cli::ErrHistoryNotice(avviso);
        return int(Cli::Success);
    }};

const bool registered = Cli::Register(kDump) && Cli::Register(kAdd) && Cli::Register(kSet);

} // namespace
