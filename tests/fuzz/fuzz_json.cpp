// Hostile bytes as the JSON input of vellora-cli add and set: accepted input
// gives records whose texts fit their fields; refused input always says why.
#include "FuzzCheck.h"
#include "storage/RecordJson.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<TScheda> schede;
    QString error;
    if (RecordJson::ParseNewRecords(json, schede, error)) {
        for (const TScheda &s : schede) {
            const QJsonObject o = RecordJson::ToJson(s, 1);
            FUZZ_CHECK(o.size() == TScheda::FieldCount + 1);
            for (int i = 0; i < TScheda::FieldCount; ++i)
                FUZZ_CHECK(s.Get(i).size() <= TScheda::Info(i).capacity);
        }
    } else {
        FUZZ_CHECK(!error.isEmpty());
        FUZZ_CHECK(schede.isEmpty());
    }

    QJsonObject changes;
    error.clear();
    if (RecordJson::ParseChanges(json, changes, error)) {
        TScheda s;
        RecordJson::ApplyChanges(changes, s);
        for (auto it = changes.begin(); it != changes.end(); ++it)
            FUZZ_CHECK(TScheda::IndexOf(it.key()) >= 0 || it.key() == QLatin1String("numero"));
    } else {
        FUZZ_CHECK(!error.isEmpty());
    }
    return 0;
}
