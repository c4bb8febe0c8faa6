#pragma once
#include "storage/Replacements.h"
#include "storage/TScheda.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// Records as JSON, as vellora-cli reads and writes them: an object maps field
// names to texts. Input is checked whole before anything is used, so a bad
// object anywhere means nothing is written.
namespace RecordJson {

// The record's object: "numero" then the 52 fields by name, each text taken
// by the reading rule.
QJsonObject ToJson(const TScheda &scheda, int numero);

// A JSON array of objects as new records: absent fields empty, an absent
// "Visibile" "OK", every text stored by the storing rule. False with an
// Italian message when the input is not such an array, names an unknown
// field, holds a value that is not a text, or gives a record no owner
// (Condomino), which no record may lack. The key "numero" of dump's output
// is accepted and ignored, so that dump's output can be given back.
// 'replaced', when given, gets for each record the fields stored with near
// letters in place of characters the archive's code page lacks.
bool ParseNewRecords(const QByteArray &json, QList<TScheda> &schede, QString &error,
                     QList<QList<Replacements::Replacement>> *replaced = nullptr);

// One JSON object of field changes, checked as above ("numero" ignored).
bool ParseChanges(const QByteArray &json, QJsonObject &changes, QString &error);

// Stores each text of checked changes into its field; other fields stay.
// Returns the fields stored with near letters (see Replacements.h).
QList<Replacements::Replacement> ApplyChanges(const QJsonObject &changes, TScheda &scheda);

} // namespace RecordJson
