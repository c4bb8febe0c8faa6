#include "history/OwnerOnDate.h"

#include "history/JournalReader.h"
#include "storage/TArchivio.h"
#include "storage/TextRules.h"

#include <QHash>
#include <array>
#include <cstring>
#include <map>

namespace History {

namespace {

// The fields rebuilt; the marker tells whether the record was deleted.
constexpr std::array<TScheda::Field, 6> kTracked{TScheda::Condomino, TScheda::ViaImmobile, TScheda::Foglio,
                                                 TScheda::Particella, TScheda::Sub, TScheda::Visibile};

struct Rebuilt {
    std::array<QString, kTracked.size()> text;
    std::array<bool, kTracked.size()> known{}; // text set by the journal
    std::array<bool, kTracked.size()> byDate{}; // ... by a change made on the date or before
    bool createdByDate = false;
    bool createdAfter = false;
    bool inArchive = false;
};

int TrackedIndex(const QString &field)
{
    for (std::size_t i = 0; i < kTracked.size(); ++i)
        if (field == QLatin1String(TScheda::Info(kTracked[i]).name))
            return int(i);
    return -1;
}

bool IsCreation(Action action) { return action == Action::NuovaScheda || action == Action::Importata; }

} // namespace

bool RecordsOnDate(const QString &archivePath, const QDate &date, QList<RecordOnDate> &records,
                   QStringList &notices, QString &error)
{
    records.clear();
    std::map<int, Rebuilt> state;
    const bool read = ReadJournal(archivePath, [&](const Entry &e) {
        Rebuilt &r = state[e.numero];
        const bool byDate = e.date <= date;
        if (IsCreation(e.action)) {
            if (byDate) {
                // Created again under the same number (the archive was cut back
                // and written anew): what came before is no longer this record.
                r = Rebuilt();
                r.createdByDate = true;
            } else if (!r.createdByDate) {
                r.createdAfter = true;
            }
        }
        for (const FieldChange &c : e.changes) {
            const int i = TrackedIndex(c.field);
            if (i < 0)
                continue;
            const auto k = std::size_t(i);
            if (byDate) {
                r.text[k] = c.after;
                r.known[k] = r.byDate[k] = true;
            } else if (!r.known[k]) {
                r.text[k] = c.before;
                r.known[k] = true;
            }
        }
    }, notices, error);
    if (!read)
        return false;

    // Whatever the journal does not tell is as the archive holds it now.
    try {
        TArchivio archivio;
        archivio.Apri(archivePath, TArchivio::Modo::Lettura);
        int numero = 0;
        while (const char *bytes = archivio.LeggiBytes(numero)) {
            Rebuilt &r = state[numero];
            r.inArchive = true;
            TScheda scheda;
            std::memcpy(scheda.Data(), bytes, TScheda::Size);
            for (std::size_t k = 0; k < kTracked.size(); ++k)
                if (!r.known[k])
                    r.text[k] = scheda.Get(kTracked[k]);
        }
        archivio.Chiudi();
    } catch (const ArchiveError &e) {
        error = e.message();
        return false;
    }

    for (const auto &[numero, r] : state) {
        // A record the journal names but the archive lacks is no longer
        // there to be asked about; one created after the date did not exist
        // yet.
        if (!r.inArchive)
            continue;
        if (r.createdAfter && !r.createdByDate)
            continue;
        if (TextRules::Trim(r.text[5]) == QLatin1String("NO"))
            continue;
        records.append({numero, r.text[0], r.text[1], r.text[2], r.text[3], r.text[4]});
    }
    return true;
}

bool IsUnit(const RecordOnDate &record, const QString &address, const QString &sheet, const QString &parcel,
            const QString &sub)
{
    const QString a = TextRules::Trim(address);
    const QString f = TextRules::Trim(sheet);
    const QString p = TextRules::Trim(parcel);
    const QString s = TextRules::Trim(sub);
    if (a.isEmpty() && f.isEmpty() && p.isEmpty() && s.isEmpty())
        return false;
    if (!a.isEmpty() && !TextRules::ContainsFolded(record.address, a))
        return false;
    const auto same = [](const QString &asked, const QString &held) {
        return asked.isEmpty() || TextRules::UpperAZ(asked) == TextRules::UpperAZ(held);
    };
    return same(f, record.sheet) && same(p, record.parcel) && same(s, record.sub);
}

} // namespace History
