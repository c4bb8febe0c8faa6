/*
 * Writes a made-up set of archives into a temporary folder, opens the program's windows on it and
 * grabs a picture of each under a short key. Take runs the whole job: it redirects the program
 * folder, writes the sample, switches dialogs to testing mode, creates the windows, lets ShootAll
 * drive them through a Camera, and then undoes this. UsePictureScreen has to run earlier, before
 * the QApplication is constructed, because Qt reads the platform and scaling variables there. The
 * program folder, the testing modes, the modal hook and the registered windows are shared by the
 * whole process, so runs must not overlap.
 */
#include "GuideShots.h"

#include "access/ui/TfrmCambiaPassword.h"
#include "access/ui/TfrmPassword.h"
#include "app/ui/TfrmAvvio.h"
#include "app/ui/TfrmStrumenti.h"
#include "app/ui/WindowRegistry.h"
#include "archives/ui/TfrmApriArchivio.h"
#include "archives/ui/TfrmCreaArchivio.h"
#include "backup/ui/TfrmCopia.h"
#include "base/AppSettings.h"
#include "base/ProgramFolder.h"
#include "checks/CheckCodFisc.h"
#include "checks/CheckIban.h"
#include "checks/CheckPartitaIva.h"
#include "editor/Attachments.h"
#include "editor/ui/TfrmProprietari.h"
#include "history/JournalEntry.h"
#include "history/JournalWriter.h"
#include "history/ui/TfrmStoricoArchivio.h"
#include "lookup/ui/TfrmTrovaCondomini.h"
#include "output/ui/TfrmExpRegistro.h"
#include "storage/TArchivio.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/Modal.h"
#include "widgets/PrintDialog.h"

#include <QApplication>
#include <QDateTime>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTableWidget>

#include <algorithm>

