/*
 * Turns records into JSON objects and checked JSON back into records. Both parsing functions go
 * through Parse for syntax and Validate for keys and value types, and report failure by returning
 * false with error filled. ApplyChanges does the storing: ParseNewRecords calls it on a fresh
 * record per object, while the output of ParseChanges is meant to be passed to it afterwards,
 * since it does no type check of its own.
 */
#include "storage/RecordJson.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace RecordJson {

namespace {
const QLatin1String kNumero("numero");

// Every key names a field (or is dump's "numero") and every value is a text.
bool Validate(const QJsonObject &o, QString &error)
{
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.key() == kNumero)
            continue; // dump's record number: the archive gives its own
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

bool Parse(const QByteArray &json, QJsonDocument &doc, QString &error)
{
    QJsonParseError parseError;
    doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = QStringLiteral("JSON non valido: %1").arg(parseError.errorString());
        return false;
    }
    return true;
}
} // namespace

QJsonObject ToJson(const TScheda &scheda, int numero)
{
    QJsonObject o;
    o.insert(QStringLiteral("numero"), numero);
    for (int i = 0; i < TScheda::FieldCount; ++i)
        o.insert(QString::fromLatin1(TScheda::Info(i).name), scheda.Get(i));
    return o;
}

bool ParseNewRecords(const QByteArray &json, QList<TScheda> &schede, QString &error,
                     QList<QList<Replacements::Replacement>> *replaced)
{
    // Emptied before any check, so a failed call leaves no old records here; ParseChanges instead
    // leaves its output untouched on failure.
    schede.clear();
    QJsonDocument doc;
    if (!Parse(json, doc, error))
        return false;
    if (!doc.isArray()) {
        error = QStringLiteral("Atteso un array JSON di oggetti.");
        return false;
    }
    const QJsonArray items = doc.array();
    QList<TScheda> parsed;
    parsed.reserve(items.size());
    QList<QList<Replacements::Replacement>> notes;
    for (const QJsonValue &v : items) {
        if (!v.isObject()) {
            error = QStringLiteral("Atteso un array JSON di oggetti.");
            return false;
        }
        const QJsonObject o = v.toObject();
        if (!Validate(o, error))
            return false;
        TScheda scheda;
        // Set before the object is applied, so a "Visibile" key in it, such as "NO" from a dump,
        // overrides this default.
        scheda.Set(TScheda::Visibile, QStringLiteral("OK"));
        // Appended even when empty, so entry i of the notes belongs to record i.
        notes.append(ApplyChanges(o, scheda));
        // The editor and the import refuse a record without owner: so does this.
        if (scheda.Get(TScheda::Condomino).isEmpty()) {
            // parsed holds only the records before this one: with two accepted, the message names
            // record 3.
            error = QStringLiteral("Scheda %1 dell'array: manca il cognome e nome del condomino (Condomino).")
                        .arg(parsed.size() + 1);
            return false;
        }
        parsed.append(scheda);
    }
    // Handed over only after the whole array has passed; an empty array succeeds with no records.
    schede = std::move(parsed);
    if (replaced)
        *replaced = std::move(notes);
    return true;
}

bool ParseChanges(const QByteArray &json, QJsonObject &changes, QString &error)
{
    QJsonDocument doc;
    if (!Parse(json, doc, error))
        return false;
    if (!doc.isObject()) {
        error = QStringLiteral("Atteso un oggetto JSON.");
        return false;
    }
    if (!Validate(doc.object(), error))
        return false;
    changes = doc.object();
    return true;
}

QList<Replacements::Replacement> ApplyChanges(const QJsonObject &changes, TScheda &scheda)
{
    QList<Replacements::Replacement> replaced;
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        const int index = TScheda::IndexOf(it.key());
        // "numero" passes Validate but is no field, so it is dropped here.
        if (index < 0)
            continue;
        const QString text = it.value().toString();
        scheda.Set(index, text);
        Replacements::Replacement r;
        // Runs after Set because it reads the stored text back from the record.
        if (Replacements::Find(text, scheda, index, r))
            replaced.append(r);
    }
    return replaced;
}

} // namespace RecordJson
