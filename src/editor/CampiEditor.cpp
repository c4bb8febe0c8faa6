#include "editor/CampiEditor.h"

#include "storage/TextRules.h"

#include <array>

namespace CampiEditor {

namespace {
using F = TScheda::Field;
using R = TypingRule;

// Positions are those of the container panel (994 x 692); every box has its
// caption just above it. Rows follow the record's field order.
const std::array<Campo, Count> kCampi{{
    // owner
    {F::Condomino, "txtCondomino", "Cognome e nome condomino:", 86, 124, 260, R::None},
    {F::Indirizzo, "txtIndirizzo", "Indirizzo di residenza:", 356, 124, 302, R::None},
    {F::Cap, "txtCap", "CAP:", 36, 172, 80, R::None},
    {F::Citta, "txtCitta", "Città:", 126, 172, 220, R::None},
    {F::Prov, "txtProv", "Prov.", 356, 172, 46, R::TrimUpper},
    {F::CodFisc, "txtCodFisc", "Codice fiscale:", 412, 172, 218, R::TrimUpper},
    {F::PartitaIva, "txtPartitaIva", "Partita IVA:", 36, 220, 200, R::DigitsKeyFilter},
    {F::DataNasc, "txtDataNasc", "Data di nascita:", 274, 220, 128, R::None},
    {F::LuogoNasc, "txtLuogoNasc", "Luogo di nascita:", 412, 220, 190, R::None},
    {F::ProvNasc, "txtProvNasc", "Prov.", 612, 220, 46, R::TrimUpper},
    // identity document
    {F::TipoDoc, "txtTipoDoc", "Tipo documento:", 736, 124, 222, R::None},
    {F::DataRil, "txtDataRil", "Data rilascio:", 688, 172, 130, R::None},
    {F::DataSca, "txtDataSca", "Data scadenza:", 828, 172, 130, R::None},
    {F::NumDoc, "txtNumDoc", "Numero documento:", 688, 220, 270, R::None},
    // property unit
    {F::ViaImmobile, "txtViaImmobile", "Indirizzo immobile:", 88, 286, 336, R::None},
    {F::Piano, "txtPiano", "Piano:", 434, 286, 68, R::None},
    {F::Scala, "txtScala", "Scala:", 512, 286, 68, R::None},
    {F::Interno, "txtInterno", "Interno:", 590, 286, 68, R::None},
    {F::Titolo, "txtTitolo", "Titolo di possesso:", 36, 334, 182, R::None},
    {F::Perc, "txtPerc", "% possesso:", 228, 334, 110, R::None},
    {F::Comproprietari, "txtComproprietari", "Comproprietari:", 348, 334, 310, R::None},
    {F::Rata, "txtRata", "Rata condominiale:", 88, 382, 160, R::None},
    {F::Quota, "txtQuota", "Quota millesimale:", 258, 382, 190, R::None},
    {F::Catasto, "txtCatasto", "Comune catastale:", 458, 382, 200, R::None},
    // contacts
    {F::Pec, "txtPec", "PEC:", 738, 286, 220, R::Trim},
    {F::TelCasa, "txtTelCasa", "Tel. casa:", 688, 334, 130, R::None},
    {F::TelCel, "txtTelCel", "Tel cellulare:", 828, 334, 130, R::None},
    {F::Email, "txtEmail", "E-mail:", 688, 382, 242, R::Trim},
    // cadastre and bank
    {F::Sezione, "txtSezione", "Sezione:", 96, 448, 80, R::None},
    {F::Foglio, "txtFoglio", "Foglio:", 186, 448, 80, R::None},
    {F::Particella, "txtParticella", "Particella:", 276, 448, 80, R::None},
    {F::Sub, "txtSub", "Sub.", 366, 448, 82, R::None},
    {F::Consistenza, "txtConsistenza", "Consistenza:", 458, 448, 94, R::None},
    {F::Superficie, "txtSuperficie", "Superficie:", 562, 448, 96, R::None},
    {F::Zona, "txtZona", "Zona censuaria:", 36, 496, 230, R::None},
    {F::Microzona, "txtMicrozona", "Microzona:", 276, 496, 172, R::None},
    {F::Categoria, "txtCategoria", "Categoria:", 458, 496, 94, R::None},
    {F::Classe, "txtClasse", "Classe:", 562, 496, 96, R::None},
    {F::Iban, "txtIban", "IBAN condomino:", 36, 544, 280, R::TrimUpper},
    {F::Intestatario, "txtIntestatario", "Intestatario C/C:", 354, 544, 304, R::None},
    {F::Certificati, "txtCertificati", "Certificati conformità impianti:", 98, 592, 560, R::None},
    // other
    {F::Destinazione, "txtDestinazione", "Destinazione d'uso:", 688, 448, 270, R::None},
    {F::Persone, "txtPersone", "Persone abitanti nell'immobile:", 688, 496, 270, R::None},
    {F::Note, "txtNote", "Note:", 688, 544, 270, R::None},
    {F::Energetica, "txtEnergetica", "Classe energetica:", 688, 592, 220, R::None},
}};

const std::array<Sezione, SezioniCount> kSezioni{{
    {"bkgSezione01", QRect(24, 96, 646, 156)},
    {"bkgSezione02", QRect(676, 96, 294, 156)},
    {"bkgSezione03", QRect(24, 258, 646, 156)},
    {"bkgSezione04", QRect(676, 258, 294, 156)},
    {"bkgSezione05", QRect(24, 420, 646, 208)},
    {"bkgSezione06", QRect(676, 420, 294, 208)},
}};
} // namespace

const Campo &At(int field)
{
    Q_ASSERT(field >= 0 && field < Count);
    return kCampi[std::size_t(field)];
}

QString Caption(int field) { return QString::fromUtf8(At(field).caption); }

QString CaptionOfName(const QString &name)
{
    for (int i = 0; i < Count; ++i) {
        if (name == QLatin1String(TScheda::Info(i).name)) {
            QString caption = Caption(i);
            if (caption.endsWith(QLatin1Char(':')))
                caption.chop(1);
            return caption;
        }
    }
    static const struct {
        TScheda::Field field;
        const char *caption;
    } kOthers[] = {{TScheda::File01, "Allegato 1"},          {TScheda::File02, "Allegato 2"},
                   {TScheda::File03, "Allegato 3"},          {TScheda::Desc01, "Descrizione allegato 1"},
                   {TScheda::Desc02, "Descrizione allegato 2"}, {TScheda::Desc03, "Descrizione allegato 3"},
                   {TScheda::Visibile, "Scheda visibile"}};
    for (const auto &other : kOthers)
        if (name == QLatin1String(TScheda::Info(other.field).name))
            return QString::fromUtf8(other.caption);
    return name;
}

int Limit(int field) { return TScheda::Info(At(field).field).capacity; }

int Next(int field) { return (field + 1) % Count; }

QString ApplyTypingRule(TypingRule rule, const QString &text)
{
    switch (rule) {
    case TypingRule::Trim:
        return TextRules::Trim(text);
    case TypingRule::TrimUpper:
        return TextRules::UpperAZ(TextRules::Trim(text));
    case TypingRule::None:
    case TypingRule::DigitsKeyFilter:
        break;
    }
    return text;
}

KeyVerdict VatKey(int key, const QString &typed)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyVerdict::MoveNext;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return KeyVerdict::Pass;
    // Tab and Shift+Tab move the focus on and back from this box as from
    // every other: someone typing a whole record with Tab must not be held
    // here while the next fields' digits pile into the VAT number.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return KeyVerdict::Pass;
    default:
        break;
    }
    if (typed.size() == 1 && typed.at(0) >= u'0' && typed.at(0) <= u'9')
        return KeyVerdict::Pass;
    return KeyVerdict::Discard;
}

bool SoloCifre(const QString &t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

const Sezione &SezioneAt(int i)
{
    Q_ASSERT(i >= 0 && i < SezioniCount);
    return kSezioni[std::size_t(i)];
}

} // namespace CampiEditor
