// Letters the archive's code page lacks, typed into the record editor: Salva
// stores their nearest letters, shows the stored texts in the boxes and says
// which fields changed and how; every other box keeps what was typed.
#include "common/TestSupport.h"
#include "editor/ui/TfrmProprietari.h"
#include "storage/TArchivio.h"
#include "storage/TextRules.h"
#include "widgets/MessageBox.h"

#include <QLineEdit>
#include <QtTest>

namespace {
// The tests compare message texts in full, so these must match the editor's wording to the letter.
// A save shows the first text for a new record and the second for one already stored; the
// replacement text is only a heading, and the expected notes follow it, one to a line.
const QString kInserted = QString::fromUtf8("La scheda corrente è stata inserita in archivio.");
const QString kUpdated = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
const QString kReplacedHead = QString::fromUtf8(
    "Attenzione: alcuni caratteri non possono essere conservati nell'archivio e sono stati sostituiti con i più "
    "simili (con \"?\" dove non ce n'è uno):\n\n");

// Reads record n, counted from 1, back through a TArchivio of its own, so the checks see what is
// in the file and not what the editor holds. A missing record ends the whole program through
// qFatal, because QVERIFY returns without a value and cannot be used in a function that returns
// one.
TScheda StoredRecord(const QString &archive, int n)
{
    TArchivio a;
    a.Apri(archive, TArchivio::Modo::Lettura);
    a.Posiziona(n);
    TScheda s;
    int numero = 0;
    if (!a.Leggi(s, numero))
        qFatal("record %d missing", n);
    return s;
}

using Texts = QMap<int, QString>; // field -> text
} // namespace

// Lets QTest carry the map in a data column and QFETCH it. The macro has to stand at global scope,
// outside the unnamed namespace, and the alias keeps the comma of QMap<int, QString> from
// splitting its argument.
Q_DECLARE_METATYPE(Texts)

class TestNearLetters : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void salvaTellsWhatWasReplaced_data();
    void salvaTellsWhatWasReplaced();
    void attachmentDescriptionsToo();

private:
    TestEnvironment *env = nullptr;
    TfrmProprietari *ed = nullptr;
};

// QTest calls this before every data row, so each starts with its own folder and an emptied
// editor. Messages shown up to here are taken away last, since the tests count those that Salva
// shows.
void TestNearLetters::init()
{
    env = new TestEnvironment;
    ed = new TfrmProprietari;
    frmProprietari = ed;
    ed->lblFile = env->path(QStringLiteral("Condominio.vlr"));
    ed->SvuotaScheda();
    MessageBox::TakeShown();
}

// The global pointer is cleared before the editor it points to is deleted, and the editor goes
// before the environment that supplied its archive path.
void TestNearLetters::cleanup()
{
    frmProprietari = nullptr;
    delete ed;
    delete env;
}

void TestNearLetters::salvaTellsWhatWasReplaced_data()
{
    QTest::addColumn<bool>("existing"); // a loaded record saved again, or a new one
    QTest::addColumn<Texts>("typed");
    QTest::addColumn<Texts>("stored");  // of the fields typed
    QTest::addColumn<QStringList>("notes");

    // Citta holds only a letter the code page has, plus a blank at the end: the blank is dropped
    // on storing, but that is no replacement, so namesNotes has no line for it. In Note the long
    // dash stays, the special hyphen becomes "-" and the Chinese character, which has no near
    // letter, becomes "?".
    const Texts names{{TScheda::Condomino, QString::fromUtf8("Ștefan Łukasz")},
                      {TScheda::Citta, QString::fromUtf8("Kraków ")},
                      {TScheda::LuogoNasc, QString::fromUtf8("Timișoara")},
                      {TScheda::Note, QString::fromUtf8("scala B – interno 3‐bis, citofono 北")}};
    const Texts namesStored{{TScheda::Condomino, QStringLiteral("Stefan Lukasz")},
                            {TScheda::Citta, QString::fromUtf8("Kraków")},
                            {TScheda::LuogoNasc, QStringLiteral("Timisoara")},
                            {TScheda::Note, QString::fromUtf8("scala B – interno 3-bis, citofono ?")}};
    // The lines are compared as one joined text, so their order counts too. Each quotes the
    // field's whole text before and after, not just the letters that changed.
    const QStringList namesNotes{
        QString::fromUtf8("Cognome e nome condomino: «Ștefan Łukasz» è stato salvato come «Stefan Lukasz»."),
        QString::fromUtf8("Luogo di nascita: «Timișoara» è stato salvato come «Timisoara»."),
        QString::fromUtf8("Note: «scala B – interno 3‐bis, citofono 北» è stato salvato come "
                          "«scala B – interno 3-bis, citofono ?»."),
    };
    QTest::newRow("new record") << false << names << namesStored << namesNotes;
    QTest::newRow("existing record") << true << names << namesStored << namesNotes;
    // Accented à and the euro sign can both be stored, so this row expects the confirmation alone,
    // even though the closing blank is lost in the archive.
    const Texts plain{{TScheda::Condomino, QString::fromUtf8("Rossi Màrio € ")}, {TScheda::Citta, QStringLiteral("Roma")}};
    QTest::newRow("nothing to replace") << false << plain
                                        << Texts{{TScheda::Condomino, QString::fromUtf8("Rossi Màrio €")},
                                                 {TScheda::Citta, QStringLiteral("Roma")}}
                                        << QStringList();
}

