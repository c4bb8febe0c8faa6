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

const Cli::Command kDump{
    QStringLiteral("dump"), QStringLiteral("ARCHIVIO"),
    QStringLiteral("Stampa in JSON tutte le schede intere dell'archivio, nascoste comprese."),
    [](const QStringList &args) {
        if (args.size() != 1)
            return Cli::UsageError(kDump);
        if (!Cli::ArchiveMustExist(args[0]))
            return int(Cli::Failure);
        QJsonArray out;
        try {
            TArchivio archivio;
            archivio.Apri(args[0]);
            TScheda scheda;
            int numero = 0;
            while (archivio.Leggi(scheda, numero))
                out.append(ToJson(scheda, numero));
            archivio.Chiudi();
        } catch (const ArchiveError &e) {
            return Cli::Fail(e.message());
        }
        Cli::Out(QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Indented)));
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
        try {
            TArchivio archivio;
            archivio.Apri(args[0]);
            for (const TScheda &scheda : schede) {
                const int n = archivio.Aggiungi(scheda);
                Cli::Out(QString::number(n) + QLatin1Char('\n'));
            }
            archivio.Chiudi();
        } catch (const ArchiveError &e) {
            return Cli::Fail(e.message());
        }
        return int(Cli::Success);
    }};

const Cli::Command kSet{
    QStringLiteral("set"), QStringLiteral("ARCHIVIO N [FILE|-]"),
    QStringLiteral("Sovrascrive la scheda N con i campi dell'oggetto JSON; gli altri campi restano."),
    [](const QStringList &args) {
        if (args.size() < 2 || args.size() > 3)
            return Cli::UsageError(kSet);
        bool ok = false;
        const int n = args[1].toInt(&ok);
        if (!ok)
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
            TArchivio archivio;
            archivio.Apri(args[0]);
            TScheda scheda;
            if (!Cli::ReadRecord(archivio, n, scheda))
                return int(Cli::Failure);
            Apply(doc.object(), scheda);
            archivio.Scrivi(n, scheda);
            archivio.Chiudi();
        } catch (const ArchiveError &e) {
            return Cli::Fail(e.message());
        }
        return int(Cli::Success);
    }};

const bool registered = Cli::Register(kDump) && Cli::Register(kAdd) && Cli::Register(kSet);

} // namespace
