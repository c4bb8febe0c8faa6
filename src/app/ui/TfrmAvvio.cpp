/*
 * Builds the program's start window and passes its clicks on to the window or service that handles
 * them. The constructor places pictures at fixed positions on a panel, leaves their drawing to
 * lambdas that run at the first paint, and connects the clicks to the slots. The large tiles hand
 * over to other windows through WindowFlow, while the small icons open modal dialogs that are
 * deleted once they return. The archive tools can bring back a file and a record number, which are
 * then loaded into the record editor.
 */
#include "app/ui/TfrmAvvio.h"

#include "widgets/CentredPanel.h"
#include "widgets/Guard.h"
#include "base/AppSettings.h"
#include "base/TMisc.h"
#include "widgets/Artwork.h"
#include "widgets/GradientWidget.h"
#include "widgets/LaterSize.h"
#include "widgets/LinkLabel.h"
#include "widgets/Modal.h"
#include "widgets/PictureButton.h"
#include "widgets/ShowHelp.h"
#include "app/ui/TfrmInfo.h"
#include "app/ui/TfrmSplash.h"
#include "app/ui/TfrmStrumenti.h"
#include "backup/ui/TfrmCopia.h"
#include "editor/ui/TfrmProprietari.h"
#include "storage/TArchivio.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowFlow.h"
#include "archives/ui/TfrmApriArchivio.h"
#include "archives/ui/TfrmApriRegistro.h"
#include "archives/ui/TfrmCreaArchivio.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>

TfrmAvvio *frmAvvio = nullptr;

namespace {
// The windows of the subsystems go back to this window through the kit's
// WindowFlow, which learns it when the program is loaded.
const bool g_startWired = [] {
    // The lambda reads frmAvvio at each call. The pointer is still null while the globals are
    // being initialised, so passing its value here would pass null.
    WindowFlow::SetStartWindow([] { return static_cast<QWidget *>(frmAvvio); });
    return true;
}();
} // namespace

namespace {
// A QColor built from one number ignores the top byte: this is the opaque colour 93, 133, 166.
const QColor kTop(0xFF5D85A6);
const QColor kBottom(Qt::white);
} // namespace

