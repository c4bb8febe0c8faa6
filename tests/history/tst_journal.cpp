// The history journal: its lines read back as written, every writer through
// TArchivio leaving one line with the old and new texts, damaged lines
// skipped with a notice, and the owners of a past day rebuilt from it.
#include "common/TestSupport.h"
#include "history/JournalReader.h"
#include "history/JournalWriter.h"
#include "history/OwnerOnDate.h"
#include "storage/HiddenRecords.h"
#include "storage/TArchivio.h"

#include <QtTest>

namespace {

// Gathers every entry of an archive's journal for a test to compare. A failed read is only printed
// as a warning, so it reaches the caller as an unexpected number of entries and not as a failure
// at this point.
QList<History::Entry> ReadAllEntries(const QString &archive, QStringList *notices = nullptr)
{
    QList<History::Entry> entries;
    QStringList seen;
    QString error;
    if (!History::ReadEntries(archive, {}, entries, seen, error))
        qWarning("%s", qPrintable(error));
    // The caller's list is replaced, not extended: when lineAfterACutOffLineStaysWhole reads twice
    // into the same list, the second count covers the second read alone.
    if (notices)
        *notices = seen;
    return entries;
}

// Opening with Append creates the file when it does not exist, so this can also start a journal.
// The bytes go out unchanged, without text mode, which keeps '\n' a single byte on Windows too.
// The file is closed on return, before the caller reads it. A failed check here leaves only this
// helper, and the calling test runs on.
void AppendText(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::Append));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A journal line written by hand, as another workstation would have left it.
QByteArray Line(const char *when, const char *action, int numero, const QStringList &changes)
{
    // Six fixed columns parted by five tabs, then the changes as a flat list of field, before,
    // after. Nothing is escaped here, so a caller can pass a faulty sequence on purpose, but must
    // not pass a bare tab or line end by accident.
    QByteArray line = QByteArray("v1\t") + when + "\tPC-UFFICIO\tanna\t" + action + '\t' + QByteArray::number(numero);
    for (const QString &c : changes)
        line += '\t' + c.toUtf8();
    // The line comes back complete with its end. Callers that need it open, to add bytes or their
    // own end, take it off with chopped(1).
    return line + '\n';
}

using Changes = QList<QStringList>; // field, before, after

// Turns the changes into plain string lists, which QCOMPARE can compare and the data tables can
// spell out. The order is kept, so a comparison also fails when the right changes come in another
// order.
Changes ChangesOf(const History::Entry &e)
{
    Changes out;
    for (const History::FieldChange &c : e.changes)
        out.append({c.field, c.before, c.after});
    return out;
}

} // namespace

// Qt Test finds the tests through the private slots and runs each "_data" slot before the test of
// the same name, which is then called once for every row. The tests that touch an archive make
// their own TestEnvironment in each call, so no row depends on what another one wrote.
class TestJournal : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void lineReadsBackAsWritten_data();
    void lineReadsBackAsWritten();
    void eachWriteLeavesOneLine_data();
    void eachWriteLeavesOneLine();
    void failedWriteLeavesNoLine();
    void damagedLineIsSkippedWithNotice_data();
    void damagedLineIsSkippedWithNotice();
    void lineAfterACutOffLineStaysWhole();
    void archiveWithoutJournalHasNoPast();
    void ownersOnDate_data();
    void ownersOnDate();
    void unitIsFoundByAddressOrCadastre_data();
    void unitIsFoundByAddressOrCadastre();
};

// The journal is set on the TArchivio class and not on one object, so it has to be in place before
// the first test writes and is taken away after the last one.
void TestJournal::initTestCase() { History::InstallJournal(); }
void TestJournal::cleanupTestCase() { TArchivio::SetJournal(nullptr); }

void TestJournal::lineReadsBackAsWritten_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("plain") << "Rossi Mario" << "Bianchi Anna";
    QTest::newRow("empty before") << "" << "Via Roma 1";
    QTest::newRow("tab and line ends") << "a\tb" << "riga 1\nriga 2\r\n";
    // In the file the second text is a backslash followed by the letter t, and it must not come
    // back as a tab. The first one ends in a backslash, which lands right before the tab that
    // closes its column.
    QTest::newRow("backslashes") << "C:\\dati\\" << "\\t is not a tab";
    QTest::newRow("euro and accents") << QString::fromUtf8("€ 1.000,00 già") << QString::fromUtf8("perché");
}

