#pragma once
#include "checks/CheckVerdict.h"
#include "storage/TScheda.h"

#include <QList>
#include <QString>

// The identifiers of a whole archive checked as the editor's check buttons
// would check them one by one: of every visible record a non-empty tax code
// (digits only: the VAT number rule, as for a company; otherwise the tax-code
// rule), a non-empty VAT number and a non-empty IBAN.
namespace ArchiveCheck {

struct Problem {
    int numero = 0;        // record number
    QString condomino;     // the owner, to tell the records apart
    TScheda::Field field;  // CodFisc, PartitaIva or Iban
    QString value;         // the text as stored
    CheckVerdict::Outcome outcome; // Wrong or LengthWarning
};

struct Result {
    qint64 checked = 0; // visible records looked at
    QList<Problem> problems; // record order, then CodFisc, PartitaIva, Iban
};

// The problems of one record (hidden or not: the caller decides).
QList<Problem> CheckRecord(const TScheda &scheda, int numero);

// Reads the archive for reading only, record by record; hidden records are
// skipped. Throws ArchiveError when the archive cannot be opened or read.
Result CheckArchive(const QString &path);

// "ERRATO" or "LUNGHEZZA".
QString OutcomeWord(CheckVerdict::Outcome outcome);

} // namespace ArchiveCheck