namespace GuideShots {

namespace {

// Serves both as the main archive's file name, without the extension, and as the text
// SelectArchive looks for in the windows' lists.
const char *const kCondominio = "Condominio Via dei Tigli 8 - Padova";

// ---------------------------------------------------------------------------
// The sample: invented people with identifiers whose check characters are
// right, so that no window shows them as wrong.

// The first fifteen characters of a tax code with the check letter that
// makes it pass.
QString TaxCode(const QString &first15)
{
    // Tries the letters against the program's own check instead of computing the right one, so
    // there is no second copy of the algorithm to keep in step.
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QString code = first15 + QLatin1Char(c);
        if (CheckCodFisc(code))
            return code;
    }
    // Reached when no letter passes. The caller is not told, and the code it gets fails
    // CheckCodFisc.
    return first15 + QLatin1Char('X');
}

// Finds the eleventh digit by trial, as TaxCode does its letter. By the standard sum, 0473128028
// gives 18 for the odd places and 25 for the doubled even ones, 43 together, so 7 completes the
// number.
QString VatNumber(const QString &first10)
{
    for (char c = '0'; c <= '9'; ++c) {
        const QString number = first10 + QLatin1Char(c);
        if (CheckPartitaIva(number))
            return number;
    }
    return first10 + QLatin1Char('0');
}

// An Italian IBAN with the check digits that make it pass, written in groups
// of four as it is usually printed.
QString Iban(const QString &bban)
{
    QString iban;
    // The check digits are 98 minus a remainder of a division by 97, which leaves 02 to 98 as the
    // possible values. The number is padded to two places, so 2 becomes IT02. If none passes, the
    // last one tried, IT98, is kept.
    for (int n = 2; n <= 98; ++n) {
        iban = QStringLiteral("IT%1").arg(n, 2, 10, QLatin1Char('0')) + bban;
        if (CheckIban(iban))
            break;
    }
    QString grouped;
    // The space goes in front of a group, except the first, so none is left at the end. The last
    // group may be short: the sample's 27 characters give six groups of four and one of three.
    for (int i = 0; i < iban.size(); i += 4)
        grouped += (i ? QStringLiteral(" ") : QString()) + iban.mid(i, 4);
    return grouped;
}

// Sets just the fields given; the others stay as a new TScheda has them.
TScheda Record(const QMap<TScheda::Field, QString> &fields)
{
    TScheda s;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        s.Set(it.key(), it.value());
    // A caller that names Visibile itself keeps its value, which is how the sample gets its
    // deleted record.
    if (!fields.contains(TScheda::Visibile))
        s.Set(TScheda::Visibile, QStringLiteral("OK"));
    return s;
}

// The order of the records matters: Journal numbers them by position and gives the first one a
// later change, and WriteSample creates the two attachments that the first one names.
QList<TScheda> MainRecords()
{
    const QString via = QStringLiteral("Via dei Tigli 8");
    // Adds the data of the building that the records share. The map is taken by value, so it can
    // be changed and returned; a shared value replaces one given for the same field.
    const auto common = [&](QMap<TScheda::Field, QString> f) {
        f.insert(TScheda::ViaImmobile, via);
        f.insert(TScheda::Catasto, QStringLiteral("Padova"));
        f.insert(TScheda::Sezione, QStringLiteral("A"));
        f.insert(TScheda::Foglio, QStringLiteral("12"));
        f.insert(TScheda::Particella, QStringLiteral("348"));
        return f;
    };
    QList<TScheda> list;
    // The fullest record, since it is the one shown in the editor. File01 and File02 must match
    // the file names that WriteSample creates in the attachments folder.
    list << Record(common({{TScheda::Condomino, QStringLiteral("Bellini Marta")},
                           {TScheda::Indirizzo, via},
                           {TScheda::Cap, QStringLiteral("35121")},
                           {TScheda::Citta, QStringLiteral("Padova")},
                           {TScheda::Prov, QStringLiteral("PD")},
                           {TScheda::CodFisc, TaxCode(QStringLiteral("BLLMRT78C52G224"))},
                           {TScheda::PartitaIva, VatNumber(QStringLiteral("0473128028"))},
                           {TScheda::DataNasc, QStringLiteral("12/03/1978")},
                           {TScheda::LuogoNasc, QStringLiteral("Padova")},
                           {TScheda::ProvNasc, QStringLiteral("PD")},
                           {TScheda::TipoDoc, QStringLiteral("Carta d'identità")},
                           {TScheda::DataRil, QStringLiteral("05/06/2021")},
                           {TScheda::DataSca, QStringLiteral("12/03/2032")},
                           {TScheda::NumDoc, QStringLiteral("CA12345AB")},
                           {TScheda::Piano, QStringLiteral("2")},
                           {TScheda::Scala, QStringLiteral("A")},
                           {TScheda::Interno, QStringLiteral("5")},
                           {TScheda::Titolo, QStringLiteral("Proprietaria")},
                           {TScheda::Perc, QStringLiteral("100")},
                           {TScheda::Rata, QStringLiteral("180,00")},
                           {TScheda::Quota, QStringLiteral("84,50")},
                           {TScheda::TelCasa, QStringLiteral("049 8761234")},
                           {TScheda::TelCel, QStringLiteral("347 1234567")},
                           {TScheda::Email, QStringLiteral("marta.bellini@esempio.it")},
                           {TScheda::Sub, QStringLiteral("7")},
                           {TScheda::Consistenza, QStringLiteral("5,5 vani")},
                           {TScheda::Superficie, QStringLiteral("96")},
                           {TScheda::Zona, QStringLiteral("1")},
                           {TScheda::Categoria, QStringLiteral("A/2")},
                           {TScheda::Classe, QStringLiteral("3")},
                           {TScheda::Iban, Iban(QStringLiteral("X0123456789000000012345"))},
                           {TScheda::Intestatario, QStringLiteral("Bellini Marta")},
                           {TScheda::Certificati, QStringLiteral("Impianto elettrico 2019")},
                           {TScheda::Destinazione, QStringLiteral("Abitazione")},
                           {TScheda::Persone, QStringLiteral("Bellini Marta, Ferro Luca")},
                           {TScheda::Note, QStringLiteral("Preferisce essere contattata per e-mail.")},
                           {TScheda::Energetica, QStringLiteral("Classe C")},
                           {TScheda::File01, QStringLiteral("Carta identita Bellini.pdf")},
                           {TScheda::Desc01, QStringLiteral("Carta d'identità")},
                           {TScheda::File02, QStringLiteral("Rogito 2015.pdf")},
                           {TScheda::Desc02, QStringLiteral("Atto di acquisto")}}));
    list << Record(common({{TScheda::Condomino, QStringLiteral("Cattaneo Giorgio")},
                           {TScheda::Citta, QStringLiteral("Padova")},
                           {TScheda::CodFisc, TaxCode(QStringLiteral("CTTGRG64H18L736"))},
                           {TScheda::Piano, QStringLiteral("1")},
                           {TScheda::Interno, QStringLiteral("2")},
                           {TScheda::Titolo, QStringLiteral("Proprietario")},
                           {TScheda::TelCel, QStringLiteral("340 7654321")},
                           {TScheda::Rata, QStringLiteral("150,00")},
                           {TScheda::Quota, QStringLiteral("71,20")},
                           {TScheda::Sub, QStringLiteral("3")},
                           {TScheda::Destinazione, QStringLiteral("Abitazione")}}));
    // A company: its tax code is its VAT number, so both fields are built from the same ten digits
    // and come out equal.
    list << Record(common({{TScheda::Condomino, QStringLiteral("Ferraro Costruzioni S.r.l.")},
                           {TScheda::Citta, QStringLiteral("Vicenza")},
                           {TScheda::CodFisc, VatNumber(QStringLiteral("0381924024"))},
                           {TScheda::PartitaIva, VatNumber(QStringLiteral("0381924024"))},
                           {TScheda::Piano, QStringLiteral("T")},
                           {TScheda::Titolo, QStringLiteral("Proprietaria")},
                           {TScheda::Rata, QStringLiteral("95,00")},
                           {TScheda::Quota, QStringLiteral("45,00")},
                           {TScheda::Sub, QStringLiteral("1")},
                           {TScheda::Destinazione, QStringLiteral("Negozio")}}));
    // The one record with Visibile set to NO. Journal adds a deletion for it, and the archive
    // tools' picture of deleted records needs it.
    list << Record(common({{TScheda::Condomino, QStringLiteral("Galli Pietro")},
                           {TScheda::Citta, QStringLiteral("Padova")},
                           {TScheda::CodFisc, TaxCode(QStringLiteral("GLLPTR51A01G224"))},
                           {TScheda::Piano, QStringLiteral("S1")},
                           {TScheda::Titolo, QStringLiteral("Proprietario")},
                           {TScheda::Rata, QStringLiteral("20,00")},
                           {TScheda::Quota, QStringLiteral("8,30")},
                           {TScheda::Sub, QStringLiteral("15")},
                           {TScheda::Destinazione, QStringLiteral("Box auto")},
                           {TScheda::Visibile, QStringLiteral("NO")}}));
    list << Record(common({{TScheda::Condomino, QStringLiteral("Moretti Chiara")},
                           {TScheda::Citta, QStringLiteral("Padova")},
                           {TScheda::CodFisc, TaxCode(QStringLiteral("MRTCHR85T45G224"))},
                           {TScheda::Piano, QStringLiteral("3")},
                           {TScheda::Interno, QStringLiteral("9")},
                           {TScheda::Titolo, QStringLiteral("Usufruttuaria")},
                           {TScheda::TelCel, QStringLiteral("333 2468101")},
                           {TScheda::Rata, QStringLiteral("175,00")},
                           {TScheda::Quota, QStringLiteral("80,10")},
                           {TScheda::Sub, QStringLiteral("11")},
                           {TScheda::Destinazione, QStringLiteral("Abitazione")}}));
    list << Record(common({{TScheda::Condomino, QStringLiteral("Zanon Alberto")},
                           {TScheda::Citta, QStringLiteral("Abano Terme")},
                           {TScheda::CodFisc, TaxCode(QStringLiteral("ZNNLRT70E09A001"))},
                           {TScheda::Piano, QStringLiteral("4")},
                           {TScheda::Interno, QStringLiteral("12")},
                           {TScheda::Titolo, QStringLiteral("Proprietario")},
                           {TScheda::Rata, QStringLiteral("160,00")},
                           {TScheda::Quota, QStringLiteral("76,40")},
                           {TScheda::Sub, QStringLiteral("14")},
                           {TScheda::Destinazione, QStringLiteral("Abitazione")}}));
    return list;
}

// The history of the main archive: every record entered two months ago,
// the first changed since, the fourth deleted three days ago. The lines in
// the order of their writes, as a journal holds them.
QByteArray Journal(const QList<TScheda> &records)
{
    // The dates count back from today, so the history looks recent whenever the pictures are
    // taken. The day is read once, so the entries agree even if midnight passes meanwhile.
    const QDate today = QDate::currentDate();
    QList<History::Entry> entries;
    // Stamps the entry with its own date, time, workstation and user, whatever MakeEntry put
    // there, so the pictures do not show those of the machine they are taken on.
    const auto add = [&](History::Entry entry, QDate date, QTime time) {
        entry.date = date;
        entry.time = time;
        entry.workstation = QStringLiteral("UFFICIO");
        entry.user = QStringLiteral("amministratore");
        entries.append(entry);
    };
    for (int i = 0; i < records.size(); ++i) {
        // Works back from the record as it is now to the one first entered, so that the later
        // entries have an earlier state to start from.
        TScheda first = records[i];
        first.Set(TScheda::Visibile, QStringLiteral("OK"));
        if (i == 0) { // as first entered, before the change below
            // Two fields differ from the present record, which gives the change something to show:
            // the mobile number goes from 347 7654321 to 347 1234567, and the e-mail from empty to
            // filled.
            first.Set(TScheda::TelCel, QStringLiteral("347 7654321"));
            first.Set(TScheda::Email, QString());
        }
        // The null pointer stands for no earlier state. The entries are a minute apart, from 9:30
        // to 9:35 for six records; past thirty records the minute would reach 60 and the time
        // would be invalid.
        add(History::MakeEntry(RecordJournal::Origin::Typed, i + 1, nullptr, first), today.addDays(-60),
            QTime(9, 30 + i, 0));
        if (i == 0)
            add(History::MakeEntry(RecordJournal::Origin::Typed, 1, &first, records[0]), today.addDays(-12),
                QTime(16, 5, 0));
        // For a hidden record other than the first, the two states differ in Visibile alone, so
        // the entry shows the deletion and nothing else.
        if (records[i].IsHidden())
            add(History::MakeEntry(RecordJournal::Origin::Typed, i + 1, &first, records[i]), today.addDays(-3),
                QTime(11, 42, 0));
    }
    // The loop adds entries record by record, so the first record's change of 12 days ago stands
    // before the second record's entry of 60 days ago. Sorting puts the six first entries ahead,
    // then the change, then the deletion; entries with equal times keep their order.
    std::stable_sort(entries.begin(), entries.end(), [](const History::Entry &a, const History::Entry &b) {
        return QDateTime(a.date, a.time) < QDateTime(b.date, b.time);
    });
    QByteArray lines;
    // Nothing is put between the entries, so the line ends have to come from FormatLine.
    for (const History::Entry &entry : entries)
        lines += History::FormatLine(entry);
    return lines;
}

// Replaces what the file held. A write shorter than the data counts as a failure, while empty data
// succeeds and leaves an empty file, which WriteArchive relies on. The folder must exist already.
bool WriteFile(const QString &path, const QByteArray &bytes, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool WriteArchive(const QString &path, const QList<TScheda> &records, QString &error)
{
    // Leaves an empty file at the path, so that Apri below has a file to open and no earlier
    // records remain in it.
    if (!WriteFile(path, {}, error))
        return false;
    try {
        // Declared inside the try, so when a call throws it is destroyed before the handler runs.
        TArchivio archivio;
        archivio.Apri(path);
        // An empty list still gives an archive that has been opened and closed, just without
        // records.
        if (!records.isEmpty())
            archivio.AggiungiTutte(records);
        archivio.Chiudi();
    } catch (const std::exception &e) {
        error = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

// Worked out at each call, because the program folder changes during a run: called before Take
// redirects it, this would name a file in the real folder. No separator is added, so ProgramFolder
// has to end with one.
QString MainArchive() { return ProgramFolder() + QString::fromUtf8(kCondominio) + QStringLiteral(".vlr"); }

// WriteSample writes this file, and the import picture later gives the same path as the file
// chooser's answer.
QString ImportList() { return ProgramFolder() + QStringLiteral("nuovi condomini.csv"); }

// Stops at the first step that fails. The paths come from ProgramFolder, so the temporary folder
// must be in place before the call.
bool WriteSample(QString &error)
{
    const QString folder = ProgramFolder();
    const QList<TScheda> main = MainRecords();
    if (!WriteArchive(MainArchive(), main, error))
        return false;
    // Built from the same records as the archive, so the two tell one story. It is written second
    // and replaces the file, so nothing that saving the archive may have put there mixes with it.
    if (!WriteFile(History::JournalPathFor(MainArchive()), Journal(main), error))
        return false;
    const QList<TScheda> other = {
        Record({{TScheda::Condomino, QStringLiteral("Rinaldi Paola")},
                {TScheda::CodFisc, TaxCode(QStringLiteral("RNLPLA72D41L840"))},
                {TScheda::Destinazione, QStringLiteral("Abitazione")}})};
    // One archive with a single record and one with none, so that the main archive is not alone.
    // The second is not attempted when the first fails, which keeps the first error.
    if (!WriteArchive(folder + QStringLiteral("Residenza Le Querce - Vicenza.vlr"), other, error) ||
        !WriteArchive(folder + QStringLiteral("Palazzo Aurora - Treviso.vlr"), {}, error))
        return false;
    // The attachments the first record names.
    if (!QDir().mkpath(Attachments::Folder()))
        return false;
    // Each file is a lone PDF header line: enough for the attachment to exist, but there is no
    // page in it to show.
    for (const QString &name : {QStringLiteral("Carta identita Bellini.pdf"), QStringLiteral("Rogito 2015.pdf")})
        if (!WriteFile(Attachments::Folder() + name, QByteArrayLiteral("%PDF-1.4\n"), error))
            return false;
    // A list of new owners as a spreadsheet program saves it.
    const QByteArray csv = QStringLiteral(
                               "Condomino;CodFisc;ViaImmobile;Piano;Interno;Destinazione;TelCel\r\n"
                               "Donati Elisa;%1;Via dei Tigli 8;5;15;Abitazione;339 1122334\r\n"
                               "Rizzo Matteo;%2;Via dei Tigli 8;5;16;Abitazione;\r\n"
                               "Sartori Anna;%3;Via dei Tigli 8;S1;;Cantina;\r\n")
                               .arg(TaxCode(QStringLiteral("DNTLSE90M62G224")),
                                    TaxCode(QStringLiteral("RZZMTT83S15F205")),
                                    TaxCode(QStringLiteral("SRTNNA67B48L736")))
                               .toUtf8();
    // The file is opened without the text flag, so the \r\n line ends reach the disk unchanged. An
    // empty value keeps its semicolon, which gives each row the seven fields of the heading.
    return WriteFile(ImportList(), csv, error);
}

// ---------------------------------------------------------------------------
// Taking the pictures.

// Delivers what a window shown or changed has queued for itself (its show,
// move, resize and layout requests), so that it is grabbed as the user sees
// it. The windows draw their pictures and lay out their text when shown or
// painted, never later on a timer.
void Settle()
{
    // Handling one event can queue another: a show leads to a layout request, which resizes child
    // widgets, which then have events of their own. Repeating catches such chains, and a fixed
    // count ends even if a window keeps posting.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Points of background kept around the panel of a window that fills the
// screen.
constexpr int kBorder = 16;

// Collects the pictures of one run. Shoot is for windows shown directly, ShootModal for those a
// click handler opens and would wait on; both end in Take, where the picture is made and stored.
class Camera
{
public:
    explicit Camera(const Watcher &watch)
        : m_watch(watch)
    {
    }

    // Shows the window, lets 'fill' put the sample into it (after the
    // window's own showing has emptied or filled its boxes), grabs it and
    // hides it again.
    void Shoot(const QString &key, QWidget *window, const std::function<void()> &fill = {})
    {
        window->show();
        Settle();
        // What 'fill' changes queues new layout and paint requests, so a second Settle is needed
        // before the grab.
        if (fill) {
            fill();
            Settle();
        }
        Take(key, window);
        window->hide();
        Settle();
    }

    // Grabs the window as it is now, shown and filled. A window that fills
    // the screen, its panel in the middle, gives its panel with a narrow
    // strip of the background around it: the rest is background only.
    void Take(const QString &key, QWidget *window)
    {
        QRect area = window->rect();
        // Looks at the window's own children only, so a panel of that name nested deeper is not
        // picked.
        const auto *panel = window->findChild<QWidget *>(QStringLiteral("panContainer"), Qt::FindDirectChildrenOnly);
        // The strip is cut off at the window's edge. A panel at 500,300 of 600 by 400 gives an
        // area at 484,284 of 632 by 432; one that starts 10 points from the top would begin at -6
        // and is clipped to 0.
        if ((window->windowState() & Qt::WindowMaximized) && panel && panel->isVisible())
            area = panel->geometry().adjusted(-kBorder, -kBorder, kBorder, kBorder).intersected(window->rect());
        // The area is in points and the picture in pixels: at a device pixel ratio of 2, an area
        // of 400 by 300 gives 800 by 600. The widget draws itself, so the system's window frame is
        // not included.
        const QImage picture = window->grab(area).toImage();
        // The watcher is optional. It is called while the window is still shown and filled, with
        // the area in the window's coordinates, so it can relate widgets to places in the picture.
        if (m_watch)
            m_watch(key, window, area, picture);
        // A key used twice keeps the later picture.
        pictures.insert(key, picture);
    }

    // Runs 'open', which opens a per-use window modally, and lets 'shoot'
    // take its pictures while it is shown, instead of waiting on it.
    void ShootModal(const std::function<void()> &open, const std::function<void(QDialog *)> &shoot)
    {
        // The hook stands in for the dialog's waiting loop. The 0 it returns equals
        // QDialog::Rejected, so a handler that takes it as the dialog's result sees a cancelled
        // window.
        Modal::SetHookForTesting([&](QDialog *dialog) {
            dialog->show();
            Settle();
            shoot(dialog);
            dialog->hide();
            Settle();
            return 0;
        });
        // If 'open' brings up no dialog, the hook never runs and no error is raised here: the key
        // is just absent from the pictures, which GuidePdf::Write reports as an error if a section
        // needs it.
        open();
        // The hook refers to 'shoot', which ends with this call, so it must not stay set. When
        // 'open' throws, this line is skipped, and GuideShots::Take clears the hook after catching
        // the exception.
        Modal::SetHookForTesting({});
    }

    // The short form for a dialog that needs one picture, taken as it opens.
    void ShootModal(const QString &key, const std::function<void()> &open)
    {
        ShootModal(open, [&](QDialog *dialog) { Take(key, dialog); });
    }

    QMap<QString, QImage> pictures;

private:
    Watcher m_watch;
};

// The whole text must match the name. Without a match the selection stays as it was.
void SelectArchive(QListWidget *list, const QString &name)
{
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty())
        list->setCurrentItem(found.first());
}

void SelectArchive(QComboBox *box, const QString &name)
{
    const int index = box->findText(name);
    // findText gives -1 when the name is absent; passing that on would clear the current choice.
    if (index >= 0)
        box->setCurrentIndex(index);
}

} // namespace

QString SampleCondominium() { return QString::fromUtf8(kCondominio); }

// Describes a virtual screen for Qt's offscreen platform, so the pictures do not depend on the
// monitor or its scaling.
void UsePictureScreen(const QString &configFile)
{
    // Wide and tall enough for the largest window at its drawn size.
    QFile file(configFile);
    // Equal logical and base DPI mean no extra scaling of text, while the device pixel ratio of 2
    // gives the pictures twice the pixels in each direction.
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"screens": [{"name": "Guida", "x": 0, "y": 0, "width": 1600, "height": 1200,)"
                   R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2}]})");
    // Closing writes the buffered text to disk, which must have happened before Qt reads the file.
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(configFile));
    // The screen alone sets the scale: none from the environment on top.
    for (const char *name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_USE_PHYSICAL_DPI"})
        qunsetenv(name);
}