void TestJournal::lineReadsBackAsWritten()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    History::Entry e;
    e.date = QDate(2026, 3, 14);
    e.time = QTime(9, 5, 7);
    // A real tab in the workstation and a backslash in the user: the fixed columns need the same
    // escaping as the changed texts, or the columns after them would shift.
    e.workstation = QStringLiteral("PC\tSEGRETERIA");
    e.user = QStringLiteral("mario\\rossi");
    e.action = History::Action::Modifica;
    e.numero = 1234;
    // The second change swaps the two texts, so each is tried in both places. In the row "empty
    // before" this puts the empty text in the last column, where the line ends right after a tab
    // and the column must still be counted.
    e.changes = {{QStringLiteral("Note"), before, after}, {QStringLiteral("Condomino"), after, before}};
    const QByteArray line = History::FormatLine(e);
    // One line: the texts' tabs and line ends never reach it as such.
    QCOMPARE(line.count('\n'), 1);
    QVERIFY(line.endsWith('\n'));
    QVERIFY(!line.contains('\r'));
    // Five tabs between the six fixed columns and three more for each of the two changes, 11 in
    // all. A tab from "a\tb" written as it is would raise the count.
    QCOMPARE(line.count('\t'), 5 + 3 * 2);
    QVERIFY(line.startsWith("v1\t2026-03-14 09:05:07\t"));

    History::Entry back;
    QString why;
    // ParseLine is given the line without its end, hence chopped(1). If it refuses the line, its
    // reason becomes the failure message.
    QVERIFY2(History::ParseLine(line.chopped(1), back, why), qPrintable(why));
    QCOMPARE(back.date, e.date);
    QCOMPARE(back.time, e.time);
    QCOMPARE(back.workstation, e.workstation);
    QCOMPARE(back.user, e.user);
    QCOMPARE(back.action, e.action);
    QCOMPARE(back.numero, e.numero);
    QCOMPARE(ChangesOf(back), ChangesOf(e));
}

// Each way a record reaches the archive, through TArchivio as every window
// and command writes it: one line, with the operation and exactly the
// fields that changed.
void TestJournal::eachWriteLeavesOneLine_data()
{
    // The operation picks the branch in eachWriteLeavesOneLine; the action is the word expected
    // from ActionWord for the line it leaves.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("numero");
    QTest::addColumn<Changes>("changes");
    // The archive starts with four records, so the added one is number 5. A new record has nothing
    // before, so its before texts are all empty, and Visibile is expected among the changes
    // although the test does not set it.
    QTest::newRow("new record") << "aggiungi" << "nuova scheda" << 5
                                << Changes{{"Condomino", "", "Neri Carla"}, {"Note", "", "nuova"},
                                           {"Visibile", "", "OK"}};
    QTest::newRow("change of two fields") << "scrivi" << "modifica" << 2
                                          << Changes{{"Condomino", "Verdi Luca", "Gialli Sara"},
                                                     {"Note", "", "venduto il 3 marzo"}};
    // Deleting keeps the record and its number: the one change is Visibile going from OK to NO.
    // Bringing back is the same change the other way round.
    QTest::newRow("deleted") << "elimina" << "eliminata" << 1 << Changes{{"Visibile", "OK", "NO"}};
    QTest::newRow("brought back") << "ripristina" << "ripristinata" << 4 << Changes{{"Visibile", "NO", "OK"}};
    QTest::newRow("imported") << "importa" << "importata" << 5
                              << Changes{{"Condomino", "", "Neri Carla"}, {"Note", "", "nuova"},
                                         {"Visibile", "", "OK"}};
}

