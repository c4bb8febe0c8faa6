#include "lookup/RecordLoader.h"

#include "lookup/SummaryLine.h"
#include "storage/Cp1252.h"
#include "storage/TArchivio.h"
#include "storage/TextRules.h"

#include <array>
#include <cstring>

namespace {

// Whether the record's summary line, trimmed, can equal the wanted text,
// judged on the owner alone: a non-empty owner (the taking rule leaves it
// without blanks at either end) opens the line with its 30-character column,
// and "  C.F. " follows, so the trimmed line starts with that column too.
// Only an empty owner (a line opening with blanks) says nothing here.
bool OwnerMayMatch(const TScheda &scheda, const QString &wanted)
{
    const QString owner = scheda.Get(TScheda::Condomino);
    if (owner.isEmpty())
        return true;
    constexpr int kWidth = 30;
    const QStringView column = QStringView(owner).left(kWidth);
    if (!QStringView(wanted).startsWith(column))
        return false;
    // The rest of the column is blanks.
    for (qsizetype i = column.size(); i < kWidth; ++i)
        if (i >= wanted.size() || wanted.at(i) != QLatin1Char(' '))
            return false;
    return true;
}

bool GivesLine(const TScheda &scheda, const QString &wanted)
{
    return OwnerMayMatch(scheda, wanted) && TextRules::Trim(SummaryLine(scheda)) == wanted;
}

// OwnerMayMatch on a record's bytes, for the scan of the whole archive: no
// record is decoded whose owner cannot open the wanted line. The owner's
// column is compared byte for byte with the bytes that decode to the wanted
// line's first 30 characters.
class OwnerColumn
{
public:
    explicit OwnerColumn(const QString &wanted)
    {
        std::array<char16_t, 256> decoded{};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            decoded[std::size_t(b)] = Cp1252::Decode(&byte, 1).at(0).unicode();
        }
        m_size = int(qMin<qsizetype>(kWidth, wanted.size()));
        for (int i = 0; i < m_size; ++i) {
            m_bytes[std::size_t(i)] = -1; // no byte decodes to this character
            for (int b = 0; b < 256; ++b)
                if (decoded[std::size_t(b)] == wanted.at(i).unicode()) {
                    m_bytes[std::size_t(i)] = b;
                    break;
                }
        }
        // An owner of n characters leaves n..29 of its column blank: the
        // wanted line must have blanks there.
        m_blanksFrom = kWidth;
        if (wanted.size() >= kWidth)
            while (m_blanksFrom > 0 && wanted.at(m_blanksFrom - 1) == QLatin1Char(' '))
                --m_blanksFrom;
    }

    bool mayMatch(const char *record) const
    {
        const QByteArrayView owner = TScheda::Bytes(record, TScheda::Condomino);
        if (owner.isEmpty())
            return true;
        const int n = int(qMin<qsizetype>(kWidth, owner.size()));
        if (n > m_size || n < m_blanksFrom)
            return false;
        for (int i = 0; i < n; ++i)
            if (m_bytes[std::size_t(i)] != static_cast<unsigned char>(owner[i]))
                return false;
        return true;
    }

private:
    static constexpr int kWidth = 30;
    std::array<int, kWidth> m_bytes{};
    int m_size = 0;
    int m_blanksFrom = kWidth;
};

} // namespace

int FindChosenRecord(const QString &path, const QString &chosenLine, int lineRecord, TScheda &scheda)
{
    const QString wanted = TextRules::Trim(chosenLine);
    TArchivio archivio;
    archivio.Apri(path, TArchivio::Modo::Lettura);
    TScheda letta;
    int numero = 0;

    if (lineRecord >= 1 && lineRecord <= archivio.Conteggio()) {
        archivio.Posiziona(lineRecord);
        if (archivio.Leggi(letta, numero) && GivesLine(letta, wanted)) {
            archivio.Chiudi();
            scheda = letta;
            return numero;
        }
        archivio.Posiziona(1);
    }

    // The last record that gives the line wins.
    const OwnerColumn column(wanted);
    int trovato = 0;
    while (const char *record = archivio.LeggiBytes(numero)) {
        if (!column.mayMatch(record))
            continue;
        std::memcpy(letta.Data(), record, TScheda::Size);
        if (GivesLine(letta, wanted)) {
            scheda = letta;
            trovato = numero;
        }
    }
    archivio.Chiudi();
    return trovato;
}

ChosenRecord ReadChosenRecord(const QString &path, const QString &chosenLine, int lineRecord, TScheda &scheda)
{
    {
        TArchivio archivio;
        archivio.Apri(path, TArchivio::Modo::Lettura);
        if (lineRecord >= 1 && lineRecord <= archivio.Conteggio()) {
            archivio.Posiziona(lineRecord);
            TScheda letta;
            int numero = 0;
            if (archivio.Leggi(letta, numero)) {
                archivio.Chiudi();
                scheda = letta;
                return {numero, !GivesLine(letta, TextRules::Trim(chosenLine)), letta.IsHidden()};
            }
        }
    }
    return {FindChosenRecord(path, chosenLine, lineRecord, scheda), false};
}