namespace {

// Needs the sample on disk and the windows made by WindowRegistry::CreateAll, since it uses
// frmPassword and the others without a test for null. Exceptions are left to Take. The keys are
// the names by which the guide asks for its pictures.
QMap<QString, QImage> ShootAll(const Watcher &watch)
{
    Camera camera(watch);
    const QString condominio = SampleCondominium();

    // Access and the start window.
    camera.Shoot(QStringLiteral("login"), frmPassword,
                 [] { frmPassword->txtPassword->setText(AppSettings::InitialPassword()); });
    // The boxes are only filled and no button is pressed. The new password is typed the same
    // twice, as the window asks for a confirmation.
    camera.Shoot(QStringLiteral("cambia-password"), frmCambiaPassword, [] {
        frmCambiaPassword->txtPasswordOld->setText(AppSettings::InitialPassword());
        frmCambiaPassword->txtPasswordNew->setText(QStringLiteral("Tigli2026"));
        frmCambiaPassword->txtConferma->setText(QStringLiteral("Tigli2026"));
    });
    camera.Shoot(QStringLiteral("avvio"), frmAvvio);
    camera.Shoot(QStringLiteral("crea"), frmCreaArchivio, [] {
        frmCreaArchivio->txtFile->setText(QStringLiteral("Condominio Via Roma 21 - Verona"));
    });
    camera.Shoot(QStringLiteral("apri-archivio"), frmApriArchivio,
                 [&] { SelectArchive(frmApriArchivio->lstFiles, condominio); });

    // The record editor on the first record, and the windows it opens.
    TScheda first;
    int numero = 0;
    {
        TArchivio archivio; // the sample was just written: its reading cannot fail but on a broken disk
        // Opened for reading and closed at the end of this block, before the editor is given the
        // same file.
        archivio.Apri(MainArchive(), TArchivio::Modo::Lettura);
        archivio.Leggi(first, numero);
        archivio.Chiudi();
    }
    // Set before the editor is shown, so the path is in place for its showing and for the buttons
    // clicked below.
    frmProprietari->lblFile = MainArchive();
    frmProprietari->show(); // its boxes and buttons are made when first shown
    frmProprietari->lblNome->setText(condominio);
    Settle();
    // Comes after a Settle, so nothing queued by the showing can still empty the boxes once the
    // record is in them.
    frmProprietari->CaricaScheda(first, numero);
    Settle();
    // Take instead of Shoot, because the editor has to stay open: the handlers called next open
    // their windows from it and work on the record loaded here.
    camera.Take(QStringLiteral("editor"), frmProprietari);
    camera.ShootModal(QStringLiteral("allegati"), [] { frmProprietari->cmdAllegaClick(); });
    camera.ShootModal(QStringLiteral("stampa"), [] { frmProprietari->cmdStampaClick(); });
    camera.ShootModal(QStringLiteral("elenco"), [] { frmProprietari->cmdApriClick(); });
    camera.ShootModal([] { frmProprietari->cmdTrovaClick(); }, [&](QDialog *dialog) {
            // The cast is not checked: it holds as long as cmdTrovaClick opens a
            // TfrmTrovaCondomini and no other dialog first.
            auto *search = static_cast<TfrmTrovaCondomini *>(dialog);
            // Four of the sample records have Abitazione here. The word is typed in lower case, so
            // finding them depends on a search that ignores case.
            search->txtDestinazione->setText(QStringLiteral("abitazione"));
            search->txtDestinazione->setFocus();
            Settle();
            camera.Take(QStringLiteral("trova"), search);
            // Run inside the same hook call, since the dialog is hidden once the hook ends: one
            // picture before the search, one with its results.
            search->btnCercaClick();
            Settle();
            camera.Take(QStringLiteral("trova-risultati"), search);
    });
    camera.ShootModal(QStringLiteral("codfisc"), [] { frmProprietari->btnCodFiscClick(); });
    camera.ShootModal(QStringLiteral("partitaiva"), [] { frmProprietari->btnPartitaIvaClick(); });
    camera.ShootModal(QStringLiteral("iban"), [] { frmProprietari->btnIbanClick(); });
    camera.ShootModal(QStringLiteral("storico-scheda"), [] { frmProprietari->cmdStoricoClick(); });
    camera.ShootModal(QStringLiteral("esporta-anagrafica"), [] { frmProprietari->cmdEsportaClick(); });
    frmProprietari->hide();
    Settle();

    {
        // Lives on the stack with frmAvvio as its parent. It is destroyed at the end of the block
        // and leaves its parent's list of children then, so it is not deleted twice.
        TfrmExpRegistro registry(frmAvvio);
        registry.SetArchivePath(MainArchive());
        camera.Shoot(QStringLiteral("esporta-registro"), &registry);
    }

    // The archive tools: the deleted record, then a CSV list read for import.
    {
        // One window serves both pictures and is hidden and shown again between them.
        TfrmStrumenti tools(frmAvvio);
        camera.Shoot(QStringLiteral("strumenti-eliminate"), &tools, [&] {
            // The archive is chosen first, because the click works on the current choice.
            SelectArchive(tools.cmbArchivio, condominio);
            tools.btnEliminateClick();
        });
        camera.Shoot(QStringLiteral("strumenti-importa"), &tools, [&] {
            // The answer has to be queued before the click, whose handler asks for the file at
            // once.
            FileDialog::QueueAnswer(ImportList());
            tools.btnImportaClick();
        });
    }
    {
        TfrmCopia copy(frmAvvio);
        // The destination is only typed in; no copy is started.
        camera.Shoot(QStringLiteral("copia"), &copy, [&] {
            copy.txtDestinazione->setText(QStringLiteral("E:\\Copie Vellora"));
        });
    }
    {
        TfrmStoricoArchivio history(MainArchive(), condominio, frmAvvio);
        camera.Shoot(QStringLiteral("storico-archivio"), &history, [&] {
            // Ninety days back takes in the oldest entries of the sample journal, which are sixty
            // days old. The date is set before the click that reads it.
            history.dtDal->setDate(QDate::currentDate().addDays(-90));
            history.btnMostraClick();
        });
    }

    return camera.pictures;
}

} // namespace