void TestJournal::eachWriteLeavesOneLine()
{
    QFETCH(QString, operation);
    QFETCH(QString, action);
    QFETCH(int, numero);
    QFETCH(Changes, changes);
    TestEnvironment env;
    const QString path = env.path("Aurora.vlr");
    // Records 3 and 4 are hidden but keep their numbers. That is why the restore below asks for 4
    // and the next added record is expected as 5, not 3.
    WriteArchive(path, {MakeScheda({{"Condomino", "Rossi Mario"}}), MakeScheda({{"Condomino", "Verdi Luca"}}),
                        MakeScheda({{"Condomino", "Nascosto"}, {"Visibile", "NO"}}),
                        MakeScheda({{"Condomino", "Tolto"}, {"Visibile", "NO"}})});

    const TScheda fresh = MakeScheda({{"Condomino", "Neri Carla"}, {"Note", "nuova"}});
    // A text no branch should leave behind: if the chosen operation did not set the notice, the
    // comparison with an empty one would fail.
    QString notice = QStringLiteral("-");
    if (operation == QLatin1String("ripristina")) {
        // Restore is given the path and not an open archive, so this branch makes no TArchivio of
        // its own.
        notice = HiddenRecords::Restore(path, 4);
    } else {
        TArchivio a;
        a.Apri(path);
        if (operation == QLatin1String("aggiungi")) {
            QCOMPARE(a.Aggiungi(fresh), 5);
        } else if (operation == QLatin1String("importa")) {
            // Set before the records are added, since the origin is what tells "importata" from
            // "nuova scheda" for an otherwise equal addition.
            a.SetOrigin(RecordJournal::Origin::Imported);
            // The number returned for a group is that of its first record: 5 here, with the second
            // record becoming 6.
            QCOMPARE(a.AggiungiTutte({fresh, MakeScheda({{"Condomino", "Blu Ada"}})}), 5);
        } else if (operation == QLatin1String("scrivi")) {
            TScheda s = MakeScheda({{"Condomino", "Gialli Sara"}, {"Note", "venduto il 3 marzo"}});
            a.Scrivi(2, s);
        } else {
            // Only "elimina" gets here. The test just sets the field to NO, yet expects the action
            // "eliminata" and not "modifica", so the operation must follow from the change itself.
            a.Modifica(1, [](TScheda &s) { s.Set(TScheda::Visibile, QStringLiteral("NO")); });
        }
        // Asked of the same object after its write. A journal line that could not be written would
        // show here, while the record itself may well have been saved.
        notice = a.AvvisoStorico();
    }
    QCOMPARE(notice, QString());

    const QList<History::Entry> entries = ReadAllEntries(path);
    // The import adds two records in one call and still owes one line for each.
    const int expected = operation == QLatin1String("importa") ? 2 : 1;
    QCOMPARE(entries.size(), expected);
    const History::Entry &e = entries.first();
    QCOMPARE(History::ActionWord(e.action), action);
    QCOMPARE(e.numero, numero);
    QCOMPARE(ChangesOf(e), changes);
    QCOMPARE(e.workstation, History::Workstation());
    QCOMPARE(e.user, History::UserName());
    // The two comparisons above would also hold if both sides were empty, so the names are checked
    // to be there at all.
    QVERIFY(!e.user.isEmpty() && !e.workstation.isEmpty());
    // Written now, on this workstation's clock.
    QVERIFY(qAbs(QDateTime(e.date, e.time).secsTo(QDateTime::currentDateTime())) < 24 * 3600);
    if (expected == 2) {
        QCOMPARE(entries[1].numero, 6);
        QCOMPARE(History::ActionWord(entries[1].action), QStringLiteral("importata"));
    }
}

// A write that does not happen leaves no line: a number beyond the archive,
// a change refused by its caller. A save that changes no text leaves none
// either.
void TestJournal::failedWriteLeavesNoLine()
{
    TestEnvironment env;
    const QString path = env.path("Aurora.vlr");
    WriteArchive(path, {MakeScheda({{"Condomino", "Rossi Mario"}})});
    TArchivio a;
    a.Apri(path);
    // The archive holds one record, so number 2 is beyond its end.
    QVERIFY_THROWS_EXCEPTION(ArchiveError, a.Scrivi(2, MakeScheda({{"Condomino", "X"}})));
    // The text is changed first and the exception comes after, so the refusal arrives when there
    // is already a difference that could have been journalled.
    QVERIFY_THROWS_EXCEPTION(ArchiveError, a.Modifica(1, [](TScheda &s) {
        s.Set(TScheda::Condomino, QStringLiteral("Mai scritto"));
        throw ArchiveError(QStringLiteral("rifiutata"));
    }));
    a.Scrivi(1, MakeScheda({{"Condomino", "Rossi Mario"}}));
    // One check covers all three attempts: nothing before it creates the journal, so a line from
    // any of them would have left the file behind.
    QVERIFY(!QFileInfo::exists(History::JournalPathFor(path)));
}

