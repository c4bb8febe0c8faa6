/*
 * Asks for the name of a new condominium and creates its empty archive file in the program folder.
 * Key presses are filtered while the user types, but the name is judged as a whole in
 * btnApplicaClick, which checks it step by step, creates the file and closes the window. Cancel,
 * Escape and success all end in closeEvent, which hands over to the start window. The widget is
 * reused, so each show that comes from the program empties the box.
 */
#include "archives/ui/TfrmCreaArchivio.h"

#include "widgets/CentredPanel.h"
#include "widgets/Guard.h"
#include "base/AppSettings.h"
#include "base/FileNames.h"
#include "base/ProgramFolder.h"
#include "widgets/Artwork.h"
#include "widgets/BoxHighlight.h"
#include "widgets/GradientWidget.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"
#include "widgets/ShowHelp.h"
#include "widgets/WindowFlow.h"
#include "archives/ArchiveNames.h"
#include "storage/TextRules.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <stdexcept>

TfrmCreaArchivio *frmCreaArchivio = nullptr;

TfrmCreaArchivio::TfrmCreaArchivio(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCreaArchivio"));
    setWindowTitle(QStringLiteral(" Vellora 3.0 - Creazione nuovo condominio"));
    resize(1016, 713);

    m_container = new QWidget(this);
    m_container->setObjectName(QStringLiteral("panContainer"));
    // The children are placed at fixed coordinates inside a container of 760 by 420, so a larger
    // window changes the container's surroundings and not the layout in it.
    new CentredPanel(this, m_container); // centred, or scrolled on a small screen
    m_container->resize(760, 420);
    auto *bkgSfondo01 = new GradientWidget(m_container, Qt::white, QColor(0xFFE3EEF7));
    bkgSfondo01->setGeometry(0, 0, 760, 420);
    bkgSfondo01->setBorder(QColor(0xFF87AECF), 2);

    icoIstruzioni = new PictureButton(m_container);
    icoIstruzioni->setObjectName(QStringLiteral("icoIstruzioni"));
    icoIstruzioni->setClickable(false);
    icoIstruzioni->setGeometry(30, 20, 650, 110);
    icoIstruzioni->setPixmapLater([] { return Artwork::Banner(
        {650, 110}, QStringLiteral("Nuovo condominio"),
        {QStringLiteral("Digitare il nome completo del condominio da archiviare,"),
         QStringLiteral("usando parole chiave che lo identifichino senza ambiguità,"),
         QStringLiteral("quindi premere il pulsante Applica e chiudi.")}); });

    imgGuida = new PictureButton(m_container);
    imgGuida->setObjectName(QStringLiteral("imgGuida"));
    imgGuida->setGeometry(715, 16, 29, 28);
    imgGuida->setPixmapLater([] { return Artwork::Icon({29, 28}, Artwork::Symbol::Help); });

    auto *caption = new QLabel(QStringLiteral("Nome del condominio:"), m_container);
    caption->setGeometry(30, 160, 400, 24);
    QFont captionFont(QStringLiteral("Verdana"));
    captionFont.setPixelSize(14);
    caption->setFont(captionFont);

    txtFile = new QLineEdit(m_container);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    txtFile->setGeometry(30, 188, 700, 40);
    QFont boxFont(QStringLiteral("Verdana"));
    boxFont.setStyleHint(QFont::SansSerif);
    boxFont.setPointSize(16);
    boxFont.setBold(true);
    txtFile->setFont(boxFont);
    // Lets eventFilter see the keys before the box inserts their characters.
    txtFile->installEventFilter(this);
    BoxHighlight::Install(txtFile);

    btnApplica = new PictureButton(m_container);
    btnApplica->setObjectName(QStringLiteral("btnApplica"));
    btnApplica->setGeometry(330, 330, 200, 50);
    btnApplica->setCaption(QStringLiteral("Applica e chiudi"));
    btnApplica->setPixmapLater([caption = btnApplica->caption()] { return Artwork::CaptionButton({200, 50}, caption); });
    btnAnnulla = new PictureButton(m_container);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(545, 330, 185, 50);
    btnAnnulla->setCaption(QStringLiteral("Annulla"));
    btnAnnulla->setPixmapLater([caption = btnAnnulla->caption()] { return Artwork::CaptionButton({185, 50}, caption, QColor(0x8A, 0x8A, 0x8A)); });

    GuardedConnect(btnApplica, &PictureButton::clicked, this, &TfrmCreaArchivio::btnApplicaClick);
    GuardedConnect(btnAnnulla, &PictureButton::clicked, this, &TfrmCreaArchivio::btnAnnullaClick);
    GuardedConnect(imgGuida, &PictureButton::clicked, this, &TfrmCreaArchivio::imgGuidaClick);

    // FormCreate
    AppFormats::Install();
    // Counts the characters without the extension: 250 plus the four of ".vlr" give 254. This is a
    // first limit; FitsFileSystem still decides for the actual folder.
    txtFile->setMaxLength(250);
}

