#pragma once
#include "history/JournalEntry.h"
#include "storage/RecordJournal.h"

// The history journal of an archive: NAME.vlr.storico beside NAME.vlr.
//
// The archive's own format keeps only the present of each record (and other
// workstations read it as it is), so the past is kept beside it, in a file
// a person can read with any text editor. Each record written (a new record,
// a change, a record deleted or brought back, an import) adds one line when
// it is on the medium; lines are only ever appended.
//
// Layout: UTF-8 text, one line a change, each ending with a line feed;
// columns separated by one tab:
//
//   v1  AAAA-MM-GG hh:mm:ss  postazione  utente  operazione  numero  [campo  prima  dopo]...
//
//   v1          the layout's marker; a later layout uses another
//   date, time  the workstation's local clock when the record was written
//   postazione  the computer's name
//   utente      the user's name on that computer
//   operazione  "nuova scheda", "modifica", "eliminata", "ripristinata" or
//               "importata"
//   numero      the record's number in the archive
//   then, for each field whose text changed (a new record: each field that
//   is not empty), three columns: the field's name as vellora-cli's JSON
//   gives it, its text before the write and its text after it. Texts are
//   those the archive holds (Windows-1252 read back); a backslash is written
//   as \\, a tab as \t, a line feed as \n and a carriage return as \r, so
//   that every change stays on its line.
//
// A write that changes no text (Salva with nothing changed) adds no line.
// The lines of one write (all the records of an import) are appended with
// one write, under the archive's append lock, after the records are on the
// medium, and forced to the medium in turn; two workstations' lines follow
// the order of their writes. A journal that cannot be written (a full disk,
// no rights) never undoes the record's save: the writer is given a notice
// for the user, and a line that could be written only in part is cut off
// again, so the journal holds whole lines only.
//
// An archive without a journal simply has no past yet. A line that cannot be
// read (damaged by hand, written by a later layout) is skipped with a notice
// by the reader (JournalReader.h).
namespace History {

// NAME.vlr.storico for NAME.vlr.
QString JournalPathFor(const QString &archivePath);

// The computer's name and the system's user name, as the journal records them.
QString Workstation();
QString UserName();

// The entry for one record write, or none (action Modifica, no changes)
// when no text changed. 'before' is null for a new record.
Entry MakeEntry(RecordJournal::Origin origin, int numero, const TScheda *before, const TScheda &after);

// Appends the lines to the journal as told above. Empty when done, else the
// Italian notice for the user.
QString AppendLines(const QString &archivePath, const QByteArray &lines) noexcept;

// Makes every archive write of this program keep its journal
// (TArchivio::SetJournal). Called once at start by each program.
void InstallJournal();

} // namespace History
