#pragma once
#include "lookup/ListLine.h"
#include "storage/TScheda.h"

#include <QList>
#include <QString>
#include <array>

// The ten filters of the multi-field search, in the order of the search
// window's boxes, each testing one record field.
namespace SearchFilter {

constexpr int Count = 10;
using Texts = std::array<QString, Count>;

// The field that filter i tests (Condomino, CodFisc, Citta, ViaImmobile,
// Titolo, Comproprietari, Catasto, Destinazione, Persone, Note).
TScheda::Field FieldOf(int filter);

// How many filters hold something other than blanks: the score a record
// needs to be a result.
int Threshold(const Texts &filters);

// How many filters, taken as typed (not trimmed), occur in their field's
// text; only a..z / A..Z are folded, an empty filter never occurs. Only the
// fields of non-empty filters are decoded.
int Score(const TScheda &scheda, const Texts &filters);

// Whether the record is a result: score at least the threshold and not
// hidden. A blank-only filter does not count towards the threshold but still
// scores where its field holds that run of blanks.
bool IsResult(const TScheda &scheda, const Texts &filters, int threshold);

// Reads the archive once and returns the summary lines of its results in
// list order. Throws ArchiveError when the archive cannot be opened or read.
QList<ListLine> Search(const QString &path, const Texts &filters, int threshold);

} // namespace SearchFilter
