/*
 * Builds the dialog that ties up to three files, each with a description, to the record open in
 * the editor, and moves their names between its boxes and the editor's strings. The editor fills
 * the boxes before running the dialog. Choosing a file copies it into the attachments folder at
 * once, while the names and descriptions go back to the editor only with Applica, and reach the
 * archive only when the record is saved. The handlers work by slot index 0..2 on m_slots. A
 * snapshot of the six texts, taken when the window is shown, tells Escape whether there is
 * anything to lose.
 */
#include "editor/ui/TfrmAllegaCartella.h"

#include "base/TMisc.h"
#include "widgets/LaterContents.h"
#include "widgets/Artwork.h"
#include "widgets/FileDialog.h"
#include "widgets/GradientWidget.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"
#include "widgets/Guard.h"
#include "editor/Attachments.h"
#include "editor/ui/TfrmProprietari.h"
#include "storage/TScheda.h"
#include "storage/TextRules.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

TfrmAllegaCartella *frmAllegaCartella = nullptr;

namespace {
class Background : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override { PaintVerticalGradient(this, QColor(0xFF79A6CB), Qt::white); }
};
} // namespace

TfrmAllegaCartella::TfrmAllegaCartella(QWidget *parent)
    : LaterContentsDialog(parent)
{
    setObjectName(QStringLiteral("frmAllegaCartella"));
    setWindowTitle(QStringLiteral(" Allega file"));
    // CustomizeWindowHint drops the default title bar controls, so the bar carries the title and
    // no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(700, 560);
    // The widget pointers in the class have no value until MakeContents has run, so nothing may
    // use them before that.
    MakeContentsNowOrWhenShown();
}

