// Hostile text through the three identifier checks, as UTF-8 and as
// single-byte text: every verdict has a message, and a valid verdict never
// goes with a text of the wrong length.
#include "FuzzCheck.h"
#include "checks/CheckVerdict.h"
#include "storage/TextRules.h"

#include <cstdint>

namespace {
void CheckAll(const QString &text)
{
    const CheckVerdict cf = VerifyCodFisc(text);
    FUZZ_CHECK(!cf.message.isEmpty());
    if (cf.outcome == CheckVerdict::Valid)
        FUZZ_CHECK(text.size() == 16);
    const CheckVerdict piva = VerifyPartitaIva(text);
    FUZZ_CHECK(!piva.message.isEmpty());
    if (piva.outcome == CheckVerdict::Valid)
        FUZZ_CHECK(text.size() == 11);
    const CheckVerdict iban = VerifyIban(text);
    FUZZ_CHECK(!iban.message.isEmpty());
    if (iban.outcome == CheckVerdict::Valid)
        FUZZ_CHECK(TextRules::Trim(text).size() == 27);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    CheckAll(QString::fromUtf8(bytes, qsizetype(size)));
    CheckAll(QString::fromLatin1(bytes, qsizetype(size)));
    return 0;
}
