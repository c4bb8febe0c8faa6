#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The records of an archive as they stood at the end of a past day, rebuilt
// from the archive as it is now and its history journal: the owner of each
// unit on that date, for a sale, a contribution claimed of the seller, or
// the owner's question "since when is this recorded?".
//
// A field's text at the end of day D is the new text of its last change
// made on D or before; failing that, the old text of its first change made
// after D; failing that (it never changed since the journal began) the text
// the archive holds now. A record whose creation the journal dates after D
// did not exist yet; one deleted on D (its marker "NO" then) is left out. A
// record older than its journal is taken as it stood when the journal began.
namespace History {

struct RecordOnDate {
    int numero = 0;
    QString owner;       // Condomino
    QString address;     // ViaImmobile
    QString sheet;       // Foglio
    QString parcel;      // Particella
    QString sub;         // Sub
};

// The records that existed, not deleted, at the end of 'date', in number
// order. Notices of unreadable journal lines go to 'notices'. False, with
// the reason in 'error', when the archive or its journal cannot be read.
bool RecordsOnDate(const QString &archivePath, const QDate &date, QList<RecordOnDate> &records,
                   QStringList &notices, QString &error);

// Whether a record is the unit asked for: its address holds 'address'
// (a..z folded), and the sheet, parcel and sub given equal its own; blank
// parts are not asked. Nothing asked matches nothing.
bool IsUnit(const RecordOnDate &record, const QString &address, const QString &sheet, const QString &parcel,
            const QString &sub);

} // namespace History