TfrmAvvio::TfrmAvvio(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAvvio"));
    setWindowTitle(QStringLiteral(" Vellora 3.0"));
    resize(1016, 713);

    panContainer = new QWidget(this);
    new CentredPanel(this, panContainer); // centred, or scrolled on a small screen
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->resize(995, 692);

    // Created before the pictures so that it lies under them: Qt stacks later children of the same
    // parent on top.
    shpSfondo = new GradientWidget(panContainer, Qt::white, Qt::white);
    shpSfondo->setObjectName(QStringLiteral("shpSfondo"));
    shpSfondo->setGeometry(4, 4, 986, 684);
    shpSfondo->setBorder(QColor(0xFFCDDFEE));

    using Artwork::Symbol;
    // The size is written twice, in the geometry and in the drawing, here 826 by 54. A change to
    // one needs the same change in the other.
    imgTitolo = picture("imgTitolo", {86, 22, 826, 54},
                        [] { return Artwork::Banner({826, 54}, QStringLiteral("Vellora 3.0")); }, false);
    imgSottotitolo = picture("imgSottotitolo", {17, 80, 961, 22},
                             [] { return Artwork::Strip({961, 22}, QStringLiteral("Anagrafe condominiale: archivio dei "
                                                                      "proprietari e degli immobili")); },
                             false);
    // The tiles form three columns 308 wide with 18 between them: 18 + 308 + 18 gives 344, and 344
    // + 308 + 18 gives 670.
    imgCondominio = picture("imgCondominio", {18, 148, 308, 368},
                            [] { return Artwork::Tile({308, 368}, Symbol::Building, QStringLiteral("Crea l'archivio di un condominio")); }, true);
    imgProprietari = picture("imgProprietari", {344, 148, 308, 368},
                             [] { return Artwork::Tile({308, 368}, Symbol::Owners, QStringLiteral("Schede di proprietari e immobili")); }, true);
    imgRegistro = picture("imgRegistro", {670, 148, 308, 368},
                          [] { return Artwork::Tile({308, 368}, Symbol::Registry, QStringLiteral("Esporta il registro in Excel")); }, true);
    // The three captions share one font: the one that fits the widest.
    const QStringList captions = {QStringLiteral("NUOVO CONDOMINIO"), QStringLiteral("PROPRIETARI E IMMOBILI"),
                                  QStringLiteral("REGISTRO CONDOMINIALE")};
    const QColor base(0x2F, 0x5F, 0x8F);
    // List and colour are captured by value, because the lambda runs at the first paint, when the
    // constructor's locals no longer exist.
    btnCondominio = picture("btnCondominio", {17, 526, 306, 73},
                            [captions, base] { return Artwork::CaptionButton({306, 73}, captions[0], base, captions); }, true);
    btnProprietari = picture("btnProprietari", {343, 526, 306, 73},
                             [captions, base] { return Artwork::CaptionButton({306, 73}, captions[1], base, captions); }, true);
    btnRegistro = picture("btnRegistro", {669, 526, 306, 73},
                          [captions, base] { return Artwork::CaptionButton({306, 73}, captions[2], base, captions); }, true);
    btnCondominio->setCaption(QStringLiteral("NUOVO CONDOMINIO"));
    btnProprietari->setCaption(QStringLiteral("PROPRIETARI E IMMOBILI"));
    btnRegistro->setCaption(QStringLiteral("REGISTRO CONDOMINIALE"));
    imgSito = picture("imgSito", {17, 628, 961, 22}, [] { return Artwork::Strip({961, 22}, AppSettings::WebSite()); }, true);
    imgInfo = picture("imgInfo", {14, 14, 30, 30}, [] { return Artwork::Icon({30, 30}, Symbol::Info); }, true);
    imgGuida = picture("imgGuida", {952, 16, 29, 28}, [] { return Artwork::Icon({29, 28}, Symbol::Help); }, true);
    imgCopyright = picture("imgCopyright", {16, 660, 23, 22}, [] { return Artwork::Icon({23, 22}, Symbol::Copyright); }, true);
    imgStrumenti = picture("imgStrumenti", {48, 660, 23, 22}, [] { return Artwork::Icon({23, 22}, Symbol::Check); }, true);
    imgStrumenti->setToolTip(QStringLiteral("Strumenti per l'archivio di un condominio"));
    imgCopia = picture("imgCopia", {236, 660, 23, 22}, [] { return Artwork::Icon({23, 22}, Symbol::Document); }, true);
    imgCopia->setToolTip(QStringLiteral("Copia di sicurezza e ripristino"));
    // The two icons alone were found only by their tooltips: each has its
    // caption beside it, which clicks as the icon does.
    lnkStrumenti = new LinkLabel(QStringLiteral("Strumenti archivio"), panContainer);
    lnkStrumenti->setObjectName(QStringLiteral("lnkStrumenti"));
    QFont small = lnkStrumenti->font();
    small.setPointSize(10); // a footnote of the window, below the site's strip
    // The font comes before the size adjustment below, since the room the text needs depends on
    // it.
    lnkStrumenti->setFont(small);
    // The icon ends at 48 + 23 = 71 and the caption starts 5 pixels later. The other pair keeps
    // the same gap: 236 + 23 = 259, then 264.
    lnkStrumenti->move(76, 663);
    AdjustSizeWhenShown(lnkStrumenti);
    lnkStrumenti->AttachIcon(imgStrumenti);
    // Copied from the icon, whose tooltip must therefore be set before this line.
    lnkStrumenti->setToolTip(imgStrumenti->toolTip());
    lnkCopia = new LinkLabel(QStringLiteral("Copia di sicurezza"), panContainer);
    lnkCopia->setObjectName(QStringLiteral("lnkCopia"));
    lnkCopia->setFont(small);
    lnkCopia->move(264, 663);
    AdjustSizeWhenShown(lnkCopia);
    lnkCopia->AttachIcon(imgCopia);
    lnkCopia->setToolTip(imgCopia->toolTip());
    imgEsci = picture("imgEsci", {960, 662, 17, 18}, [] { return Artwork::Icon({17, 18}, Symbol::Exit, QColor(0xB0, 0x20, 0x20)); }, true);

    // A tile and the caption button under it share one handler.
    GuardedConnect(imgCondominio, &PictureButton::clicked, this, &TfrmAvvio::imgCondominioClick);
    GuardedConnect(btnCondominio, &PictureButton::clicked, this, &TfrmAvvio::imgCondominioClick);
    GuardedConnect(imgProprietari, &PictureButton::clicked, this, &TfrmAvvio::imgProprietariClick);
    GuardedConnect(btnProprietari, &PictureButton::clicked, this, &TfrmAvvio::imgProprietariClick);
    GuardedConnect(imgRegistro, &PictureButton::clicked, this, &TfrmAvvio::imgRegistroClick);
    GuardedConnect(btnRegistro, &PictureButton::clicked, this, &TfrmAvvio::imgRegistroClick);
    GuardedConnect(imgInfo, &PictureButton::clicked, this, &TfrmAvvio::imgInfoClick);
    GuardedConnect(imgCopyright, &PictureButton::clicked, this, &TfrmAvvio::imgCopyrightClick);
    // The icons click through their captions (AttachIcon).
    GuardedConnect(lnkStrumenti, &LinkLabel::clicked, this, &TfrmAvvio::imgStrumentiClick);
    GuardedConnect(lnkCopia, &LinkLabel::clicked, this, &TfrmAvvio::imgCopiaClick);
    GuardedConnect(imgGuida, &PictureButton::clicked, this, &TfrmAvvio::imgGuidaClick);
    GuardedConnect(imgSito, &PictureButton::clicked, this, &TfrmAvvio::imgSitoClick);
    GuardedConnect(imgEsci, &PictureButton::clicked, this, &TfrmAvvio::imgEsciClick);

    FormCreate();
}