void TfrmAllegaCartella::MakeContents()
{
    // Made before the other children because Qt stacks later siblings on top; created last, it
    // would cover them.
    auto *background = new Background(this);
    background->setGeometry(rect());

    imgLogo = new PictureButton(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setClickable(false);
    imgLogo->setGeometry(16, 10, 668, 80);
    imgLogo->setPixmapLater([] {
        return Artwork::IconBanner(Artwork::Symbol::Paperclip, QStringLiteral("Allega file"),
                                   {QStringLiteral("Scegliere i file da allegare con Sfoglia, poi premere Applica e chiudi"),
                                    QStringLiteral("e quindi il pulsante Salva della scheda."),
                                    QStringLiteral("Il pulsante Apri apre il file allegato.")});
    });

    QFont descFont(QStringLiteral("Verdana"));
    descFont.setStyleHint(QFont::SansSerif);
    descFont.setPointSize(12);
    descFont.setBold(true);

    const char *ordinal[3] = {"1°", "2°", "3°"};
    // For i = 1 the suffix n is "02", the panel's top is 100 + 140 = 240 and the captions are
    // lblCampo03 for the name and lblCampo04 for the description.
    for (int i = 0; i < 3; ++i) {
        const QString n = QStringLiteral("0%1").arg(i + 1);
        auto *panel = new GradientWidget(this, QColor(0xFFA8CAE5), Qt::white);
        panel->setObjectName(QStringLiteral("shpFile") + n);
        panel->setGeometry(16, 100 + i * 140, 668, 130);

        auto *lblName = new QLabel(QStringLiteral("Nome %1 file allegato:").arg(QString::fromUtf8(ordinal[i])), panel);
        lblName->setObjectName(QStringLiteral("lblCampo0%1").arg(2 * i + 1));
        lblName->setGeometry(12, 6, 400, 18);
        Slot &s = m_slots[i];
        s.file = new QLineEdit(panel);
        s.file->setObjectName(QStringLiteral("txtFile") + n);
        s.file->setGeometry(12, 26, 430, 28);
        // Read-only for the user, yet still open to setText and clear: the name changes through
        // Sfoglia, Cancella or the editor's loading, not by typing.
        s.file->setReadOnly(true);
        s.file->setStyleSheet(QStringLiteral("QLineEdit { color: grey; }"));
        s.sfoglia = new QPushButton(QStringLiteral("Sfoglia..."), panel);
        s.sfoglia->setObjectName(QStringLiteral("btnSfoglia") + n);
        s.sfoglia->setGeometry(450, 26, 90, 28);
        s.apri = new QPushButton(QStringLiteral("Apri"), panel);
        s.apri->setObjectName(QStringLiteral("btnApri") + n);
        s.apri->setGeometry(546, 26, 70, 28);
        s.apri->setEnabled(false);
        s.cancella = new PictureButton(panel);
        s.cancella->setObjectName(QStringLiteral("imgCancella") + n);
        s.cancella->setGeometry(624, 24, 32, 32);
        s.cancella->setPixmapLater([] { return Artwork::Icon({32, 32}, Artwork::Symbol::Eraser); });

        auto *lblDesc = new QLabel(QStringLiteral("Descrizione %1 file allegato:").arg(QString::fromUtf8(ordinal[i])), panel);
        lblDesc->setObjectName(QStringLiteral("lblCampo0%1").arg(2 * i + 2));
        lblDesc->setGeometry(12, 62, 400, 18);
        s.desc = new QLineEdit(panel);
        s.desc->setObjectName(QStringLiteral("txtDesc") + n);
        s.desc->setGeometry(12, 82, 644, 30);
        s.desc->setFont(descFont);
        s.desc->setMaxLength(TScheda::Info(TScheda::Desc01).capacity); // what the record's field holds

        // textChanged, unlike textEdited, also fires for setText and clear, so Apri follows names
        // loaded by the editor as well as those set here.
        GuardedConnect(s.file, &QLineEdit::textChanged, this, [this, i] { RegolaApri(i); });
        GuardedConnect(s.sfoglia, &QPushButton::clicked, this, [this, i] { Sfoglia(i); });
        GuardedConnect(s.apri, &QPushButton::clicked, this, [this, i] { Apri(i); });
        GuardedConnect(s.cancella, &PictureButton::clicked, this, [this, i] { Cancella(i); });
    }
    // These named members are second pointers to the widgets in m_slots. The editor fills the
    // boxes through them, so each must keep matching its slot.
    txtFile01 = m_slots[0].file, txtFile02 = m_slots[1].file, txtFile03 = m_slots[2].file;
    txtDesc01 = m_slots[0].desc, txtDesc02 = m_slots[1].desc, txtDesc03 = m_slots[2].desc;
    btnSfoglia01 = m_slots[0].sfoglia, btnSfoglia02 = m_slots[1].sfoglia, btnSfoglia03 = m_slots[2].sfoglia;
    btnApri01 = m_slots[0].apri, btnApri02 = m_slots[1].apri, btnApri03 = m_slots[2].apri;
    imgCancella01 = m_slots[0].cancella, imgCancella02 = m_slots[1].cancella, imgCancella03 = m_slots[2].cancella;

    btnApplica = new QPushButton(QStringLiteral("Applica e chiudi"), this);
    btnApplica->setObjectName(QStringLiteral("btnApplica"));
    btnApplica->setGeometry(380, 516, 170, 34);
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(560, 516, 124, 34);
    // No button is the dialog's default: Enter in a name or description box
    // would otherwise press Sfoglia and open the file chooser. Enter on a
    // focused button still presses it.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    GuardedConnect(btnApplica, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApplicaClick);
    GuardedConnect(btnAnnulla, &QPushButton::clicked, this, &TfrmAllegaCartella::btnAnnullaClick);
}

// The text is trimmed first, so a name made of blanks leaves Apri disabled.
void TfrmAllegaCartella::RegolaApri(int slot)
{
    m_slots[slot].apri->setEnabled(!TextRules::Trim(m_slots[slot].file->text()).isEmpty());
}

void TfrmAllegaCartella::Sfoglia(int slot)
{
    const QString chosen =
        FileDialog::GetOpenFileName(this, QStringLiteral("Selezionare il file da allegare:"),
                                    QStringLiteral("Tutti i file (*.*)"));
    // A cancelled chooser returns an empty path, and the slot keeps what it had.
    if (chosen.isEmpty())
        return;
    // The slot shows, and the record will store, the name the copy gets: a
    // name the record cannot hold (characters outside Windows-1252, too long)
    // is made storable first, and then must not take the place of another
    // file that happens to have the same storable name.
    const QString chosenName = TextRules::Trim(QFileInfo(chosen).fileName());
    QString name = Attachments::StorableName(chosenName);
    // Only a name that had to be altered is swapped for a free one. A name storable as it stands
    // is kept, and if it is already taken the overwrite question below decides.
    if (name != chosenName)
        name = Attachments::FreeName(name);
    m_slots[slot].file->setText(name);
    const QString destination = Attachments::PathOf(name);
    if (destination.isEmpty())
        return;
    // mkpath creates missing parent folders too and succeeds when the folder already exists.
    QDir().mkpath(Attachments::Folder());
    if (QFileInfo::exists(destination)) {
        if (!MessageBox::ConfirmIrreversible(this, QStringLiteral("Attenzione: nella cartella dei documenti allegati è presente un "
                                                      "file con lo stesso nome.\r\n\r\nSi vuole sovrascrivere il file "
                                                      "esistente?")))
            return;
    }
    // A failed copy keeps the name in the slot, but the user must know that
    // the file did not arrive (a full disk leaves nothing to open).
    QString error;
    // The copy is made now, not on Applica: leaving with Annulla drops the name but does not
    // remove the copied file.
    if (Attachments::Copy(chosen, destination, &error) == Attachments::CopyResult::Failed)
        MessageBox::ShowPlain(this, QStringLiteral("Attenzione: impossibile copiare il file nella cartella dei documenti "
                                                   "allegati.\r\n\r\n") + error);
}

void TfrmAllegaCartella::Apri(int slot)
{
    const QString name = TextRules::Trim(m_slots[slot].file->text());
    // Tested before the path is built, so a name judged to be a program never gets as far as
    // TMisc::Open.
    if (Attachments::IsProgram(name)) {
        MessageBox::ShowWarning(this, QStringLiteral("Attenzione: il file allegato \"%1\" è un programma o un "
                                                     "collegamento, non un documento. Per sicurezza Vellora non lo "
                                                     "apre: aprirlo potrebbe avviare un programma sul computer.")
                                          .arg(name));
        return;
    }
    const QString path = Attachments::PathOf(name);
    if (!path.isEmpty())
        TMisc::Open(QLatin1Char('"') + path + QLatin1Char('"'));
}

// Empties only the name box, which in turn disables Apri. The description and the file in the
// attachments folder stay.
void TfrmAllegaCartella::Cancella(int slot) { m_slots[slot].file->clear(); }

void TfrmAllegaCartella::btnApplicaClick()
{
    // Without the mark set by cmdAllegaClick nothing is written and the window stays open.
    if (TextRules::Trim(lblMemory) != QLatin1String("proprietari"))
        return;
    // Pointers to the editor's own strings, so frmProprietari must be set by now. The editor
    // compares these strings in HasUnsavedChanges, so a changed attachment counts as an unsaved
    // edit of the record.
    QString *files[3] = {&frmProprietari->lblFile01, &frmProprietari->lblFile02, &frmProprietari->lblFile03};
    QString *descs[3] = {&frmProprietari->lblDesc01, &frmProprietari->lblDesc02, &frmProprietari->lblDesc03};
    for (int i = 0; i < 3; ++i) {
        *files[i] = TextRules::Trim(m_slots[i].file->text());
        *descs[i] = TextRules::Trim(m_slots[i].desc->text());
    }
    accept();
}

// Closes without asking, unlike Escape, and leaves the editor's strings as they were.
void TfrmAllegaCartella::btnAnnullaClick() { reject(); }

// Texts are taken untrimmed, so even an added space counts as a change.
QStringList TfrmAllegaCartella::Testi() const
{
    QStringList texts;
    for (const Slot &s : m_slots)
        texts << s.file->text() << s.desc->text();
    return texts;
}

void TfrmAllegaCartella::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for instance on restoring a minimised
    // window. Taking the snapshot again then would make pending edits look unchanged.
    if (!event->spontaneous())
        m_testiMostrati = Testi();
}

void TfrmAllegaCartella::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the window as Annulla does, but never throws away files
    // chosen or descriptions typed without asking first.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        // Guard wraps the lambda and the trailing parentheses run it at once. The return inside
        // leaves only the lambda, which keeps the window open when the user declines.
        Guard([this] {
            if (Testi() != m_testiMostrati
                && !MessageBox::Confirm(this, QStringLiteral("Attenzione: le modifiche agli allegati non sono state "
                                                             "applicate.\r\n\r\nSi vuole chiudere la finestra "
                                                             "senza applicarle?")))
                return;
            reject();
        })();
        // Escape must not reach QDialog::keyPressEvent, which would reject the dialog even after
        // the user chose to stay.
        return;
    }
    QDialog::keyPressEvent(event);
}
