#pragma once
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
// field or holds a value that is not a text.
bool ParseNewRecords(const QByteArray &json, QList<TScheda> &schede, QString &error);

// One JSON object of field changes, checked as above.
bool ParseChanges(const QByteArray &json, QJsonObject &changes, QString &error);

// Stores each text of checked changes into its field; other fields stay.
void ApplyChanges(const QJsonObject &changes, TScheda &scheda);

} // namespace RecordJson