// Makes one picture as a child of the panel, which therefore deletes it. The drawing function is
// only stored here, so it must not hold references to the caller's locals. Pictures passed as not
// clickable, such as the title, serve as decoration.
PictureButton *TfrmAvvio::picture(const char *name, QRect geometry, std::function<QPixmap()> draw, bool clickable)
{
    auto *p = new PictureButton(panContainer);
    p->setObjectName(QString::fromLatin1(name));
    p->setGeometry(geometry);
    p->setPixmapLater(std::move(draw)); // drawn when the window is first painted
    p->setClickable(clickable);
    return p;
}

void TfrmAvvio::FormCreate() { AppFormats::Install(); }

// Maximises the window whenever it is shown, so one that the user had made smaller comes back at
// full size. The flag is added to the current state, which keeps the other state flags, and
// nothing is set when the window is already maximised.
void TfrmAvvio::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!(windowState() & Qt::WindowMaximized))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmAvvio::paintEvent(QPaintEvent *) { PaintVerticalGradient(this, kTop, kBottom); }

// Closing the window ends the whole program, through the same call as imgEsciClick.
void TfrmAvvio::closeEvent(QCloseEvent *event)
{
    event->accept();
    WindowFlow::EndProgram();
}

// In these three slots the target global is read at the click, not when the connection is made, so
// it has to be set only by then.
void TfrmAvvio::imgCondominioClick() { WindowFlow::HandOver(frmCreaArchivio, this); }
void TfrmAvvio::imgProprietariClick() { WindowFlow::HandOver(frmApriArchivio, this); }
void TfrmAvvio::imgRegistroClick() { WindowFlow::HandOver(frmApriRegistro, this); }

void TfrmAvvio::imgInfoClick()
{
    // The dialog is a child of this window. Without the delete below, each click would leave one
    // more closed dialog in memory until this window is destroyed.
    auto *window = new TfrmInfo(this);
    Modal::Exec(window);
    delete window;
}

void TfrmAvvio::imgCopyrightClick()
{
    auto *window = new TfrmSplash(this);
    Modal::Exec(window);
    delete window;
}

// The archive tools. A problem double-clicked there opens its record in the
// record editor, on that condominium, as the records chooser would.
void TfrmAvvio::imgStrumentiClick()
{
    auto *window = new TfrmStrumenti(this);
    Modal::Exec(window);
    // The answers are members of the dialog, so they are copied out before it is deleted.
    const QString file = window->sceltaFile;
    const int numero = window->sceltaNumero;
    const QString name = window->cmbArchivio->currentText();
    delete window;
    // The file stays empty when the dialog was closed without a double-click on a problem; then
    // there is nothing to open.
    if (file.isEmpty() || numero < 1)
        return;
    TScheda scheda;
    // The record is read from the file again, not taken from the results table, which holds only
    // single fields. The archive object lives inside the try block, so it is destroyed before the
    // editor is given the same file.
    try {
        TArchivio archivio;
        archivio.Apri(file, TArchivio::Modo::Lettura);
        archivio.Posiziona(numero);
        int letto = 0;
        // Caught just below, so a record that is gone is reported in the same way as an archive
        // that cannot be read.
        if (!archivio.Leggi(scheda, letto))
            throw ArchiveError(QStringLiteral("La scheda numero %1 non è più in archivio.").arg(numero));
    } catch (const ArchiveError &e) {
        MessageBox::ShowError(this, e.message());
        return;
    }
    RecordEditor *editor = frmProprietari;
    // The archive goes first, since the record number has a meaning only within it.
    editor->OpenArchive(file, name, this);
    editor->LoadRecord(scheda, numero);
}

void TfrmAvvio::imgCopiaClick()
{
    auto *window = new TfrmCopia(this);
    Modal::Exec(window);
    delete window;
}

void TfrmAvvio::imgGuidaClick() { ShowHelpTopic(this, HelpTopic::Avvio); }
void TfrmAvvio::imgSitoClick() { TMisc::Open(AppSettings::WebSite()); }
void TfrmAvvio::imgEsciClick() { WindowFlow::EndProgram(); }