// Every failure handled here returns an empty map, never part of the pictures.
QMap<QString, QImage> Take(QString &error, const Watcher &watch)
{
    // Declared before the rest, so the folder is deleted on return, when the windows are gone and
    // the program folder is back.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        error = dir.errorString();
        return {};
    }
    const QString previousFolder = ProgramFolder();
    // Comes before WriteSample, whose paths all start from this folder; otherwise the sample would
    // land among the user's own archives.
    SetProgramFolderForTesting(dir.path());
    QMap<QString, QImage> pictures;
    if (WriteSample(error)) {
        // No window may wait for an answer: message boxes are answered at
        // once (the sample never makes one), file choosers from the queue.
        MessageBox::SetTestingMode(true);
        FileDialog::SetTestingMode(true);
        PrintDialog::SetTestingMode(true);
        // Done once the folder and the testing modes are set, so nothing a window does while being
        // built reaches the real folder or waits for an answer.
        WindowRegistry::CreateAll();
        try {
            pictures = ShootAll(watch);
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
            // Drops the pictures already taken, so the caller cannot mistake a broken run for a
            // complete one.
            pictures.clear();
        }
        Modal::SetHookForTesting({});
        // Comes before the folder is put back, so whatever the windows still do while closing
        // stays in the temporary one.
        WindowRegistry::DestroyAll();
        // The three modes are switched off, not returned to an earlier value: a caller that had
        // them on must set them again.
        MessageBox::SetTestingMode(false);
        FileDialog::SetTestingMode(false);
        PrintDialog::SetTestingMode(false);
    }
    // Also reached when the sample could not be written. The early return above needs no such
    // step, as the folder has not been changed by then.
    SetProgramFolderForTesting(previousFolder);
    return pictures;
}

} // namespace GuideShots
