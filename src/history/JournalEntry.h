#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

// One line of an archive's history journal (NAME.vlr.storico), as the
// program holds it: when, where and by whom a record was written, and the
// old and new text of every field that changed. The line's layout is told
// in JournalWriter.h.
namespace History {

enum class Action { NuovaScheda, Modifica, Eliminata, Ripristinata, Importata };

// The word the journal and the windows use: "nuova scheda", "modifica",
// "eliminata", "ripristinata", "importata".
QString ActionWord(Action action);

struct FieldChange {
    QString field;  // the field's name, as in vellora-cli's JSON ("Condomino")
    QString before; // its text before the write (empty for a new record)
    QString after;  // its text after it
};

struct Entry {
    QDate date;          // the workstation's local date and time of the write
    QTime time;
    QString workstation; // the computer's name
    QString user;        // the system's user name
    Action action = Action::Modifica;
    int numero = 0;      // the record's number
    QList<FieldChange> changes;
    int line = 0;        // the journal's line it was read from (1-based); 0 when not read
};

// The marker that opens every line of this layout; a later layout gets
// another, so that a program can tell a line it cannot read from a damaged one.
inline constexpr char LineMarker[] = "v1";

// The journal's escapes, which keep a text on one line and its tabs apart
// from the columns: backslash as \\, tab as \t, line feed as \n, carriage
// return as \r. Every other character stays as it is.
QString Escape(const QString &text);
// False when the text holds a backslash not followed by one of \ t n r.
bool Unescape(QStringView text, QString &out);

// The entry's line, UTF-8, ending with "\n".
QByteArray FormatLine(const Entry &entry);

// Reads one line (without its "\n"). False, with the Italian reason in
// 'why', when it is not a whole line of this layout.
bool ParseLine(QByteArrayView line, Entry &entry, QString &why);

} // namespace History
