// Hostile bytes as an owner list in CSV: accepted input gives rows with an
// owner and texts that fit their fields; refused input always says why.
#include "FuzzCheck.h"
#include "output/CsvImport.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    CsvImport::Result result;
    QString error;
    if (CsvImport::Parse(bytes, result, error)) {
        FUZZ_CHECK(!result.rows.isEmpty());
        int previousLine = 0;
        for (const CsvImport::Row &row : result.rows) {
            FUZZ_CHECK(row.line > previousLine);
            previousLine = row.line;
            FUZZ_CHECK(!row.scheda.Get(TScheda::Condomino).isEmpty());
            FUZZ_CHECK(row.scheda.Get(TScheda::Visibile) == QStringLiteral("OK"));
        }
    } else {
        FUZZ_CHECK(!error.isEmpty());
    }
    return 0;
}
