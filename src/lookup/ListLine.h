#pragma once
#include <QList>
#include <QString>

// One line of the record list or of the search results: the record's summary
// line and the number of the record it was built from. The number lets the
// loader open exactly the record behind the line, even when another record
// gives the same text.
struct ListLine {
    QString text;
    int record = 0; // 1-based record number in the archive
};

// Puts the lines in list order (TextRules::CompareListOrder: a..z folded,
// code units compared, a prefix first). Lines that compare equal keep their
// file order.
void SortLines(QList<ListLine> &lines);

// From this many lines on, the sort orders the lines alike in their first
// characters on two threads: the first half of the list on the calling one.
constexpr qsizetype MinLinesToSortOnTwoThreads = 2048;

// The lines of the record list: every record of the archive whose marker is
// not "NO", in list order. On a failure to open or read the archive the lines
// read so far are kept (sorted) and the function returns false; the window
// shows those and tells the user the list is short. The archive is opened
// for reading only: a missing one is a failure and is not created, one on
// read-only media is read.
// error, when given, receives the reason.
bool ReadListLines(const QString &path, QList<ListLine> &lines, QString *error = nullptr);
