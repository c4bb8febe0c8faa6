/*
 * Fills a file with fixed-size owner records, drawn from word lists by a seeded random generator,
 * and returns the counts and the last line that the benchmarks check their results against. Write
 * keeps one Maker for the whole file, asks it for one record at a time and gathers the raw bytes
 * into blocks before they go to disk. For each record, Record also reports whether it is hidden
 * and whether the benchmark's search should find it, so the totals come from the generation itself
 * and the file is not read back. All the helpers advance the same generator, so the order of the
 * draws decides the content.
 */
#include "ArchiveGenerator.h"

#include "lookup/SummaryLine.h"
#include "storage/TScheda.h"

#include <QFile>
#include <QStringList>
#include <random>
#include <stdexcept>

namespace {

// The literals hold accented letters and the euro sign as UTF-8, so they are decoded as such and
// not as Latin-1.
QString U(const char *utf8) { return QString::fromUtf8(utf8); }

// Empty pieces are kept, which Notes relies on: "|||Pagamento" gives three empty strings before
// the first text.
QStringList Split(const char *utf8) { return U(utf8).split(QLatin1Char('|')); }

// The fields of one entry belong together: Record takes name, province and code from the same
// Town, so they agree within a record.
struct Town {
    QString name, prov, cap, belfiore;
};

// The list is split on the first call and kept until the program ends, so references to its
// elements stay valid. The other lists below work the same way.
const QStringList &Surnames()
{
    static const QStringList list = Split(
        "Rossi|Russo|Ferrari|Esposito|Bianchi|Romano|Colombo|Ricci|Marino|Greco|Bruno|Gallo|Conti|De Luca|"
        "Mancini|Costa|Giordano|Rizzo|Lombardi|Moretti|Barbieri|Fontana|Santoro|Mariani|Rinaldi|Caruso|"
        "Ferrara|Galli|Martini|Leone|Longo|Gentile|Martinelli|Vitale|Lombardo|Serra|Coppola|De Santis|"
        "D'Angelo|Marchetti|Parisi|Villa|Conte|Ferraro|Ferri|Fabbri|Bianco|Marini|Grasso|Valentini|Messina|"
        "Sala|De Angelis|Gatti|Pellegrini|Palumbo|Sanna|Farina|Rizzi|Monti|Cattaneo|Morelli|Amato|Silvestri|"
        "Mazza|Testa|Grassi|Pellegrino|Carbone|Giuliani|Benedetti|Barone|Rossetti|Caputo|Montanari|Guerra|"
        "Palmieri|Bernardi|Martino|Fiore|De Rosa|Ferretti|Bellini|Basile|Riva|Donati|Piras|Vitali|Battaglia|"
        "Sartori|Neri|Costantini|Milani|Pagano|Ruggiero|Sorrentino|D'Amico|Orlando|Negri|Mattioli|Zanetti|"
        "Làconi|Nicolò|Cirò|Zappalà|Forlì|Èrcoli|Òrfei|Zucchi");
    return list;
}

const QStringList &Names()
{
    static const QStringList list = Split(
        "Mario|Giuseppe|Giovanni|Antonio|Luca|Marco|Andrea|Francesco|Alessandro|Paolo|Roberto|Stefano|"
        "Davide|Simone|Lorenzo|Mattia|Gabriele|Tommaso|Niccolò|Nicolò|Noè|Anna|Maria|Giulia|Sofia|Chiara|"
        "Francesca|Elena|Laura|Silvia|Valentina|Martina|Sara|Federica|Ilaria|Alessia|Beatrice|Caterina|"
        "Rosaria|Concetta|Gianluca|Pierpaolo|Maria Grazia|Anna Maria|Gian Marco");
    return list;
}

const QList<Town> &Towns()
{
    // Milano twice: a busy town makes the search filter hit often enough.
    static const QList<Town> list = {
        {U("Milano"), "MI", "20121", "F205"},        {U("Milano"), "MI", "20135", "F205"},
        {U("Roma"), "RM", "00184", "H501"},          {U("Torino"), "TO", "10121", "L219"},
        {U("Napoli"), "NA", "80133", "F839"},        {U("Bologna"), "BO", "40121", "A944"},
        {U("Firenze"), "FI", "50122", "D612"},       {U("Genova"), "GE", "16121", "D969"},
        {U("Venezia"), "VE", "30124", "L736"},       {U("Verona"), "VR", "37121", "L781"},
        {U("Padova"), "PD", "35122", "G224"},        {U("Bari"), "BA", "70121", "A662"},
        {U("Palermo"), "PA", "90133", "G273"},       {U("Catania"), "CT", "95124", "C351"},
        {U("Brescia"), "BS", "25121", "B157"},       {U("Bergamo"), "BG", "24121", "A794"},
        {U("Monza"), "MB", "20900", "F704"},         {U("Forlì"), "FC", "47121", "D704"},
        {U("Cantù"), "CO", "22063", "B639"},         {U("Cefalù"), "PA", "90015", "C421"},
        {U("Perugia"), "PG", "06121", "G478"},       {U("Pescara"), "PE", "65121", "G482"},
        {U("Trieste"), "TS", "34121", "L424"},       {U("Cagliari"), "CA", "09124", "B354"},
        {U("Parma"), "PR", "43121", "G337"},         {U("Modena"), "MO", "41121", "F257"},
        {U("Reggio nell'Emilia"), "RE", "42121", "H223"},
        {U("Sant'Agata di Militello"), "ME", "98076", "I199"},
        {U("Lecce"), "LE", "73100", "E506"},         {U("Como"), "CO", "22100", "C933"},
        {U("Varese"), "VA", "21100", "L682"},        {U("San Donà di Piave"), "VE", "30027", "H823"},
    };
    return list;
}

const QStringList &Streets()
{
    static const QStringList list = Split(
        "Via Roma|Corso Vittorio Emanuele II|Viale dei Mille|Piazza Garibaldi|Via Giuseppe Verdi|"
        "Via Dante Alighieri|Largo Augusto|Via XX Settembre|Via della Libertà|Via Cavour|Corso Buenos Aires|"
        "Via Mazzini|Via Nazionale|Via San Francesco d'Assisi|Via Antonio Gramsci|Viale Monte Grappa|"
        "Via dei Caduti sul Lavoro|Piazza Duomo|Via Niccolò Tommaseo|Strada Provinciale 12|Via Papa Giovanni XXIII|"
        "Via Aldo Moro|Via Trieste|Vicolo Stretto|Via Santa Lucia|Via Pietro Nenni|Corso Italia|Via Carducci");
    return list;
}

const QStringList &Titles()
{
    // Repeated entries act as weights, since Pick gives each position the same chance. Seven of
    // these ten contain "propriet" in some case, "Comproprietà" and "PROPRIETÀ" included, and
    // Milano is 2 of the 32 towns, so about 2/32 x 7/10 = 4.4% of the visible records match the
    // search. Changing either list changes the expected number of results.
    static const QStringList list =
        Split("Proprietà|Proprietà|Proprietà|Nuda proprietà|Usufrutto|Comproprietà|Locazione|PROPRIETÀ|"
              "Diritto di abitazione|Proprietà superficiaria");
    return list;
}

const QStringList &Notes()
{
    // The leading separators make 3 of the 13 entries empty, so a bit under a quarter of the
    // records carry no note.
    static const QStringList list = Split(
        "|||Pagamento tramite bonifico bancario entro il giorno 10 del mese.|"
        "Contattare dopo le 18; citofono guasto, suonare all'interno 2.|"
        "Rata arretrata di € 240,00 relativa al conguaglio riscaldamento.|"
        "Box auto in uso al conduttore. Chiavi cantina consegnate all'amministratore.|"
        "Richiesta copia del regolamento condominiale e delle tabelle millesimali.|"
        "Delega permanente alle assemblee al figlio.|"
        "Lavori di manutenzione straordinaria del tetto: quota già versata.|"
        "Comunicazioni solo via PEC, come da richiesta scritta del 12/03/2021. Attenzione: l'indirizzo "
        "di residenza è cambiato, aggiornare anche il registro dell'anagrafe condominiale e le deleghe.|"
        "Ascensore: esonero parziale per unità al piano terra.|Morosità sanata a giugno.");
    return list;
}

class Maker
{
public:
    explicit Maker(unsigned seed) : m_rng(seed) {}