void TestJournal::damagedLineIsSkippedWithNotice_data()
{
    QTest::addColumn<QByteArray>("damaged");
    QTest::addColumn<QString>("why");
    QTest::newRow("not a journal line") << QByteArray("appunto scritto a mano") << "non è una riga dello storico";
    // The line is sound apart from its first column. A layout this reader does not know must be
    // reported as newer, not mistaken for a text that is no journal line.
    QTest::newRow("later layout") << Line("2026-01-02 10:00:00", "modifica", 1, {"Note", "", "x"}).replace("v1", "v2").chopped(1)
                                  << "formato più recente";
    // After the six fixed columns come only a field and an empty before text. A change needs three
    // columns, so two left over make the line unusable.
    QTest::newRow("columns missing") << QByteArray("v1\t2026-01-02 10:00:00\tPC\tanna\tmodifica\t1\tNote\t")
                                     << "colonne mancanti";
    // The digits have the right form, but February has no day 30: the date must exist in the
    // calendar as well.
    QTest::newRow("date") << Line("2026-02-30 10:00:00", "modifica", 1, {"Note", "", "x"}).chopped(1)
                          << "data e ora non valide";
    // In the file the text is a, backslash, q, b, and a backslash followed by q is no known
    // sequence.
    QTest::newRow("escape") << Line("2026-01-02 10:00:00", "modifica", 1, {"Note", "a\\qb", "x"}).chopped(1)
                            << "sequenza con \\ non valida";
    QTest::newRow("operation") << Line("2026-01-02 10:00:00", "venduta", 1, {"Note", "", "x"}).chopped(1)
                               << "operazione sconosciuta";
    // Records are numbered from 1, so zero is refused even though it is a number.
    QTest::newRow("record number") << Line("2026-01-02 10:00:00", "modifica", 0, {"Note", "", "x"}).chopped(1)
                                   << "numero della scheda non valido";
    QTest::newRow("field") << Line("2026-01-02 10:00:00", "modifica", 1, {"Prezzo", "", "x"}).chopped(1)
                           << "campo sconosciuto";
    // The line is whole up to the last text, where two bytes that do not form a UTF-8 character
    // are added.
    QTest::newRow("not UTF-8") << Line("2026-01-02 10:00:00", "modifica", 1, {"Note", "", "x"}).chopped(1) + "\xE0\x80"
                               << "non è testo UTF-8";
}

void TestJournal::damagedLineIsSkippedWithNotice()
{
    QFETCH(QByteArray, damaged);
    QFETCH(QString, why);
    TestEnvironment env;
    const QString path = env.path("Aurora.vlr");
    WriteArchive(path, {MakeScheda({{"Condomino", "Rossi Mario"}})});
    // The damaged line sits between two good ones, which shows that reading goes on after it and
    // that it does not spoil the line before.
    AppendText(History::JournalPathFor(path), Line("2026-01-02 10:00:00", "modifica", 1, {"Note", "", "prima"})
                                                   + damaged + '\n'
                                                   + Line("2026-01-03 10:00:00", "modifica", 1, {"Note", "prima", "dopo"}));
    QStringList notices;
    const QList<History::Entry> entries = ReadAllEntries(path, &notices);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].line, 1);
    QCOMPARE(entries[1].line, 3);
    QCOMPARE(entries[1].changes.first().after, QStringLiteral("dopo"));
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices[0].startsWith(QStringLiteral("Riga 2 dello storico illeggibile (")), qPrintable(notices[0]));
    QVERIFY2(notices[0].contains(why), qPrintable(notices[0]));
}