void TestNearLetters::salvaTellsWhatWasReplaced()
{
    QFETCH(bool, existing);
    QFETCH(Texts, typed);
    QFETCH(Texts, stored);
    QFETCH(QStringList, notes);
    // The record is loaded as read back from the file, and as number 2, so that a save to the
    // wrong place would leave the old text there and be noticed.
    if (existing) {
        WriteArchive(ed->lblFile, {MakeScheda({{"Condomino", "Primo"}}), MakeScheda({{"Condomino", "Vecchio"}})});
        ed->CaricaScheda(StoredRecord(ed->lblFile, 2), 2);
    }
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        ed->Box(it.key())->setText(it.value());

    ed->cmdSalvaClick();

    const QList<MessageBox::Shown> shown = MessageBox::TakeShown();
    // The confirmation comes first and the warning second. A wrong count ends the test here,
    // before shown[0] or shown[1] could reach past the end of the list.
    QCOMPARE(shown.size(), notes.isEmpty() ? 1 : 2);
    QCOMPARE(shown[0].kind, MessageBox::Information);
    QCOMPARE(shown[0].text, existing ? kUpdated : kInserted);
    if (!notes.isEmpty()) {
        QCOMPARE(shown[1].kind, MessageBox::Warning);
        QCOMPARE(shown[1].text, kReplacedHead + notes.join(QLatin1Char('\n')));
    }
    // A new record is the first one in its archive, while the loaded one must still be number 2.
    const TScheda record = StoredRecord(ed->lblFile, existing ? 2 : 1);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        QCOMPARE(record.Get(it.key()), it.value());
        // A box whose text was replaced shows what was stored; every other
        // box keeps its text as typed, blanks included.
        const bool replaced = notes.join(QString()).contains(QString::fromUtf8("«") + TextRules::Trim(typed[it.key()]));
        // For example, "Kraków " is looked for as «Kraków, which no note contains, so the box must
        // keep its blank although the record holds "Kraków". «Ștefan Łukasz is found, so that box
        // must now show "Stefan Lukasz".
        QCOMPARE(ed->Box(it.key())->text(), replaced ? it.value() : typed[it.key()]);
    }
}

// A description typed in the attachments window reaches the archive with the
// next Salva: it is told about and kept as stored, like a box.
void TestNearLetters::attachmentDescriptionsToo()
{
    ed->Box(TScheda::Condomino)->setText(QStringLiteral("Rossi"));
    ed->lblFile02 = QStringLiteral("verbale.pdf");
    ed->lblDesc02 = QString::fromUtf8("Verbale – Łódź");
    // This description has a long dash but nothing to replace, so it must stay out of the message
    // and remain unchanged.
    ed->lblDesc03 = QString::fromUtf8("Planimetria – Napoli");

    ed->cmdSalvaClick();

    const QList<MessageBox::Shown> shown = MessageBox::TakeShown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].text, kReplacedHead
                                + QString::fromUtf8("Descrizione dell'allegato 2: «Verbale – Łódź» è stato salvato "
                                                    "come «Verbale – Lódz»."));
    // Ł and ź give way to L and z, while ó and the long dash are kept. The editor's own copy must
    // match the record, or the window would go on showing a text that the archive does not hold.
    QCOMPARE(ed->lblDesc02, QString::fromUtf8("Verbale – Lódz"));
    QCOMPARE(ed->lblDesc03, QString::fromUtf8("Planimetria – Napoli"));
    QCOMPARE(StoredRecord(ed->lblFile, 1).Get(TScheda::Desc02), QString::fromUtf8("Verbale – Lódz"));
}

QTEST_MAIN(TestNearLetters)
#include "tst_near_letters.moc"
