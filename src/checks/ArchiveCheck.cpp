/*
 * Runs the identifier checks of the check windows over an archive and collects what fails.
 * CheckArchive reads the records in sequence and hands each visible one to CheckRecord, which
 * sends every filled-in field to its Verify function; Add then drops the valid verdicts.
 */
#include "checks/ArchiveCheck.h"

#include "storage/TArchivio.h"

namespace ArchiveCheck {

namespace {
// The empty text is not a number here, although the loop finds nothing wrong with it.
bool DigitsOnly(const QString &text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

void Add(QList<Problem> &problems, const TScheda &scheda, int numero, TScheda::Field field, const QString &value,
         const CheckVerdict &verdict)
{
    if (verdict.outcome == CheckVerdict::Valid)
        return;
    problems.append({numero, scheda.Get(TScheda::Condomino), field, value, verdict.outcome});
}
} // namespace

QList<Problem> CheckRecord(const TScheda &scheda, int numero)
{
    QList<Problem> problems;
    const QString codFisc = scheda.Get(TScheda::CodFisc);
    // Eleven digits are judged as a VAT number; sixteen digits also go there and give
    // LengthWarning.
    if (!codFisc.isEmpty())
        Add(problems, scheda, numero, TScheda::CodFisc, codFisc,
            DigitsOnly(codFisc) ? VerifyPartitaIva(codFisc) : VerifyCodFisc(codFisc));
    const QString partitaIva = scheda.Get(TScheda::PartitaIva);
    if (!partitaIva.isEmpty())
        Add(problems, scheda, numero, TScheda::PartitaIva, partitaIva, VerifyPartitaIva(partitaIva));
    const QString iban = scheda.Get(TScheda::Iban);
    if (!iban.isEmpty())
        Add(problems, scheda, numero, TScheda::Iban, iban, VerifyIban(iban));
    return problems;
}

Result CheckArchive(const QString &path)
{
    Result result;
    TArchivio archivio;
    archivio.Apri(path, TArchivio::Modo::Lettura);
    TScheda scheda;
    int numero = 0;
    while (archivio.Leggi(scheda, numero)) {
        // Skipped before counting, so checked covers only the records examined.
        if (scheda.IsHidden())
            continue;
        ++result.checked;
        result.problems += CheckRecord(scheda, numero);
    }
    archivio.Chiudi();
    return result;
}

QString OutcomeWord(CheckVerdict::Outcome outcome)
{
    // Anything but LengthWarning gives ERRATO, even Valid, so call this only for reported
    // problems.
    return outcome == CheckVerdict::LengthWarning ? QStringLiteral("LUNGHEZZA") : QStringLiteral("ERRATO");
}

} // namespace ArchiveCheck
