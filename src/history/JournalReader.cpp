/*
 * Reads an archive's history journal line by line and selects and words its entries for display.
 * ReadJournal hands each entry it can parse to a callback as it goes, so the whole file need not
 * be in memory; ReadEntries uses it with Matches to collect a filtered list. A damaged line costs
 * a notice and the reading goes on, while a failure to open or read the file ends it with false
 * and an error.
 */
#include "history/JournalReader.h"

#include "history/JournalWriter.h"
#include "storage/TextRules.h"

#include <QFile>
#include <QRegularExpression>

namespace History {

namespace {
// A line longer than this is no line of the journal (52 fields of at most
// 250 characters, each escaped, twice) and is not read whole into memory.
constexpr qint64 kMaxLine = 256 * 1024;
} // namespace

bool ReadJournal(const QString &archivePath, const std::function<void(const Entry &)> &each,
                 QStringList &notices, QString &error)
{
    const QString path = JournalPathFor(archivePath);
    QFile file(path);
    // An archive without a journal simply has no history: success, with no entries and no notice.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Impossibile leggere lo storico %1: %2").arg(path, file.errorString());
        return false;
    }
    int number = 0;
    while (!file.atEnd()) {
        QByteArray line = file.readLine(kMaxLine);
        if (line.isEmpty() && file.error() != QFileDevice::NoError) {
            error = QStringLiteral("Impossibile leggere lo storico %1: %2").arg(path, file.errorString());
            return false;
        }
        ++number;
        // A last line without its line feed is skipped even if it would parse, because its final
        // text may have been cut short.
        if (!line.endsWith('\n')) {
            if (line.size() >= kMaxLine - 1) {
                // The rest of an overlong line is passed over up to its end.
                while (!file.atEnd() && !file.readLine(kMaxLine).endsWith('\n')) {
                }
                notices << QStringLiteral("Riga %1 dello storico illeggibile (troppo lunga): saltata.").arg(number);
            } else {
                notices << QStringLiteral("Riga %1 dello storico incompleta (senza fine riga): saltata.").arg(number);
            }
            continue;
        }
        line.chop(1);
        if (line.isEmpty() || line == "\r")
            continue; // an empty line holds nothing
        Entry entry;
        QString why;
        if (!ParseLine(line, entry, why)) {
            notices << QStringLiteral("Riga %1 dello storico illeggibile (%2): saltata.").arg(number).arg(why);
            continue;
        }
        // Set after parsing, since ParseLine resets the entry. Empty and skipped lines are counted
        // too, so the number matches the line's place in the file.
        entry.line = number;
        each(entry);
    }
    return true;
}

// The conditions must hold together; a number of 0 or less, an invalid date or a blank text sets
// no condition. Both end days are included, so from and to on the same day select that day.
bool Matches(const Entry &entry, const Filter &filter)
{
    if (filter.numero > 0 && entry.numero != filter.numero)
        return false;
    if (filter.from.isValid() && entry.date < filter.from)
        return false;
    if (filter.to.isValid() && entry.date > filter.to)
        return false;
    const QString text = TextRules::Trim(filter.text);
    if (text.isEmpty())
        return true;
    const auto has = [&text](const QString &s) { return TextRules::ContainsFolded(s, text); };
    if (has(entry.workstation) || has(entry.user) || has(ActionWord(entry.action)))
        return true;
    for (const FieldChange &c : entry.changes)
        if (has(c.field) || has(c.before) || has(c.after))
            return true;
    return false;
}

// The list is emptied first, but notices are added to those already there. On false, entries keeps
// what was read before the failure.
bool ReadEntries(const QString &archivePath, const Filter &filter, QList<Entry> &entries, QStringList &notices,
                 QString &error)
{
    entries.clear();
    return ReadJournal(archivePath, [&](const Entry &e) {
        if (Matches(e, filter))
            entries.append(e);
    }, notices, error);
}

QString WhenText(const Entry &entry)
{
    return entry.date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
           + entry.time.toString(QStringLiteral("HH:mm:ss"));
}

// Gives, for example: 2024-03-05 09:07:00  scheda 12  modifica  Condomino: "A" -> "B"  (PC1,
// anna). Without withNumber the "scheda 12" part is left out.
QString DescribeChange(const Entry &entry, const FieldChange &change, bool withNumber)
{
    QString line = WhenText(entry) + QStringLiteral("  ");
    if (withNumber)
        line += QStringLiteral("scheda %1  ").arg(entry.numero);
    line += ActionWord(entry.action) + QStringLiteral("  ") + change.field + QStringLiteral(": \"")
            + change.before + QStringLiteral("\" -> \"") + change.after + QStringLiteral("\"  (")
            + entry.workstation + QStringLiteral(", ") + entry.user + QLatin1Char(')');
    return line;
}

// Returns an invalid date for a wrong shape, such as 2024-3-5, or an impossible day, such as
// 2024-02-30. Matches takes an invalid date as no limit, so callers need to check the result
// before filtering with it.
QDate ParseDay(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    if (!shape.match(text).hasMatch())
        return QDate();
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

} // namespace History
