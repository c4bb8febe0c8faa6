/*
 * Describes the record editor's boxes and sections in two constant tables and answers questions
 * about a field by its row number. At reads the table; Limit goes through it to the capacity in
 * TScheda, while Caption and Rule pass the same number straight to RecordFields, so the rows must
 * keep the order used there. VatKey and SoloCifre do not use the tables; they judge keys and text
 * by their digits.
 */
#include "editor/CampiEditor.h"

#include <array>

namespace CampiEditor {

namespace {
using F = TScheda::Field;

// Positions are those of the container panel (994 x 692); every box has its
// caption just above it. Rows follow the record's field order.
const std::array<Campo, Count> kCampi{{
    // owner
    {F::Condomino, "txtCondomino", 86, 124, 260},
    {F::Indirizzo, "txtIndirizzo", 356, 124, 302},
    {F::Cap, "txtCap", 36, 172, 80},
    {F::Citta, "txtCitta", 126, 172, 220},
    {F::Prov, "txtProv", 356, 172, 46},
    {F::CodFisc, "txtCodFisc", 412, 172, 218},
    {F::PartitaIva, "txtPartitaIva", 36, 220, 200},
    {F::DataNasc, "txtDataNasc", 274, 220, 128},
    {F::LuogoNasc, "txtLuogoNasc", 412, 220, 190},
    {F::ProvNasc, "txtProvNasc", 612, 220, 46},
    // identity document
    {F::TipoDoc, "txtTipoDoc", 736, 124, 222},
    {F::DataRil, "txtDataRil", 688, 172, 130},
    {F::DataSca, "txtDataSca", 828, 172, 130},
    {F::NumDoc, "txtNumDoc", 688, 220, 270},
    // property unit
    {F::ViaImmobile, "txtViaImmobile", 88, 286, 336},
    {F::Piano, "txtPiano", 434, 286, 68},
    {F::Scala, "txtScala", 512, 286, 68},
    {F::Interno, "txtInterno", 590, 286, 68},
    {F::Titolo, "txtTitolo", 36, 334, 182},
    {F::Perc, "txtPerc", 228, 334, 110},
    {F::Comproprietari, "txtComproprietari", 348, 334, 310},
    {F::Rata, "txtRata", 88, 382, 160},
    {F::Quota, "txtQuota", 258, 382, 190},
    {F::Catasto, "txtCatasto", 458, 382, 200},
    // contacts
    {F::Pec, "txtPec", 738, 286, 220},
    {F::TelCasa, "txtTelCasa", 688, 334, 130},
    {F::TelCel, "txtTelCel", 828, 334, 130},
    {F::Email, "txtEmail", 688, 382, 242},
    // cadastre and bank
    {F::Sezione, "txtSezione", 96, 448, 80},
    {F::Foglio, "txtFoglio", 186, 448, 80},
    {F::Particella, "txtParticella", 276, 448, 80},
    {F::Sub, "txtSub", 366, 448, 82},
    {F::Consistenza, "txtConsistenza", 458, 448, 94},
    {F::Superficie, "txtSuperficie", 562, 448, 96},
    {F::Zona, "txtZona", 36, 496, 230},
    {F::Microzona, "txtMicrozona", 276, 496, 172},
    {F::Categoria, "txtCategoria", 458, 496, 94},
    {F::Classe, "txtClasse", 562, 496, 96},
    {F::Iban, "txtIban", 36, 544, 280},
    {F::Intestatario, "txtIntestatario", 354, 544, 304},
    {F::Certificati, "txtCertificati", 98, 592, 560},
    // other
    {F::Destinazione, "txtDestinazione", 688, 448, 270},
    {F::Persone, "txtPersone", 688, 496, 270},
    {F::Note, "txtNote", 688, 544, 270},
    {F::Energetica, "txtEnergetica", 688, 592, 220},
}};

// The sections leave 6 pixels between them: the first ends at 24 + 646 = 670 and its right
// neighbour starts at 676; it ends at 96 + 156 = 252 and the one below starts at 258. Fewer rows
// than SezioniCount would still compile and leave blank entries at the end.
const std::array<Sezione, SezioniCount> kSezioni{{
    {"bkgSezione01", QRect(24, 96, 646, 156)},
    {"bkgSezione02", QRect(676, 96, 294, 156)},
    {"bkgSezione03", QRect(24, 258, 646, 156)},
    {"bkgSezione04", QRect(676, 258, 294, 156)},
    {"bkgSezione05", QRect(24, 420, 646, 208)},
    {"bkgSezione06", QRect(676, 420, 294, 208)},
}};
} // namespace

// The caller must keep field within 0 and Count - 1: Q_ASSERT checks it only in builds with
// assertions on, and the array access does not check at all.
const Campo &At(int field)
{
    Q_ASSERT(field >= 0 && field < Count);
    return kCampi[std::size_t(field)];
}

QString Caption(int field) { return RecordFields::Label(field); }

TypingRule Rule(int field) { return RecordFields::Rule(field); }

QString CaptionOfName(const QString &name) { return RecordFields::UserNameOf(name); }

int Limit(int field) { return TScheda::Info(At(field).field).capacity; }

// The last row, Count - 1, leads back to row 0, so moving on never runs off the table.
int Next(int field) { return (field + 1) % Count; }

// The key code is judged first, because Backspace and Tab also carry a control character as text
// and would fail the digit test below. Length plays no part here: a twelfth digit passes as well.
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
    // Comparing with 0 and 9 lets through ASCII digits only, where QChar::isDigit would also take
    // those of other scripts. Home brings no text and is discarded.
    if (typed.size() == 1 && typed.at(0) >= u'0' && typed.at(0) <= u'9')
        return KeyVerdict::Pass;
    return KeyVerdict::Discard;
}

// Empty text does not count as digits; "0123" gives true, "12 3" false because of the blank.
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
