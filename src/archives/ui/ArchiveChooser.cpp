/*
 * Shows the archives of the program folder in a list and lets the user open or delete the selected
 * one. A show that comes from the program refills the list through Elenca; opening puts the full
 * path in lblFile and passes on to ApriScelto, which a derived class supplies, while deleting uses
 * the same field and then lists again. lblFile is thus shared working state, holding the program
 * folder after a listing and one archive during an action. Cancelling just closes the widget, so a
 * derived closeEvent decides where that leads.
 */
#include "archives/ui/ArchiveChooser.h"

#include "widgets/CentredPanel.h"
#include "widgets/Guard.h"
#include "base/AppSettings.h"
#include "base/ProgramFolder.h"
#include "widgets/Artwork.h"
#include "widgets/GradientWidget.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"
#include "widgets/ShowHelp.h"
#include "archives/ArchiveNames.h"
#include "history/JournalWriter.h"
#include "storage/TextRules.h"

#include <QFile>
#include <QShowEvent>
#include <QFileInfo>
#include <QLabel>
#include <QKeyEvent>
#include <QListWidget>

// The list is not filled here. Elenca is virtual, and a call from this constructor would reach the
// base version instead of a derived one; showEvent calls it once the object is complete.
ArchiveChooser::ArchiveChooser(const QString &caption, const QString &bannerTitle, QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(caption);
    resize(1016, 713);

    m_container = new QWidget(this);
    m_container->setObjectName(QStringLiteral("panContainer"));
    new CentredPanel(this, m_container); // centred, or scrolled on a small screen
    m_container->resize(760, 600);
    auto *bkgSfondo01 = new GradientWidget(m_container, Qt::white, QColor(0xFFE3EEF7));
    bkgSfondo01->setGeometry(0, 0, 760, 600);
    bkgSfondo01->setBorder(QColor(0xFF87AECF), 2);

    icoIstruzioni = new PictureButton(m_container);
    icoIstruzioni->setObjectName(QStringLiteral("icoIstruzioni"));
    icoIstruzioni->setClickable(false);
    icoIstruzioni->setGeometry(30, 16, 650, 110);
    // bannerTitle is captured by copy because the picture is drawn later, when the reference
    // passed to the constructor may be gone.
    icoIstruzioni->setPixmapLater([bannerTitle] { return Artwork::Banner(
        {650, 110}, bannerTitle,
        {QStringLiteral("Selezionare il condominio nell'elenco e premere Apri archivio;"),
         QStringLiteral("il cestino elimina l'archivio selezionato,"),
         QStringLiteral("Annulla torna alla schermata iniziale.")}); });

    imgGuida = new PictureButton(m_container);
    imgGuida->setObjectName(QStringLiteral("imgGuida"));
    imgGuida->setGeometry(715, 16, 29, 28);
    imgGuida->setPixmapLater([] { return Artwork::Icon({29, 28}, Artwork::Symbol::Help); });

    auto *sfoBonificiEmessi = new GradientWidget(m_container, QColor(0xFFC8D6E3), QColor(0xFFC8D6E3));
    // Reaches 4 pixels beyond the list on each side (26 = 30 - 4, 708 = 700 + 8) and so serves as
    // its frame. It is created before lstFiles, which keeps it underneath; move the two together.
    sfoBonificiEmessi->setGeometry(26, 136, 708, 348);

    lstFiles = new QListWidget(m_container);
    lstFiles->setObjectName(QStringLiteral("lstFiles"));
    lstFiles->setGeometry(30, 140, 700, 340);
    lstFiles->setSelectionMode(QAbstractItemView::SingleSelection);

    lblCreati = new QLabel(QStringLiteral("Sono stati creati 0 condomini."), m_container);
    lblCreati->setObjectName(QStringLiteral("lblCreati"));
    lblCreati->setGeometry(30, 490, 700, 24);
    QFont countFont(QStringLiteral("Verdana"));
    countFont.setStyleHint(QFont::SansSerif);
    countFont.setPointSize(12);
    lblCreati->setFont(countFont);
    lblCreati->setStyleSheet(QStringLiteral("color: #008000;"));

    btnApri = new PictureButton(m_container);
    btnApri->setObjectName(QStringLiteral("btnApri"));
    btnApri->setGeometry(300, 530, 200, 50);
    btnApri->setCaption(QStringLiteral("Apri archivio"));
    // The closure keeps the caption as it is now, so a later setCaption does not change the text
    // drawn by this closure.
    btnApri->setPixmapLater([caption = btnApri->caption()] { return Artwork::CaptionButton({200, 50}, caption); });

    btnElimina = new PictureButton(m_container);
    btnElimina->setObjectName(QStringLiteral("btnElimina"));
    btnElimina->setGeometry(30, 530, 50, 50);
    btnElimina->setPixmapLater([] { return Artwork::Icon({50, 50}, Artwork::Symbol::Bin, QColor(0x8A, 0x2A, 0x2A)); });

    btnAnnulla = new PictureButton(m_container);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(515, 530, 215, 50);
    btnAnnulla->setCaption(QStringLiteral("Annulla"));
    btnAnnulla->setPixmapLater([caption = btnAnnulla->caption()] { return Artwork::CaptionButton({215, 50}, caption, QColor(0x8A, 0x8A, 0x8A)); });

    GuardedConnect(btnApri, &PictureButton::clicked, this, &ArchiveChooser::btnApriClick);
    // A double click or Enter on a line opens that archive, as Apri does.
    GuardedConnect(lstFiles, &QListWidget::itemDoubleClicked, this, &ArchiveChooser::btnApriClick);
    // Key presses of the list reach eventFilter before the list itself handles them.
    lstFiles->installEventFilter(this);
    GuardedConnect(btnElimina, &PictureButton::clicked, this, &ArchiveChooser::btnEliminaClick);
    GuardedConnect(btnAnnulla, &PictureButton::clicked, this, &ArchiveChooser::btnAnnullaClick);
    GuardedConnect(imgGuida, &PictureButton::clicked, this, &ArchiveChooser::imgGuidaClick);

    AppFormats::Install();
}

