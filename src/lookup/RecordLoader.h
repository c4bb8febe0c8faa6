#pragma once
#include "storage/TScheda.h"

#include <QString>

// Finds the record behind a chosen list line, for loading into the editor.
//
// The line carries the number of the record it was built from. That record
// is read first: when its summary line (trimmed) still equals the chosen line
// (trimmed), it is the one. Otherwise the file changed since the list was
// filled, and every record, hidden ones included, is compared in file order;
// the last match wins. Returns the record's number, or 0 when no record gives
// that line (scheda is then left as it was). Throws ArchiveError when the
// archive cannot be opened or read.
int FindChosenRecord(const QString &path, const QString &chosenLine, int lineRecord, TScheda &scheda);

// What the windows' loader found for a chosen line.
struct ChosenRecord {
    int numero = 0;       // the record found; 0 when no record gives the line
    bool changed = false; // the record was changed since the list was filled
    bool hidden = false;  // the record was deleted (hidden) since then
};

// The record behind a chosen line, as the list and search windows load it:
// the record whose number the line carries, as the archive holds it now;
// 'changed' is set when its summary line (trimmed) is no longer the chosen
// line (trimmed), because another workstation changed the record after the
// list was filled, and 'hidden' when it was deleted (its marker is now
// "NO": the summary line does not show that). A line whose number is not in
// the archive any more falls
// back to FindChosenRecord. Throws ArchiveError when the archive cannot be
// opened or read.
ChosenRecord ReadChosenRecord(const QString &path, const QString &chosenLine, int lineRecord, TScheda &scheda);
