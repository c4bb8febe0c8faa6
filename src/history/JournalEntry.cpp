/*
 * Turns one history entry into a tab-separated line of text and back. FormatLine writes six fixed
 * columns, then three for each change, and passes free text through Escape, so a raw tab or line
 * feed in the output is always structure, given plain field names. ParseLine splits on those tabs
 * first and calls Unescape on the pieces afterwards; the other order would let a tab inside a text
 * shift the columns. Both directions take the action words from one table.
 */
#include "history/JournalEntry.h"

#include "storage/TScheda.h"

#include <QStringDecoder>

#include <algorithm>
#include <limits>

namespace History {

namespace {
constexpr char kDateFormat[] = "yyyy-MM-dd";
constexpr char kTimeFormat[] = "HH:mm:ss";
constexpr int kFixedColumns = 6; // marker, date and time, workstation, user, action, number

struct ActionName {
    Action action;
    const char *word;
};
// These words are stored in the journal, so changing one makes lines already written fail in
// ParseLine as an unknown operation.
constexpr ActionName kActions[] = {
    {Action::NuovaScheda, "nuova scheda"}, {Action::Modifica, "modifica"},
    {Action::Eliminata, "eliminata"},      {Action::Ripristinata, "ripristinata"},
    {Action::Importata, "importata"},
};
} // namespace

QString ActionWord(Action action)
{
    for (const ActionName &a : kActions)
        if (a.action == action)
            return QString::fromLatin1(a.word);
    return QString();
}

// The backslash is doubled in the same pass as the rest, so a typed backslash followed by t is
// written as two backslashes and t, and does not come back as a tab.
QString Escape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

bool Unescape(QStringView text, QString &out)
{
    out.clear();
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // A lone backslash at the end has nothing to escape; the step also keeps text[i] below
        // within range. On failure out holds the part decoded so far.
        if (++i == text.size())
            return false;
        switch (text[i].unicode()) {
        case '\\': out += QLatin1Char('\\'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        default: return false;
        }
    }
    return true;
}

// The entry needs at least one change and a number from 1 up, or ParseLine will refuse the line.
QByteArray FormatLine(const Entry &entry)
{
    QString line = QLatin1String(LineMarker);
    const auto column = [&line](const QString &text) {
        line += QLatin1Char('\t');
        line += text;
    };
    column(entry.date.toString(QLatin1String(kDateFormat)) + QLatin1Char(' ')
           + entry.time.toString(QLatin1String(kTimeFormat)));
    column(Escape(entry.workstation));
    column(Escape(entry.user));
    column(ActionWord(entry.action));
    column(QString::number(entry.numero));
    for (const FieldChange &c : entry.changes) {
        // The field name goes out unescaped, so it must hold no tab or line end.
        column(c.field);
        column(Escape(c.before));
        column(Escape(c.after));
    }
    line += QLatin1Char('\n');
    return line.toUtf8();
}

bool ParseLine(QByteArrayView bytes, Entry &entry, QString &why)
{
    entry = Entry();
    // Escape writes a carriage return as two characters, so a raw one here cannot belong to the
    // last text.
    if (bytes.endsWith('\r')) // a journal passed through an editor that ends lines with CR LF
        bytes.chop(1);
    // Stateless makes a character cut short at the end of the line count as an error instead of
    // waiting for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        why = QStringLiteral("non è testo UTF-8");
        return false;
    }
    const QList<QStringView> cols = QStringView(text).split(QLatin1Char('\t'));
    if (cols.first() != QLatin1String(LineMarker)) {
        why = cols.first().startsWith(QLatin1Char('v')) && cols.size() >= kFixedColumns
                  ? QStringLiteral("scritta in un formato più recente (%1)").arg(cols.first().left(20))
                  : QStringLiteral("non è una riga dello storico");
        return false;
    }
    // One change gives 9 columns, two give 12; with 11, (11 - 6) % 3 is 2 and the line is refused.
    if (cols.size() < kFixedColumns + 3 || (cols.size() - kFixedColumns) % 3 != 0) {
        why = QStringLiteral("colonne mancanti");
        return false;
    }
    const QStringView when = cols[1];
    entry.date = QDate::fromString(when.left(10).toString(), QLatin1String(kDateFormat));
    entry.time = QTime::fromString(when.mid(11).toString(), QLatin1String(kTimeFormat));
    // The length, 10 + 1 + 8 = 19, is tested first, so that when[10] is not read from a shorter
    // text.
    if (when.size() != 19 || when[10] != QLatin1Char(' ') || !entry.date.isValid() || !entry.time.isValid()) {
        why = QStringLiteral("data e ora non valide");
        return false;
    }
    if (!Unescape(cols[2], entry.workstation) || !Unescape(cols[3], entry.user)) {
        why = QStringLiteral("sequenza con \\ non valida");
        return false;
    }
    bool known = false;
    for (const ActionName &a : kActions) {
        if (cols[4] == QLatin1String(a.word)) {
            entry.action = a.action;
            known = true;
        }
    }
    if (!known) {
        why = QStringLiteral("operazione sconosciuta");
        return false;
    }
    bool ok = false;
    const qlonglong numero = cols[5].toLongLong(&ok);
    // toLongLong alone would also take a sign, as in "+5"; this leaves plain ASCII digits. An
    // empty column passes here but fails on ok.
    const bool digits = std::all_of(cols[5].begin(), cols[5].end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
    if (!ok || !digits || numero < 1 || numero > std::numeric_limits<int>::max()) {
        why = QStringLiteral("numero della scheda non valido");
        return false;
    }
    entry.numero = int(numero);
    for (qsizetype i = kFixedColumns; i < cols.size(); i += 3) {
        FieldChange change;
        change.field = cols[i].toString();
        if (TScheda::IndexOf(change.field) < 0) {
            why = QStringLiteral("campo sconosciuto");
            return false;
        }
        if (!Unescape(cols[i + 1], change.before) || !Unescape(cols[i + 2], change.after)) {
            why = QStringLiteral("sequenza con \\ non valida");
            return false;
        }
        entry.changes.append(change);
    }
    return true;
}

} // namespace History