    // Both ends can be drawn, and lo must not be greater than hi. The distribution is made anew
    // for each call, so m_rng is the only state that carries over.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    // Uses exactly one call of Int whatever the outcome. With 3, the values 1, 2 and 3 out of 1 to
    // 100 count as a hit.
    bool Chance(int percent) { return Int(1, 100) <= percent; }
    // The list must not be empty, or the range would be 0 to -1. The result refers into the list:
    // with a temporary such as Pick(Split(...)) it is valid only until the end of the full
    // expression, so it must be used or copied there.
    template <typename L> const auto &Pick(const L &list) { return list[Int(0, int(list.size()) - 1)]; }

    // Drawn digit by digit so that leading zeros survive: Digits(3) can give "007", which a
    // formatted number would not.
    QString Digits(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + Int(0, 9));
        return s;
    }
    QString Letters(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'A' + Int(0, 25));
        return s;
    }
    // The day stops at 28 so that it exists in every month, February included. Day and month are
    // padded to two digits, as in "07/03/1985".
    QString Date(int fromYear, int toYear)
    {
        return QStringLiteral("%1/%2/%3")
            .arg(Int(1, 28), 2, 10, QLatin1Char('0'))
            .arg(Int(1, 12), 2, 10, QLatin1Char('0'))
            .arg(Int(fromYear, toYear));
    }
    // The bounds apply to the whole part only: Money(20, 900) runs from "20,00" to "900,99".
    QString Money(int lo, int hi) { return QStringLiteral("%1,%2").arg(Int(lo, hi)).arg(Digits(2)); }
    QString Person() { return Pick(Surnames()) + QLatin1Char(' ') + Pick(Names()); }
    QString Mail(const QString &person, const char *domain)
    {
        QString m = person.toLower();
        for (QChar &c : m)
            if (!(c >= u'a' && c <= u'z'))
                c = u'.';
        return m + QString::number(Int(1, 99)) + QLatin1Char('@') + QLatin1String(domain);
    }

    // forceVisible: never hidden (the random stream is used the same way).
    TScheda Record(bool forceVisible, bool *isHidden, bool *matchesSearch)
    {
        // Adding, removing or moving a draw below changes the rest of this record and every record
        // after it for the same seed, and with them the counts. A branch not taken also skips its
        // own draws.
        TScheda s;
        // Three independent draws: residence, property and birthplace. Only the residence counts
        // for the town filter, so a record whose property is in Milano is not a match for that
        // reason alone.
        const Town &home = Pick(Towns());
        const Town &building = Pick(Towns());
        const Town &birth = Pick(Towns());
        const QString surname = Pick(Surnames());
        const QString name = Pick(Names());

        // Owners as administrators type them: capitals, mixed case, firms, heirs.
        QString owner;
        // Out of 20: 9 in capitals, 8 in mixed case, and one each for a firm, heirs and lower
        // case. The value is kept because style 18, the firm, also gets a PartitaIva below.
        const int style = Int(1, 20);
        if (style <= 9)
            owner = (surname + QLatin1Char(' ') + name).toUpper();
        else if (style <= 17)
            owner = surname + QLatin1Char(' ') + name;
        else if (style == 18)
            owner = QStringLiteral("Immobiliare ") + Pick(Surnames()) + QStringLiteral(" S.r.l.");
        else if (style == 19)
            owner = QStringLiteral("Eredi ") + surname;
        else
            owner = surname.toLower() + QLatin1Char(' ') + name.toLower();

        const QString title = Pick(Titles());
        // Chance stands first because && would skip its draw if forceVisible were tested before
        // it, and the rest of the stream would shift.
        const bool hidden = Chance(3) && !forceVisible;

        s.Set(TScheda::Condomino, owner);
        s.Set(TScheda::Indirizzo, Pick(Streets()) + QLatin1Char(' ') + QString::number(Int(1, 240)) +
                                      (Chance(15) ? QStringLiteral("/B") : QString()));
        s.Set(TScheda::Cap, home.cap);
        s.Set(TScheda::Citta, home.name);
        s.Set(TScheda::Prov, home.prov);
        // Sixteen characters in the letter and digit pattern of an Italian tax code. They are
        // drawn freely and do not follow from the name, the birth date or the birthplace in the
        // same record.
        s.Set(TScheda::CodFisc, Letters(6) + Digits(2) + Letters(1) + Digits(2) + Letters(1) + Digits(3) + Letters(1));
        if (style == 18)
            s.Set(TScheda::PartitaIva, Digits(11));
        s.Set(TScheda::DataNasc, Date(1930, 2000));
        s.Set(TScheda::LuogoNasc, birth.name);
        s.Set(TScheda::ProvNasc, birth.prov);
        s.Set(TScheda::TipoDoc, Pick(Split("Carta d'identità|Passaporto|Patente di guida|Carta d'identità elettronica")));
        // The two year ranges do not overlap, so the expiry date is later than the issue date in
        // every record.
        s.Set(TScheda::DataRil, Date(2015, 2023));
        s.Set(TScheda::DataSca, Date(2025, 2034));
        s.Set(TScheda::NumDoc, QStringLiteral("CA") + Digits(5) + Letters(2));
        s.Set(TScheda::ViaImmobile, Pick(Streets()) + QLatin1Char(' ') + QString::number(Int(1, 120)) +
                                        QStringLiteral(", ") + building.name);
        s.Set(TScheda::Piano, Chance(15) ? QStringLiteral("Terra") : QString::number(Int(1, 9)));
        s.Set(TScheda::Scala, QString(QChar(u'A' + Int(0, 3))));
        s.Set(TScheda::Interno, QString::number(Int(1, 40)));
        s.Set(TScheda::Titolo, title);
        s.Set(TScheda::Perc, Pick(Split("100%|100%|100%|50%|33,33%|25%|66,67%")));
        // The second test runs only inside the first: about 21% of the records get one co-owner
        // and 9% get two.
        if (Chance(30))
            s.Set(TScheda::Comproprietari, Person() + (Chance(30) ? QStringLiteral(", ") + Person() : QString()));
        s.Set(TScheda::Rata, Chance(90) ? Money(20, 900) : QString());
        s.Set(TScheda::Quota, Chance(92) ? QStringLiteral("%1,%2").arg(Int(1, 120)).arg(Digits(3)) : QString());
        // Uses the same town as ViaImmobile above, so the property's address and its cadastral
        // entry agree.
        s.Set(TScheda::Catasto, building.name + QStringLiteral(" (") + building.belfiore + QLatin1Char(')'));
        if (Chance(40))
            s.Set(TScheda::Pec, Mail(owner, "pec.it"));
        if (Chance(50))
            s.Set(TScheda::TelCasa, QStringLiteral("0") + Digits(1) + QLatin1Char(' ') + Digits(7));
        if (Chance(85))
            s.Set(TScheda::TelCel, QStringLiteral("3") + Digits(2) + QLatin1Char(' ') + Digits(7));
        if (Chance(70))
            s.Set(TScheda::Email, Mail(owner, Chance(50) ? "gmail.com" : "libero.it"));
        if (Chance(20))
            s.Set(TScheda::Sezione, QString(QChar(u'A' + Int(0, 5))));
        s.Set(TScheda::Foglio, QString::number(Int(1, 600)));
        s.Set(TScheda::Particella, QString::number(Int(1, 2500)));
        s.Set(TScheda::Sub, QString::number(Int(1, 150)));
        s.Set(TScheda::Consistenza, QStringLiteral("%1,5 vani").arg(Int(1, 9)));
        s.Set(TScheda::Superficie, QStringLiteral("%1 mq").arg(Int(18, 260)));
        s.Set(TScheda::Zona, QString::number(Int(1, 3)));
        s.Set(TScheda::Microzona, QString::number(Int(1, 12)));
        s.Set(TScheda::Categoria, Pick(Split("A/2|A/2|A/3|A/3|A/4|C/6|C/2|A/10|C/1")));
        s.Set(TScheda::Classe, QString::number(Int(1, 8)));
        // 2 + 2 + 1 + 10 + 12 = 27 characters, the length of an Italian IBAN. The check digits are
        // random too, so they are not computed from the rest.
        if (Chance(60))
            s.Set(TScheda::Iban, QStringLiteral("IT") + Digits(2) + Letters(1) + Digits(10) + Digits(12));
        s.Set(TScheda::Intestatario, owner);
        if (Chance(50))
            s.Set(TScheda::Certificati, QStringLiteral("Impianto elettrico %1; caldaia revisionata il %2")
                                            .arg(Int(1995, 2022))
                                            .arg(Date(2018, 2024)));
        s.Set(TScheda::Destinazione, Pick(Split("Abitazione|Abitazione|Abitazione|Box auto|Cantina|Ufficio|Negozio")));
        s.Set(TScheda::Persone, Chance(70) ? QString::number(Int(1, 6)) : QString());
        s.Set(TScheda::Note, Pick(Notes()));
        s.Set(TScheda::Energetica, QStringLiteral("Classe ") + Pick(Split("A4|A1|B|C|D|E|F|G")));
        if (Chance(10)) {
            // Only the path text is stored; no such attachment is created on disk.
            s.Set(TScheda::File01, QStringLiteral("C:\\Condomini\\Allegati\\Rogito_") + Digits(5) + QStringLiteral(".pdf"));
            s.Set(TScheda::Desc01, QStringLiteral("Atto di compravendita"));
        }
        // The marker in the record and the flags handed back come from the same value, so the
        // counts in Write agree with what the file says. A hidden record is never reported as a
        // match.
        s.Set(TScheda::Visibile, hidden ? QStringLiteral("NO") : QStringLiteral("OK"));

        *isHidden = hidden;
        *matchesSearch = !hidden && home.name.contains(ArchiveGenerator::SearchTown, Qt::CaseInsensitive) &&
                         title.contains(ArchiveGenerator::SearchTitle, Qt::CaseInsensitive);
        return s;
    }