// Rereads the folder from scratch, so no line or selection of an earlier listing survives.
// Painting is suspended during the refill and must be switched on again at the end, or the list
// would stay frozen.
void ArchiveChooser::Elenca()
{
    lblFile.clear();
    lblFile = ProgramFolder();
    lstFiles->setUpdatesEnabled(false);
    lstFiles->clear();
    QFont itemFont(QStringLiteral("Courier New"));
    itemFont.setStyleHint(QFont::Monospace);
    itemFont.setPointSize(14);
    // A folder that cannot be read simply lists nothing.
    for (const QString &name : ArchiveNames::List(lblFile)) {
        // Passing the list as parent appends the item and hands over its ownership; the clear() of
        // the next listing deletes it.
        auto *item = new QListWidgetItem(name, lstFiles);
        item->setFont(itemFont);
        item->setForeground(QColor(0xFF000000));
    }
    lblCreati->setText(QStringLiteral("Sono stati creati %1 condomini.").arg(lstFiles->count()));
    // Nothing is preselected after a listing, so opening and deleting both need a deliberate
    // choice by the user.
    lstFiles->setCurrentRow(-1);
    lstFiles->clearSelection();
    lstFiles->setUpdatesEnabled(true);
}

void ArchiveChooser::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restoring the minimised window keeps the list and the selection; only
    // the window flow's show lists the folder again.
    if (event->spontaneous())
        return;
    // The flag is added to the present window state, which leaves the other state flags as they
    // were.
    if (!(windowState() & Qt::WindowMaximized))
        setWindowState(windowState() | Qt::WindowMaximized);
    // A virtual call: a derived chooser can reset its own state each time the list is refilled.
    Elenca();
}

