#pragma once
#include <QString>

// What the Controlla button of a check window does with the text of its box:
// the verdict and the message the user is shown. The windows and vellora-cli
// share it, so the tool prints exactly what the window would say.
struct CheckVerdict {
    enum Outcome {
        Valid,         // information box, then the window closes
        Wrong,         // warning box, then the window closes
        LengthWarning, // warning box, the window stays open
    };
    Outcome outcome;
    QString message;
};

// Tax code: letters a..z upper-cased, not trimmed; 16 characters.
CheckVerdict VerifyCodFisc(const QString &text);
// VAT number: letters a..z upper-cased, not trimmed; 11 characters; the
// message of a valid number names the issuing office.
CheckVerdict VerifyPartitaIva(const QString &text);
// IBAN: trimmed (codes 32 and below at both ends); 27 characters, blanks
// inside counting.
CheckVerdict VerifyIban(const QString &text);
