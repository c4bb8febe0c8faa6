// Hostile bytes as a line of an archive's history journal: a line read is
// one that writes back as the same line, and a refused one always says why.
#include "FuzzCheck.h"
#include "history/JournalEntry.h"
#include "storage/TScheda.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The reader hands the parser one line at a time, without its end.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QByteArray &line : bytes.split('\n')) {
        History::Entry entry;
        QString why;
        if (History::ParseLine(line, entry, why)) {
            FUZZ_CHECK(entry.numero >= 1);
            FUZZ_CHECK(entry.date.isValid() && entry.time.isValid());
            for (const History::FieldChange &c : entry.changes)
                FUZZ_CHECK(TScheda::IndexOf(c.field) >= 0);
            // Written again, it reads back the same.
            const QByteArray again = History::FormatLine(entry);
            FUZZ_CHECK(again.endsWith('\n') && again.count('\n') == 1);
            History::Entry back;
            QString whyBack;
            FUZZ_CHECK(History::ParseLine(again.chopped(1), back, whyBack));
            FUZZ_CHECK(back.numero == entry.numero && back.workstation == entry.workstation
                       && back.user == entry.user && back.changes.size() == entry.changes.size());
            for (qsizetype i = 0; i < back.changes.size(); ++i)
                FUZZ_CHECK(back.changes[i].before == entry.changes[i].before
                           && back.changes[i].after == entry.changes[i].after);
        } else {
            FUZZ_CHECK(!why.isEmpty());
        }
    }
    return 0;
}
