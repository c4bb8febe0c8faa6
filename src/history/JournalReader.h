#pragma once
#include "history/JournalEntry.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Reading an archive's history journal (its layout is in JournalWriter.h).
namespace History {

// Reads the journal beside the archive line by line, in file order (the
// order of the writes), and hands each entry to 'each'. A line that cannot
// be read is skipped, and an Italian notice naming it goes to 'notices'; so
// does a last line without its end, which a writer stopped part-way may have
// left. An archive without a journal has no past: true, nothing read. False,
// with the reason in 'error', when the journal is there but cannot be read.
bool ReadJournal(const QString &archivePath, const std::function<void(const Entry &)> &each,
                 QStringList &notices, QString &error);

// Which entries a reader wants; empty parts take everything.
struct Filter {
    int numero = 0; // only this record's
    QDate from;     // on this day or later
    QDate to;       // on this day or earlier
    QString text;   // found (a..z folded) in the workstation, user, operation,
                    // a field's name or one of its texts
};
bool Matches(const Entry &entry, const Filter &filter);

// The entries the filter takes, in file order.
bool ReadEntries(const QString &archivePath, const Filter &filter, QList<Entry> &entries, QStringList &notices,
                 QString &error);

// Date and time as the journal and the windows show them: "AAAA-MM-GG hh:mm:ss".
QString WhenText(const Entry &entry);

// One field's change as a line for people (the printed history): when, the
// record's number when asked, the operation, the field with its old and new
// text, and who made it.
QString DescribeChange(const Entry &entry, const FieldChange &change, bool withNumber);

// A date typed as AAAA-MM-GG; invalid for anything else.
QDate ParseDay(const QString &text);

} // namespace History
