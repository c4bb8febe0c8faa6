#pragma once

#include <QString>

#include <functional>

// A whole-archive scan in two parts at once: the records up to the middle
// are read on the calling thread, the rest on a second thread, each part
// with its own reader. Reading a large archive is mostly copying its bytes
// and taking a few fields out of every record; two processors do both in
// about half the time.
//
// The parts' results are the caller's to join: part 0's records, then part
// 1's, is the file's order. When part 0 stops at a read error, what part 1
// found must be dropped (it would not follow the last record kept), so the
// result is what one reader going through the file would have found before
// the error.
namespace SplitScan {

// Archives with fewer records are read on the calling thread alone, as part
// 0: a second thread costs more than it saves there.
constexpr qint64 MinRecordsToSplit = 2048;

struct Outcome {
    bool complete = true; // every whole record was read
    bool keepSecond = true; // part 1's results follow part 0's
    QString error; // the first error, as the archive reported it
};

// Calls visit(part, record, numero) for every whole record of the archive
// at path, opened read-only: record is the record's bytes inside the part's
// reader (valid during the call), numero its 1-based number. The calls of
// one part come in file order from one thread; the two parts run at the same
// time, so visit must keep their results apart. ArchiveScan::AfterRecord is
// called after each record from the thread that read it. An archive that
// cannot be opened visits nothing and is reported as incomplete.
Outcome Scan(const QString &path, const std::function<void(int part, const char *record, int numero)> &visit);

} // namespace SplitScan