bool ArchiveChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstFiles && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return is the main key and Enter the one on the keypad. Without a selected line the key
        // goes on to the normal handling, so no warning appears.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && lstFiles->currentItem()
            && lstFiles->currentItem()->isSelected()) {
            // Called directly and not through a connected signal, so the guard has to be applied
            // by hand here.
            Guard([this] { btnApriClick(); })();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ArchiveChooser::paintEvent(QPaintEvent *) { PaintVerticalGradient(this, QColor(0xFF427AA8), Qt::white); }

// Checks that there is something to open and that a line is chosen, then stores the path before
// calling ApriScelto, which relies on lblFile.
void ArchiveChooser::btnApriClick()
{
    if (lstFiles->count() == 0) {
        MessageBox::ShowWarning(this, QStringLiteral("Attenzione: l'elenco non contiene nessun condominio."));
        return;
    }
    QListWidgetItem *item = lstFiles->currentItem();
    // The current item can exist without being selected, so both conditions are tested; otherwise
    // an archive that is not highlighted could be opened.
    if (!item || !item->isSelected()) {
        MessageBox::ShowWarning(this, QStringLiteral("Attenzione: selezionare il condominio dall'elenco prima di "
                                                     "premere il pulsante Apri archivio."));
        return;
    }
    // The listed name exactly: " Rossi.vlr" and "Rossi.vlr" are two archives.
    lblFile = ProgramFolder() + item->text();
    ApriScelto();
}

void ArchiveChooser::btnEliminaClick()
{
    if (lstFiles->count() == 0) {
        MessageBox::ShowWarning(this, QStringLiteral("Attenzione: l'elenco non contiene nessun condominio."));
        return;
    }
    QListWidgetItem *item = lstFiles->currentItem();
    if (!item || !item->isSelected()) {
        MessageBox::ShowWarning(this, QStringLiteral("Attenzione: selezionare dall'elenco l'archivio del condominio "
                                                     "da eliminare prima di premere il pulsante del cestino."));
        return;
    }
    // Asked before lblFile or the disk is touched, so a refusal leaves everything as it was.
    if (!MessageBox::ConfirmIrreversible(this, QStringLiteral(
            "Si sta per eliminare l'archivio del condominio selezionato. Si ricorda che il file eliminato non "
            "potrà essere recuperato.\r\n\r\nSi conferma l'eliminazione dell'archivio?")))
        return;
    lblFile = ProgramFolder() + item->text(); // untrimmed, as for Apri
    // The return value is not used: success is judged by what lies at the path afterwards, so a
    // file that had already disappeared also counts as deleted.
    QFile::remove(lblFile);
    // exists() follows links and answers false for a link whose target is gone; the second test
    // notices that the link itself is still there.
    if (!QFileInfo::exists(lblFile) && !QFileInfo(lblFile).isSymLink()) {
        MessageBox::ShowInformation(this, QStringLiteral("L'archivio del condominio è stato eliminato con successo."));
        // Its history goes with it: a condominium created later under the
        // same name must not show a past that is not its own.
        const QString journal = History::JournalPathFor(lblFile);
        // An archive without a history passes silently; the warning appears just when a history is
        // there and cannot be removed.
        if ((QFileInfo::exists(journal) || QFileInfo(journal).isSymLink()) && !QFile::remove(journal))
            MessageBox::ShowWarning(this, QStringLiteral(
                "Attenzione: non è stato possibile eliminare lo storico delle modifiche del condominio (%1).\r\n\r\n"
                "Eliminatelo prima di creare un nuovo condominio con lo stesso nome.").arg(journal));
    } else {
        MessageBox::ShowWarning(this, QStringLiteral(
            "Attenzione: non è stato possibile eliminare l'archivio del condominio selezionato.\r\n\r\n"
            "Il file potrebbe essere in uso da parte di un altro programma oppure protetto da scrittura."));
    }
    // The list is reread after a failure too, so it shows what the folder really holds. Elenca
    // then sets lblFile to the program folder again.
    lblFile.clear();
    Elenca();
}

void ArchiveChooser::btnAnnullaClick() { close(); }

void ArchiveChooser::imgGuidaClick() { ShowHelpTopic(this, Argomento()); }