// A journal whose last line lost its end (cut by hand, copied in part): that
// line is skipped with a notice, and the next write's line starts on a line
// of its own instead of running on after it.
void TestJournal::lineAfterACutOffLineStaysWhole()
{
    TestEnvironment env;
    const QString path = env.path("Aurora.vlr");
    WriteArchive(path, {MakeScheda({{"Condomino", "Rossi Mario"}})});
    // The journal ends in the middle of a time with no line end. A writer that simply appended
    // would join its own line to this piece, and both would be lost.
    AppendText(History::JournalPathFor(path),
               Line("2026-01-02 10:00:00", "modifica", 1, {"Note", "", "x"}) + "v1\t2026-01-03 10:0");
    TArchivio a;
    a.Apri(path);
    a.Scrivi(1, MakeScheda({{"Condomino", "Bianchi Anna"}}));
    // Mending the broken end is not reported to whoever saves. The notice about the cut line comes
    // from the reader.
    QCOMPARE(a.AvvisoStorico(), QString());
    QStringList notices;
    const QList<History::Entry> entries = ReadAllEntries(path, &notices);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(ChangesOf(entries[1]), (Changes{{"Condomino", "Rossi Mario", "Bianchi Anna"}}));
    QCOMPARE(notices.size(), 1);
    QVERIFY(notices[0].startsWith(QStringLiteral("Riga 2 dello storico")));

    // The same cut line as the journal's very last one: incomplete, skipped.
    AppendText(History::JournalPathFor(path), "v1\t2026-01-04");
    ReadAllEntries(path, &notices);
    QCOMPARE(notices.size(), 2);
    QVERIFY2(notices[1].contains(QStringLiteral("incompleta")), qPrintable(notices[1]));
}

void TestJournal::archiveWithoutJournalHasNoPast()
{
    TestEnvironment env;
    const QString path = env.path("Aurora.vlr");
    WriteArchive(path, {MakeScheda({{"Condomino", "Rossi Mario"}}), MakeScheda({{"Condomino", "Tolto"}, {"Visibile", "NO"}})});
    QStringList notices;
    QString error;
    QList<History::Entry> entries;
    // A missing journal counts as a successful read with no entries. An archive from before the
    // journal is not an error.
    QVERIFY(History::ReadEntries(path, {}, entries, notices, error));
    QVERIFY(entries.isEmpty());
    QList<History::RecordOnDate> records;
    QVERIFY(History::RecordsOnDate(path, QDate(2001, 1, 1), records, notices, error));
    // With no lines to take back, the present archive stands for any day, however early, and its
    // hidden record is left out.
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].owner, QStringLiteral("Rossi Mario"));
    QVERIFY(notices.isEmpty());
    QVERIFY(!QFileInfo::exists(History::JournalPathFor(path))); // reading makes no journal
}

// An archive of four units and the journal of a year:
//  1  sold by Rossi to Bianchi on 10 March, back to Rossi on 20 August
//     (a sale undone), address changed on 5 May;
//  2  imported on 1 May (Verdi);
//  3  deleted on 1 April (Neri), older than the journal;
//  4  Gialli, never changed since the journal began.
// A damaged line in the middle changes nothing.
void TestJournal::ownersOnDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("owners"); // "N owner"
    // Taking back every line after the day brings record 1 to its first owner and record 3 back to
    // sight, while record 2, not yet imported, disappears.
    QTest::newRow("before the journal") << QDate(2024, 12, 31)
                                        << QStringList{"1 Rossi Mario", "3 Neri Carla", "4 Gialli Sara"};
    // The sale is written at 11:00 and already counts: a day means its state at midnight, not at
    // its start. The deletion and the import below follow the same rule.
    QTest::newRow("day of the sale: its end") << QDate(2025, 3, 10)
                                              << QStringList{"1 Bianchi Anna", "3 Neri Carla", "4 Gialli Sara"};
    QTest::newRow("deleted that day") << QDate(2025, 4, 1) << QStringList{"1 Bianchi Anna", "4 Gialli Sara"};
    QTest::newRow("imported that day") << QDate(2025, 5, 1)
                                       << QStringList{"1 Bianchi Anna", "2 Verdi Luca", "4 Gialli Sara"};
    QTest::newRow("day before the sale is undone") << QDate(2025, 8, 19)
                                                   << QStringList{"1 Bianchi Anna", "2 Verdi Luca", "4 Gialli Sara"};
    QTest::newRow("sale undone") << QDate(2025, 8, 20)
                                 << QStringList{"1 Rossi Mario", "2 Verdi Luca", "4 Gialli Sara"};
    // A day after the last line has nothing to take back and must give the archive as it stands.
    QTest::newRow("today") << QDate(2026, 12, 1) << QStringList{"1 Rossi Mario", "2 Verdi Luca", "4 Gialli Sara"};
}

