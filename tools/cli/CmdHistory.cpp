// history and owner-at: the past of an archive's records, read from its
// history journal (NAME.vlr.storico, see history/JournalWriter.h).
#include "CliCommand.h"

#include "history/JournalReader.h"
#include "history/OwnerOnDate.h"

namespace {

// Notices of journal lines that could not be read, on stderr: they are
// skipped, and the command goes on.
void ErrNotices(const QStringList &notices)
{
    // The notices are joined first, so Cli::Err is called once however many there are.
    QString text;
    for (const QString &n : notices)
        text += n + QLatin1Char('\n');
    Cli::Err(text);
}

// A journal text on one column: the journal's own escapes keep tabs and line
// ends out, and the other control characters go out as "?".
void AppendText(QString &out, const QString &text) { Cli::AppendPrintable(out, History::Escape(text)); }

// The arguments are all checked before the archive is looked for. ReadJournal then hands over one
// entry at a time, and the lambda filters it and adds its lines to out, so the journal's whole
// text is never held here.
const Cli::Command kHistory{
    QStringLiteral("history"), QStringLiteral("ARCHIVIO [N] [--dal AAAA-MM-GG] [--al AAAA-MM-GG]"),
    QStringLiteral("Stampa le modifiche registrate nello storico (tutte o della scheda N), dalla più vecchia; "
                   "una riga per campo: data e ora, postazione, utente, operazione, numero, campo, prima, dopo."),
    [](const QStringList &args) {
        if (args.isEmpty())
            return Cli::UsageError(kHistory);
        History::Filter filter;
        // Tells whether a record number was already given. With "A.vlr 5 7" the 5 is stored in
        // filter.numero, and the 7 then falls through to the usage error instead of replacing it.
        bool haveNumber = false;
        for (qsizetype i = 1; i < args.size(); ++i) {
            const QString &a = args[i];
            // The two options and the number may come in any order after the archive. An option
            // given twice keeps its later date.
            if (a == QLatin1String("--dal") || a == QLatin1String("--al")) {
                // An option as the last word has no date after it, and reading args[i + 1] would
                // run past the list.
                if (i + 1 == args.size())
                    return Cli::UsageError(kHistory);
                // The increment takes the date out of the loop, which would otherwise try it as a
                // record number. From here args[i] is the date, as the message below needs, while
                // a still refers to the option.
                const QDate day = History::ParseDay(args[++i]);
                if (!day.isValid())
                    return Cli::Fail(QStringLiteral("Data non valida: %1 (si scrive AAAA-MM-GG).").arg(args[i]));
                (a == QLatin1String("--dal") ? filter.from : filter.to) = day;
            } else if (!haveNumber && Cli::ParseRecordNumber(a, filter.numero)) {
                haveNumber = true;
            } else {
                return Cli::UsageError(kHistory);
            }
        }
        if (!Cli::ArchiveMustExist(args[0]))
            return int(Cli::Failure);
        QStringList notices;
        QString error;
        QString out;
        // The lambda runs inside ReadJournal, so lines may already be on stdout when the read
        // turns out to have failed; ok is known only afterwards.
        const bool ok = History::ReadJournal(args[0], [&](const History::Entry &e) {
            if (!History::Matches(e, filter))
                return;
            // An entry that changed two fields gives two lines with the same first five columns;
            // an entry without changes gives none.
            for (const History::FieldChange &c : e.changes) {
                out += History::WhenText(e) + QLatin1Char('\t');
                AppendText(out, e.workstation);
                out += QLatin1Char('\t');
                AppendText(out, e.user);
                // Operation, number and field name are added as they are; only the texts that come
                // from AppendText have their tabs and line ends escaped, which keeps every line at
                // eight columns.
                out += QLatin1Char('\t') + History::ActionWord(e.action) + QLatin1Char('\t')
                       + QString::number(e.numero) + QLatin1Char('\t') + c.field + QLatin1Char('\t');
                AppendText(out, c.before);
                out += QLatin1Char('\t');
                AppendText(out, c.after);
                out += QLatin1Char('\n');
            }
            // A long journal goes out as it is read.
            if (out.size() > 64 * 1024) {
                // Checked after a whole entry, so out can pass the limit by that entry's length,
                // and an entry is never split between two calls.
                Cli::Out(out);
                out.clear();
            }
        }, notices, error);
        // What is left in the buffer goes out before the notices and before ok is tested: after a
        // failed read the lines gathered so far are still printed, and the exit status tells that
        // they are not all.
        Cli::Out(out);
        ErrNotices(notices);
        if (!ok)
            return Cli::Fail(error);
        return int(Cli::Success);
    }};

// Unlike history, this prints nothing until the whole list is rebuilt, because a record's owner on
// that day is known only once the journal has been worked through.
const Cli::Command kOwnerAt{
    QStringLiteral("owner-at"), QStringLiteral("ARCHIVIO AAAA-MM-GG"),
    QStringLiteral("Stampa, per ogni scheda presente a quella data, il numero e il condomino che aveva alla fine "
                   "del giorno, ricostruito dallo storico."),
    [](const QStringList &args) {
        if (args.size() != 2)
            return Cli::UsageError(kOwnerAt);
        const QDate day = History::ParseDay(args[1]);
        if (!day.isValid())
            return Cli::Fail(QStringLiteral("Data non valida: %1 (si scrive AAAA-MM-GG).").arg(args[1]));
        if (!Cli::ArchiveMustExist(args[0]))
            return int(Cli::Failure);
        QList<History::RecordOnDate> records;
        QStringList notices;
        QString error;
        const bool ok = History::RecordsOnDate(args[0], day, records, notices, error);
        // Printed before ok is tested, so the notices also appear ahead of the error of a failed
        // read.
        ErrNotices(notices);
        if (!ok)
            return Cli::Fail(error);
        QString out;
        for (const History::RecordOnDate &r : records) {
            out += QString::number(r.numero) + QLatin1Char('\t');
            Cli::AppendPrintable(out, r.owner);
            out += QLatin1Char('\n');
        }
        Cli::Out(out);
        return int(Cli::Success);
    }};

// Must stay below both commands: objects at namespace scope in one source file are initialized
// from top to bottom. The second Register runs only if the first returned true.
const bool registered = Cli::Register(kHistory) && Cli::Register(kOwnerAt);

} // namespace