void TfrmCreaArchivio::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restoring the minimised window is no new use of it: the name typed
    // so far stays.
    if (event->spontaneous())
        return;
    if (!(windowState() & Qt::WindowMaximized))
        setWindowState(windowState() | Qt::WindowMaximized);
    // The window object outlives each use, so the name left from the previous one is removed here.
    txtFile->clear();
    txtFile->setFocus();
}

void TfrmCreaArchivio::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps Qt from closing the widget itself; leaving the window is the work
    // of HandOver.
    event->ignore();
    WindowFlow::HandOver(WindowFlow::StartWindow(), this);
}

void TfrmCreaArchivio::paintEvent(QPaintEvent *) { PaintVerticalGradient(this, QColor(0xFF427AA8), Qt::white); }

// Swallows the characters that do not belong in a file name. Pasted text is
// not filtered here; the creation refuses unsafe names.
bool TfrmCreaArchivio::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtFile && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            return false; // not a character: on to the window, where it is Annulla
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Arrows and similar keys carry no text, so the loop does nothing and they reach the box.
        // One filtered character is enough to drop the whole key press.
        for (const QChar c : text)
            if (ArchiveNames::IsFilteredCharacter(c))
                return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmCreaArchivio::keyPressEvent(QKeyEvent *event)
{
    // Escape leaves as Annulla does.
    if (event->key() == Qt::Key_Escape) {
        // Accepted so that the key is not passed on to a parent widget as well.
        event->accept();
        Guard([this] { btnAnnullaClick(); })();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Checks run from the name alone to the disk: empty, not allowed, too long, already used. Each
// refusal returns with the window still open and the typed text in place, so the user can correct
// it.
void TfrmCreaArchivio::btnApplicaClick()
{
    // After a refusal for an empty, disallowed or overlong name the field stays empty; a duplicate
    // or a failed creation leaves the attempted path in it.
    lblFile.clear();
    // Trimmed before the checks, so that a name of nothing but blanks is treated as empty and the
    // file name carries no blanks from the ends of the box.
    const QString name = TextRules::Trim(txtFile->text());
    if (name.isEmpty()) {
        MessageBox::ShowWarning(this, QStringLiteral("Attenzione: per creare l'archivio di un nuovo condominio è "
                                                     "necessario indicarne il nome."));
        txtFile->setFocus();
        return;
    }
    // Needed even for typed names: the key filter sees single characters, while a reserved name
    // such as CON consists of ordinary letters.
    if (!ArchiveNames::IsSafeName(name)) {
        MessageBox::ShowWarning(this, QStringLiteral(
            "Attenzione: il nome del condominio non può contenere i caratteri < > : \" / \\ | ? * né caratteri "
            "di controllo, non può terminare con uno spazio o con un punto e non può essere un nome riservato "
            "dal sistema (CON, PRN, AUX, NUL, da COM0 a COM9, da LPT0 a LPT9).\r\n\r\nInserire un nome diverso."));
        txtFile->setFocus();
        return;
    }
    // Measured with the extension, since the complete file name is what has to fit.
    if (!FileNames::FitsFileSystem(ProgramFolder(), name + QStringLiteral(".vlr"))) {
        MessageBox::ShowWarning(this, QStringLiteral(
            "Attenzione: il nome del condominio è troppo lungo per diventare il nome di un file in questa "
            "cartella.\r\n\r\nInserire un nome più breve."));
        txtFile->setFocus();
        return;
    }
    lblFile = ProgramFolder() + name + QStringLiteral(".vlr");
    if (QFileInfo::exists(lblFile)) {
        MessageBox::ShowWarning(this, QStringLiteral(
            "Attenzione: il nome del condominio indicato è già stato utilizzato in precedenza.\r\n\r\n"
            "Inserire un nome diverso oppure, se si desidera aprire l'archivio di un condominio già creato, "
            "premere il pulsante Proprietari e immobili."));
        return;
    }
    // NewOnly: an archive that appeared meanwhile is never truncated.
    QFile file(lblFile);
    // The exception leaves the method before the success message and close(), and carries the
    // system's reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw std::runtime_error(file.errorString().toStdString());
    // Nothing is written: a new archive is a file of zero bytes, which means zero records.
    file.close();
    MessageBox::ShowInformation(this, QStringLiteral(
        "Il file di archivio relativo al nuovo condominio è stato creato con successo.\r\n\r\n"
        "E' ora possibile visualizzarlo nell'elenco dei condomini esistenti."));
    close();
}

void TfrmCreaArchivio::btnAnnullaClick() { close(); }

void TfrmCreaArchivio::imgGuidaClick() { ShowHelpTopic(this, HelpTopic::CreaArchivio); }
