/*
 * Keeps a constant table of labels and typing rules, one row per editable field, and answers
 * lookups from it. Label and Rule read a row by index; UserName builds on Label, and UserNameOf
 * reaches it from a field's text name. ApplyTypingRule does the text change for a rule, and
 * AsTyped relies on it for outside text except for three codes, which it packs and uppercases
 * itself.
 */
#include "storage/RecordFields.h"

#include "storage/TextRules.h"

#include <array>

namespace RecordFields {

namespace {
using R = TypingRule;

// An entry carries no field number: its position is the link to TScheda's fields, so index 5 must
// stay the tax code row.
struct Entry {
    const char *label; // UTF-8
    TypingRule rule;
};

// In record order, fields 1..45.
const std::array<Entry, TScheda::EditableCount> kFields{{
    {"Cognome e nome condomino:", R::None},
    {"Indirizzo di residenza:", R::None},
    {"CAP:", R::None},
    {"Città:", R::None},
    {"Prov.", R::TrimUpper},
    {"Codice fiscale:", R::TrimUpper},
    {"Partita IVA:", R::DigitsKeyFilter},
    {"Data di nascita:", R::None},
    {"Luogo di nascita:", R::None},
    {"Prov.", R::TrimUpper},
    {"Tipo documento:", R::None},
    {"Data rilascio:", R::None},
    {"Data scadenza:", R::None},
    {"Numero documento:", R::None},
    {"Indirizzo immobile:", R::None},
    {"Piano:", R::None},
    {"Scala:", R::None},
    {"Interno:", R::None},
    {"Titolo di possesso:", R::None},
    {"% possesso:", R::None},
    {"Comproprietari:", R::None},
    {"Rata condominiale:", R::None},
    {"Quota millesimale:", R::None},
    {"Comune catastale:", R::None},
    {"PEC:", R::Trim},
    {"Tel. casa:", R::None},
    {"Tel cellulare:", R::None},
    {"E-mail:", R::Trim},
    {"Sezione:", R::None},
    {"Foglio:", R::None},
    {"Particella:", R::None},
    {"Sub.", R::None},
    {"Consistenza:", R::None},
    {"Superficie:", R::None},
    {"Zona censuaria:", R::None},
    {"Microzona:", R::None},
    {"Categoria:", R::None},
    {"Classe:", R::None},
    {"IBAN condomino:", R::TrimUpper},
    {"Intestatario C/C:", R::None},
    {"Certificati conformità impianti:", R::None},
    {"Destinazione d'uso:", R::None},
    {"Persone abitanti nell'immobile:", R::None},
    {"Note:", R::None},
    {"Classe energetica:", R::None},
}};
} // namespace

QString Label(int field)
{
    // Q_ASSERT is compiled out of release builds, so callers must keep the index in range
    // themselves.
    Q_ASSERT(field >= 0 && field < TScheda::EditableCount);
    return QString::fromUtf8(kFields[std::size_t(field)].label);
}

TypingRule Rule(int field)
{
    Q_ASSERT(field >= 0 && field < TScheda::EditableCount);
    return kFields[std::size_t(field)].rule;
}

QString ApplyTypingRule(TypingRule rule, const QString &text)
{
    switch (rule) {
    case TypingRule::Trim:
        return TextRules::Trim(text);
    case TypingRule::TrimUpper:
        return TextRules::UpperAZ(TextRules::Trim(text));
    case TypingRule::None:
    // The digit filter works on keystrokes, so finished text passes through unchanged.
    case TypingRule::DigitsKeyFilter:
        break;
    }
    return text;
}

QString UserName(TScheda::Field field)
{
    switch (field) {
    // Both province boxes are labelled "Prov." beside their town.
    case TScheda::Prov:
        return QStringLiteral("Provincia");
    case TScheda::ProvNasc:
        return QStringLiteral("Provincia di nascita");
    case TScheda::File01:
        return QStringLiteral("Allegato 1");
    case TScheda::File02:
        return QStringLiteral("Allegato 2");
    case TScheda::File03:
        return QStringLiteral("Allegato 3");
    case TScheda::Desc01:
        return QStringLiteral("Descrizione allegato 1");
    case TScheda::Desc02:
        return QStringLiteral("Descrizione allegato 2");
    case TScheda::Desc03:
        return QStringLiteral("Descrizione allegato 3");
    case TScheda::Visibile:
        return QStringLiteral("Scheda visibile");
    default:
        break;
    }
    // The seven fields past the 45 editable ones have all returned above, so the index fits
    // Label's table.
    QString label = Label(field);
    // "CAP:" becomes "CAP", while "Sub." has no colon and stays whole.
    if (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    return label;
}

QString UserNameOf(const QString &name)
{
    const int index = TScheda::IndexOf(name);
    return index < 0 ? name : UserName(TScheda::Field(index));
}

QString AsTyped(TScheda::Field field, const QString &text)
{
    // Attachment fields and the marker have no row in the table, so Rule must not be asked about
    // them.
    if (field >= TScheda::EditableCount)
        return text;
    if (field == TScheda::CodFisc || field == TScheda::PartitaIva || field == TScheda::Iban) {
        QString packed;
        packed.reserve(text.size());
        // Drops codes 0 to 32 and the no-break space wherever they stand, not just at the ends:
        // "it60 x054" is returned as "IT60X054".
        for (const QChar c : text)
            if (c.unicode() > 32 && c != QChar::Nbsp)
                packed.append(c);
        return TextRules::UpperAZ(packed);
    }
    return ApplyTypingRule(Rule(field), text);
}

} // namespace RecordFields