void TestJournal::ownersOnDate()
{
    QFETCH(QDate, date);
    QFETCH(QStringList, owners);
    TestEnvironment env;
    const QString path = env.path("Aurora.vlr");
    // These records are the state after the whole journal: record 1 has its first owner again and
    // the later address, and record 3 is already hidden. The journal lines below must lead up to
    // exactly this, so the two have to be changed together.
    WriteArchive(path, {MakeScheda({{"Condomino", "Rossi Mario"}, {"ViaImmobile", "Via Po 3 int. 2"}}),
                        MakeScheda({{"Condomino", "Verdi Luca"}}),
                        MakeScheda({{"Condomino", "Neri Carla"}, {"Visibile", "NO"}}),
                        MakeScheda({{"Condomino", "Gialli Sara"}})});
    // Lines go in by date, as writes would leave them. The faulty one is the fourth, between the
    // import and the address change, so the notice checked below names "Riga 4".
    AppendText(History::JournalPathFor(path),
               Line("2025-03-10 11:00:00", "modifica", 1, {"Condomino", "Rossi Mario", "Bianchi Anna"})
                   + Line("2025-04-01 09:00:00", "eliminata", 3, {"Visibile", "OK", "NO"})
                   + Line("2025-05-01 16:30:00", "importata", 2, {"Condomino", "", "Verdi Luca", "Visibile", "", "OK"})
                   + "v1\tguasta\n"
                   + Line("2025-05-05 12:00:00", "modifica", 1, {"ViaImmobile", "Via Po 3", "Via Po 3 int. 2"})
                   + Line("2025-08-20 08:00:00", "modifica", 1, {"Condomino", "Bianchi Anna", "Rossi Mario"}));
    QList<History::RecordOnDate> records;
    QStringList notices;
    QString error;
    QVERIFY2(History::RecordsOnDate(path, date, records, notices, error), qPrintable(error));
    QStringList got;
    for (const History::RecordOnDate &r : records)
        got << QString::number(r.numero) + QLatin1Char(' ') + r.owner;
    // The list is compared as a whole, so the records must also come in the order of their
    // numbers.
    QCOMPARE(got, owners);
    QCOMPARE(notices.size(), 1);
    QVERIFY(notices[0].startsWith(QStringLiteral("Riga 4 dello storico illeggibile")));
    // The unit's address as it was then.
    QCOMPARE(records[0].address, date < QDate(2025, 5, 5) ? QStringLiteral("Via Po 3") : QStringLiteral("Via Po 3 int. 2"));
}

void TestJournal::unitIsFoundByAddressOrCadastre_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("parcel");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<bool>("found");
    // The unit's address is "Via Po 3 int. 2", so a match needs the outer blanks dropped, letter
    // case ignored and a part of the address accepted.
    QTest::newRow("part of the address, any case") << " via po 3 " << "" << "" << "" << true;
    QTest::newRow("another address") << "Via Po 4" << "" << "" << "" << false;
    // An empty address is not a condition. Only what is filled in has to agree, and here all three
    // numbers do.
    QTest::newRow("sheet, parcel and sub") << "" << "12" << "345" << "7" << true;
    // Sheet and parcel agree but the sub does not: every part that is given has to match, not just
    // one.
    QTest::newRow("another sub") << "" << "12" << "345" << "8" << false;
    QTest::newRow("sub is not found inside another") << "" << "" << "" << "1" << false;
    // With nothing filled in the answer is no unit, although no condition fails. Otherwise an
    // empty question would find every unit.
    QTest::newRow("nothing asked") << "" << "" << "" << "" << false;
}

void TestJournal::unitIsFoundByAddressOrCadastre()
{
    QFETCH(QString, address);
    QFETCH(QString, sheet);
    QFETCH(QString, parcel);
    QFETCH(QString, sub);
    QFETCH(bool, found);
    // The values go in by position, as number, owner, address, sheet, parcel and sub, so a new or
    // moved member of RecordOnDate would shift them.
    History::RecordOnDate unit{1, "Rossi Mario", "Via Po 3 int. 2", "12", "345", "7"};
    QCOMPARE(History::IsUnit(unit, address, sheet, parcel, sub), found);
}

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
