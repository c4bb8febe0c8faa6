/*
 * Tests the check digit of an Italian VAT number and finds the office name for a three-digit code.
 * The two jobs are independent: a number can pass the digit test while its 8th to 10th digits
 * match no row of the table. The table is constant data, shared by the lookup and by the two
 * accessors through which a caller can walk its rows in order.
 */
#include "checks/CheckPartitaIva.h"

namespace {

// Provincial VAT offices by the code in digits 8 to 10 of the number. A town
// with several offices carries its number; three rows name the seat of a
// second office with its town and number in brackets; 120 and 121 repeat the
// names of 101 and 102.
constexpr UfficioIvaRow kUffici[] = {
    {"001", "Torino"},          {"002", "Vercelli"},         {"003", "Novara"},
    {"004", "Cuneo"},           {"005", "Asti"},             {"006", "Alessandria"},
    {"007", "Aosta"},           {"008", "Imperia"},          {"009", "Savona"},
    {"010", "Genova 1"},        {"011", "La Spezia"},        {"012", "Varese"},
    {"013", "Como"},            {"014", "Sondrio"},          {"015", "Milano 1"},
    {"016", "Bergamo"},         {"017", "Brescia 1"},        {"018", "Pavia"},
    {"019", "Cremona"},         {"020", "Mantova"},          {"021", "Bolzano"},
    {"022", "Trento"},          {"023", "Verona"},           {"024", "Vicenza"},
    {"025", "Belluno"},         {"026", "Treviso"},          {"027", "Venezia"},
    {"028", "Padova"},          {"029", "Rovigo"},           {"030", "Udine"},
    {"031", "Gorizia"},         {"032", "Trieste"},          {"033", "Piacenza"},
    {"034", "Parma"},           {"035", "Reggio Emilia"},    {"036", "Modena"},
    {"037", "Bologna 1"},       {"038", "Ferrara"},          {"039", "Ravenna"},
    {"040", "Forl\xC3\xAC"},    {"041", "Pesaro"},           {"042", "Ancona"},
    {"043", "Macerata"},        {"044", "Ascoli Piceno"},    {"045", "Massa Carrara"},
    {"046", "Lucca"},           {"047", "Pistoia"},          {"048", "Firenze 1"},
    {"049", "Livorno"},         {"050", "Pisa"},             {"051", "Arezzo"},
    {"052", "Siena"},           {"053", "Grosseto"},         {"054", "Perugia"},
    {"055", "Terni"},           {"056", "Viterbo"},          {"057", "Rieti"},
    {"058", "Roma 1"},          {"059", "Latina"},           {"060", "Frosinone"},
    {"061", "Caserta"},         {"062", "Benevento"},        {"063", "Napoli 1"},
    {"064", "Avellino"},        {"065", "Salerno"},          {"066", "Aquila"},
    {"067", "Teramo"},          {"068", "Pescara"},          {"069", "Chieti"},
    {"070", "Campobasso"},      {"071", "Foggia"},           {"072", "Bari"},
    {"073", "Taranto"},         {"074", "Brindisi"},         {"075", "Lecce"},
    {"076", "Potenza"},         {"077", "Matera"},           {"078", "Cosenza"},
    {"079", "Catanzaro"},       {"080", "Reggio Calabria"},  {"081", "Trapani"},
    {"082", "Palermo"},         {"083", "Messina"},          {"084", "Agrigento"},
    {"085", "Caltanissetta"},   {"086", "Enna"},             {"087", "Catania"},
    {"088", "Ragusa"},          {"089", "Siracusa"},         {"090", "Sassari"},
    {"091", "Nuoro"},           {"092", "Cagliari"},         {"093", "Pordenone"},
    {"094", "Isernia"},         {"095", "Oristano"},         {"096", "Monza (Milano 2)"},
    {"097", "Prato (Firenze 2)"}, {"098", "Brescia 2"},      {"099", "Chiavari (Genova 2)"},
    {"100", "Roma 2"},          {"101", "Bologna 2"},        {"102", "Napoli 2"},
    {"120", "Bologna 2"},       {"121", "Napoli 2"},
};

constexpr int kUfficiCount = int(sizeof(kUffici) / sizeof(kUffici[0]));
// Codes 001 to 102 give 102 rows, 120 and 121 two more. Adding or removing a row stops the build
// until this number is changed as well.
static_assert(kUfficiCount == 104, "the issuing-office table has 104 rows");

} // namespace

bool CheckPartitaIva(const QString &text)
{
    if (text.size() != 11)
        return false;
    int digit[11];
    for (int i = 0; i < 11; ++i) {
        const char16_t c = text.at(i).unicode();
        // QChar::isDigit() would also accept the digits of other scripts, whose codes less '0' are
        // not values from 0 to 9.
        if (c < u'0' || c > u'9')
            return false;
        digit[i] = c - u'0';
    }
    int sum = 0;
    for (int i = 0; i < 10; ++i) { // i is 0-based: odd i is an even position
        if (i % 2 == 0) {
            sum += digit[i];
        } else {
            // Taking 9 from a two-digit double equals adding its digits: 8 doubled is 16 and
            // counts 7, as 1 + 6 does.
            const int doubled = digit[i] * 2;
            sum += doubled > 9 ? doubled - 9 : doubled;
        }
    }
    // For 12345678903 the first ten digits give 1+4+3+8+5+3+7+7+9+0 = 47; the remainder 7 asks for
    // the check digit 3, which is the last one. Remainder 0 is a case apart because 10 - 0 is not
    // a digit.
    const int remainder = sum % 10;
    const int check = remainder == 0 ? 0 : 10 - remainder;
    return digit[10] == check;
}

QString UfficioIva(const QString &officeCode)
{
    // Codes are compared as whole text: "015" finds Milano 1, "15" finds nothing. Names are
    // decoded as UTF-8 because of the accented letter in the row of code 040.
    for (const UfficioIvaRow &row : kUffici)
        if (officeCode == QLatin1String(row.code))
            return QString::fromUtf8(row.name);
    return QString();
}

int UfficiIvaCount() { return kUfficiCount; }
// The index is not checked and must be from 0 to UfficiIvaCount() - 1. The reference points into
// the constant table, so it stays valid while the program runs.
const UfficioIvaRow &UfficiIvaRow(int index) { return kUffici[index]; }
