// dump, add and set: the archive's records as JSON.
#include "CliCommand.h"

#include "storage/TArchivio.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject ToJson(const TScheda &scheda, int numero)
{
    QJsonObject o;
    o.insert(QStringLiteral("numero"), numero);
    for (int i = 0; i < TScheda::FieldCount; ++i)
        o.insert(QString::fromLatin1(TScheda::Info(i).name), scheda.Get(i));
    return o;
}

// Checks that every key names a field and every value is a text.
bool Validate(const QJsonObject &o, QString &error)
{
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (TScheda::IndexOf(it.key()) < 0) {
            error = QStringLiteral("Campo sconosciuto: %1").arg(it.key());
            return false;
        }
        if (!it.value().isString()) {
            error = QStringLiteral("Il valore del campo %1 deve essere un testo.").arg(it.key());
            return false;
        }
    }
    return true;
}

void Apply(const QJsonObject &o, TScheda &scheda)
{
    for (auto it = o.begin(); it != o.end(); ++it)
        scheda.Set(TScheda::IndexOf(it.key()), it.value().toString());
}

bool ParseJson(const QString &input, QJsonDocument &doc)
{
    QByteArray data;
    QString error;
    if (!Cli::ReadInput(input, data, error)) {
        Cli::Err(error + QLatin1Char('\n'));
        return false;
    }
    QJsonParseError parseError;
    doc = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        Cli::Err(QStringLiteral("JSON non valido: %1\n").arg(parseError.errorString()));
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
                Cli::OutBytes(IndentedItem(ToJson(scheda, numero)));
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
        QJsonDocument doc;
        if (!ParseJson(args.value(1), doc))
            return int(Cli::Failure);
        if (!doc.isArray())
            return Cli::Fail(QStringLiteral("Atteso un array JSON di oggetti."));
        const QJsonArray items = doc.array();
        QList<TScheda> schede;
        for (const QJsonValue &v : items) {
            if (!v.isObject())
                return Cli::Fail(QStringLiteral("Atteso un array JSON di oggetti."));
            QString error;
            if (!Validate(v.toObject(), error))
                return Cli::Fail(error);
            TScheda scheda;
            scheda.Set(TScheda::Visibile, QStringLiteral("OK"));
            Apply(v.toObject(), scheda);
            schede.append(scheda);
        }
        // All or nothing: a batch that fails half-way leaves the archive as
        // it was, so the same input can simply be given again.
        int first = 0;
        try {
            TArchivio archivio;
            archivio.Apri(args[0]);
            first = archivio.AggiungiTutte(schede);
            archivio.Chiudi();
        } catch (const ArchiveError &e) {
            return Cli::Fail(e.message());
        }
        QString numbers;
        for (qsizetype i = 0; i < schede.size(); ++i)
            numbers += QString::number(first + i) + QLatin1Char('\n');
        Cli::Out(numbers);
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
        QJsonDocument doc;
        if (!ParseJson(args.value(2), doc))
            return int(Cli::Failure);
        if (!doc.isObject())
            return Cli::Fail(QStringLiteral("Atteso un oggetto JSON."));
        QString error;
        if (!Validate(doc.object(), error))
            return Cli::Fail(error);
        try {
            // Read, changed and written under the append lock: a change made
            // meanwhile by another workstation is never lost.
            TArchivio archivio;
            archivio.Apri(args[0]);
            const QJsonObject changes = doc.object();
            archivio.Modifica(n, [&changes](TScheda &scheda) { Apply(changes, scheda); });
            archivio.Chiudi();
        } catch (const ArchiveError &e) {
            return Cli::Fail(e.message());
        }
        return int(Cli::Success);
    }};

const bool registered = Cli::Register(kDump) && Cli::Register(kAdd) && Cli::Register(kSet);

} // namespace
