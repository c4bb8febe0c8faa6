/*
 * Turns a typed identifier into a verdict and the Italian message for it. Each function normalises
 * the text, tests the length first and only then runs the check, so a text of the wrong length is
 * reported as such and never as wrong.
 */
#include "checks/CheckVerdict.h"

#include "checks/CheckCodFisc.h"
#include "checks/CheckIban.h"
#include "checks/CheckPartitaIva.h"
#include "storage/TextRules.h"

CheckVerdict VerifyCodFisc(const QString &text)
{
    // CheckCodFisc accepts capitals only, so a lower-case code would fail without this step.
    const QString code = TextRules::UpperAZ(text);
    if (code.size() != 16)
        return {CheckVerdict::LengthWarning,
                QStringLiteral("Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici.")};
    if (CheckCodFisc(code))
        return {CheckVerdict::Valid, QStringLiteral("Il codice fiscale digitato è VALIDO.")};
    return {CheckVerdict::Wrong, QStringLiteral("Attenzione: il codice fiscale digitato è ERRATO.")};
}

CheckVerdict VerifyPartitaIva(const QString &text)
{
    const QString number = TextRules::UpperAZ(text);
    if (number.size() != 11)
        return {CheckVerdict::LengthWarning,
                QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici.")};
    // Eleven characters that are not all digits pass the length test and end up as Wrong. mid(7,
    // 3) takes the 8th to 10th digits: 12345678901 gives "890".
    if (CheckPartitaIva(number))
        return {CheckVerdict::Valid,
                QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\n"
                               "E' stato rilasciato dall'Ufficio IVA del Comune di ")
                    + UfficioIva(number.mid(7, 3)) + QLatin1Char('.')};
    return {CheckVerdict::Wrong,
            QStringLiteral("Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\n"
                           "Non è quindi possibile fornire informazioni relative all'Ufficio IVA "
                           "che lo ha rilasciato.")};
}

CheckVerdict VerifyIban(const QString &text)
{
    const QString iban = TextRules::Trim(text);
    // Counted before CheckIban removes inner spaces: 27 characters written in groups of four
    // contain 6 blanks, make 33 and get the length warning.
    if (iban.size() != 27)
        return {CheckVerdict::LengthWarning,
                QStringLiteral("Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici.")};
    if (CheckIban(iban))
        return {CheckVerdict::Valid, QStringLiteral("L'IBAN digitato è VALIDO.")};
    return {CheckVerdict::Wrong, QStringLiteral("Attenzione: l'IBAN digitato è ERRATO!")};
}