private:
    std::mt19937 m_rng;
};

} // namespace

namespace ArchiveGenerator {

// Throws std::runtime_error when the file cannot be opened, written or flushed; what was already
// written then stays on disk. With zero records an existing file is still emptied, and lastLine
// stays empty.
GeneratedArchive Write(const QString &path, int records, unsigned seed)
{
    GeneratedArchive out;
    out.path = path;
    out.records = records;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    // One generator runs through all the records, and forceVisible does not alter the draws. With
    // the same seed, an archive of 1,000 records therefore equals the first 1,000 of a longer one,
    // except that record 1,000 may be hidden in the longer one.
    Maker maker(seed);
    QByteArray chunk;
    chunk.reserve(512 * TScheda::Size);
    // Counts from 1 so that i is the record number the loader benchmarks look for, and i ==
    // records marks the last one.
    for (int i = 1; i <= records; ++i) {
        bool hidden = false, matches = false;
        // The loader benchmarks choose the last line of the file: it must be
        // listed.
        const TScheda s = maker.Record(i == records, &hidden, &matches);
        if (i == records)
            out.lastLine = SummaryLine(s);
        if (!hidden)
            ++out.visible;
        if (matches)
            ++out.searchMatches;
        // Exactly Size bytes per record, with nothing between them: record i starts at (i - 1) *
        // Size, and the readers in the benchmarks expect a file of records * Size bytes.
        chunk.append(s.Data(), TScheda::Size);
        // The second condition writes the incomplete last block: 1,000 records go out as 512 and
        // then 488.
        if (chunk.size() >= 512 * TScheda::Size || i == records) {
            // A short write counts as a failure, since the archive would end in the middle of its
            // records.
            if (file.write(chunk) != chunk.size())
                throw std::runtime_error("cannot write " + path.toStdString());
            chunk.clear();
        }
    }
    // QFile may still hold bytes in its own buffer after write succeeds. Flushing here lets a late
    // error be thrown, where the closing in the destructor would pass over it.
    if (!file.flush())
        throw std::runtime_error("cannot write " + path.toStdString());
    return out;
}

} // namespace ArchiveGenerator
