/*
 * Searches the editor's archive by several fields and lists the matches, using two pages in one
 * window: the filter page, visible at first, and the result page, which takes its place after a
 * successful search. One index, the filter's position in kFiltri, ties together its caption, its
 * box, its highlight and its text in the search. Pressing the search button shows the waiting
 * line, and the click that follows collects the texts, runs the search and fills the result page.
 * Nothing here leads back to the filter page, so another search takes a new window.
 */
#include "lookup/ui/TfrmTrovaCondomini.h"
#include "widgets/Artwork.h"

#include "widgets/Guard.h"
#include "base/AppSettings.h"
#include "widgets/GradientWidget.h"
#include "widgets/LaterPicture.h"
#include "widgets/MessageBox.h"
#include "output/ui/ListPrint.h"
#include "lookup/ui/LookupLook.h"
#include "lookup/ui/RecordListPage.h"
#include "storage/TArchivio.h"
#include "storage/TextRules.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

TfrmTrovaCondomini *frmTrovaCondomini = nullptr;

namespace {

const QColor kBorder(0xFF79A6CB);
const QColor kFilterTop(0xFF90B3D0);
const QColor kDarkCyan(0xFF008B8B);
// Compared with the trimmed lblMemory when a result is double-clicked; the comparison is
// case-sensitive.
const char *const kCallerMark = "proprietari";

// Line feed before carriage return: the message has always been shown so.
const char *const kAccessMessage =
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.";

// Describes one filter box: its object name and its UTF-8 caption. The name must begin with a
// three-letter prefix, since BuildFilterPage swaps it to name the caption: "txtCitta" gives
// "lblCitta".
struct Filtro {
    const char *box;
    const char *caption;
};
// In filter order (SearchFilter::FieldOf gives each one's field): odd ones in
// the left column, even ones in the right, row by row.
const Filtro kFiltri[SearchFilter::Count] = {
    {"txtCondomino", "Cognome e nome condomino:"},
    {"txtCodFisc", "Codice fiscale:"},
    {"txtCitta", "Città di residenza:"},
    {"txtViaImmobile", "Indirizzo immobile:"},
    {"txtTitolo", "Titolo di possesso:"},
    {"txtComproprietari", "Comproprietari:"},
    {"txtCatasto", "Comune catastale:"},
    {"txtDestinazione", "Destinazione d'uso:"},
    {"txtPersone", "Persone abitanti nell'immobile:"},
    {"txtNote", "Note:"},
};

// Grid of the filter page. Filter 3, for example, is in the right column of the second row: x 465,
// label at 92 + 76 = 168, box 24 pixels lower at 192.
constexpr int kLeftX = 48;
constexpr int kRightX = 465;
constexpr int kFirstLabelY = 92;
constexpr int kRowStep = 76;

// Draws the card first, then the handle, then the lens over the handle's inner end. The lens fill
// is partly transparent, so the card's lines show through. The line spacing is fixed while the
// card and lens scale with the size: at 48 pixels the card is 28.8 by 36 and its four lines, at y
// 12 to 33, fit inside it.
QPixmap SearchPicture(QSize size)
{
    QPixmap pm = Artwork::Blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x2F, 0x5F, 0x8F);
    // A card with lines under a magnifier.
    p.setPen(QPen(ink, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 4, size.width() * 0.6, size.height() * 0.75));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(9, 12 + i * 7), QPointF(size.width() * 0.55, 12 + i * 7));
    const qreal r = size.width() * 0.18;
    const QPointF c(size.width() * 0.62, size.height() * 0.6);
    p.setPen(QPen(ink, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(r * 0.7, r * 0.7), c + QPointF(r * 1.8, r * 1.8));
    p.setPen(QPen(ink, 2.5));
    p.setBrush(QColor(0xD8, 0xEA, 0xF8, 200));
    p.drawEllipse(c, r, r);
    return pm;
}

} // namespace

TfrmTrovaCondomini::TfrmTrovaCondomini(QWidget *parent)
    : LookupDialog(parent)
{
    setObjectName(QStringLiteral("frmTrovaCondomini"));
    LookupLook::SetUpWindow(this, QStringLiteral(" Trova condomini in archivio"));
    // The control pointers get their values in MakeContents, which may run only when the window is
    // shown; nothing before that may use them.
    MakeContentsNowOrWhenShown();
    FormCreate();
}

void TfrmTrovaCondomini::MakeContents()
{
    // Comes first because the connections below need btnCerca and btnAnnulla, which it creates.
    BuildFilterPage();

    panContainer = new RecordListPage(this, QStringLiteral("Risultati della ricerca"), kBorder);
    LookupLook::CentrePanel(this, panContainer);
    imgLogo = panContainer->imgLogo;
    icoIstruzioni = panContainer->icoIstruzioni;
    imgLente = panContainer->imgLente;
    txtTrova = panContainer->txtTrova;
    btnTrova = panContainer->btnTrova;
    lstRecords = panContainer->lstRecords;
    lblRigo03 = panContainer->lblRigo03;
    btnChiudi = panContainer->btnChiudi;
    btnStampa = panContainer->btnStampa;

    // A child of the result page, so it appears and disappears with it. The zero stands until
    // btnCercaClick puts in the real count.
    lblTrovate = new QLabel(QStringLiteral("Il presente riepilogo contiene 0 schede"), panContainer);
    lblTrovate->setObjectName(QStringLiteral("lblTrovate"));
    lblTrovate->setGeometry(168, 494, 497, 22);
    lblTrovate->setAlignment(Qt::AlignCenter);
    lblTrovate->setFont(LookupLook::Verdana(10, true));
    lblTrovate->setStyleSheet(QStringLiteral("color: #008B8B;"));
    panContainer->hide();

    GuardedConnect(btnCerca, &QPushButton::pressed, this, &TfrmTrovaCondomini::btnCercaMouseDown);
    GuardedConnect(btnCerca, &QPushButton::clicked, this, &TfrmTrovaCondomini::btnCercaClick);
    GuardedConnect(btnAnnulla, &QPushButton::clicked, this, &TfrmTrovaCondomini::btnAnnullaClick);
    GuardedConnect(btnTrova, &QPushButton::clicked, this, &TfrmTrovaCondomini::btnTrovaClick);
    GuardedConnect(btnStampa, &QPushButton::clicked, this, &TfrmTrovaCondomini::btnStampaClick);
    GuardedConnect(btnChiudi, &QPushButton::clicked, this, &TfrmTrovaCondomini::btnChiudiClick);
    GuardedConnect(panContainer, &RecordListPage::listDoubleClicked, this, &TfrmTrovaCondomini::lstRecordsDblClick);
}

void TfrmTrovaCondomini::BuildFilterPage()
{
    panAvvio = new QWidget(this);
    panAvvio->setObjectName(QStringLiteral("panAvvio"));
    panAvvio->resize(LookupLook::PanelSize);
    LookupLook::CentrePanel(this, panAvvio);

    imgSpiega = new QLabel(panAvvio);
    imgSpiega->setObjectName(QStringLiteral("imgSpiega"));
    imgSpiega->setGeometry(8, 8, 817, 60);
    SetPictureWhenShown(imgSpiega, [] {
        return LookupLook::Instructions(
            {817, 60},
            {QString::fromUtf8("Digitare nei campi scelti una o più parole consecutive contenute nelle schede "
                               "cercate e premere Cerca;"),
             QStringLiteral("lasciare vuoti gli altri campi."),
             QString::fromUtf8("In una stessa ricerca si possono usare uno o più campi.")});
    });

    // Created before the icon, captions and boxes: sibling widgets stack in order of creation, so
    // this background stays beneath them.
    auto *shpSfondoCampi = new GradientWidget(panAvvio, kFilterTop, Qt::white);
    shpSfondoCampi->setObjectName(QStringLiteral("shpSfondoCampi"));
    shpSfondoCampi->setGeometry(8, 74, 817, 404);
    shpSfondoCampi->setBorder(kBorder);

    icoTrova01 = new QLabel(panAvvio);
    icoTrova01->setObjectName(QStringLiteral("icoTrova01"));
    // Sits in the gap between the columns: the left highlights end at x 372 and the right ones
    // begin at 461.
    icoTrova01->setGeometry(392, 244, 48, 48);
    SetPictureWhenShown(icoTrova01, [] { return SearchPicture({48, 48}); });

    const QFont captionFont = LookupLook::Verdana(12, false);
    const QFont boxFont = LookupLook::Verdana(12, true);
    for (int i = 0; i < SearchFilter::Count; ++i) {
        const int x = (i % 2 == 0) ? kLeftX : kRightX;
        const int labelY = kFirstLabelY + (i / 2) * kRowStep;
        const int boxY = labelY + 24;
        const QString boxName = QString::fromLatin1(kFiltri[i].box);

        auto *caption = new QLabel(QString::fromUtf8(kFiltri[i].caption), panAvvio);
        caption->setObjectName(QStringLiteral("lbl") + boxName.mid(3));
        caption->setGeometry(x, labelY, 320, 22);
        caption->setFont(captionFont);

        // Behind the box, 4 pixels larger on every side; shown only while
        // the box has the focus.
        auto *eff = new GradientWidget(panAvvio, Qt::yellow, Qt::yellow);
        // Numbered from 1 with two digits: index 0 gives effCampo01, index 9 gives effCampo10.
        eff->setObjectName(QStringLiteral("effCampo%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        eff->setGeometry(x - 4, boxY - 4, 328, 30);
        eff->setBorder(QColor(0xFFFFFF80), 1);
        eff->hide();
        effCampo[std::size_t(i)] = eff;

        auto *box = new QLineEdit(panAvvio);
        box->setObjectName(boxName);
        box->setGeometry(x, boxY, 320, 22);
        box->setFont(boxFont);
        // Sends the box's focus and key events through eventFilter before the box itself handles
        // them.
        box->installEventFilter(this);
        txtFiltri[std::size_t(i)] = box;
    }
    // These names repeat the order of kFiltri by hand; a filter moved there must be moved here
    // too.
    txtCondomino = txtFiltri[0];
    txtCodFisc = txtFiltri[1];
    txtCitta = txtFiltri[2];
    txtViaImmobile = txtFiltri[3];
    txtTitolo = txtFiltri[4];
    txtComproprietari = txtFiltri[5];
    txtCatasto = txtFiltri[6];
    txtDestinazione = txtFiltri[7];
    txtPersone = txtFiltri[8];
    txtNote = txtFiltri[9];
    // Tab follows the filter order, left to right and row by row, then goes on to the search
    // button and the close button.
    for (int i = 0; i + 1 < SearchFilter::Count; ++i)
        setTabOrder(txtFiltri[std::size_t(i)], txtFiltri[std::size_t(i + 1)]);

    lblAttendere = new QLabel(QStringLiteral("Ricerca schede in corso. Attendere..."), panAvvio);
    lblAttendere->setObjectName(QStringLiteral("lblAttendere"));
    lblAttendere->setGeometry(168, 494, 497, 22);
    lblAttendere->setAlignment(Qt::AlignCenter);
    lblAttendere->setFont(LookupLook::Verdana(10, true));
    lblAttendere->setStyleSheet(QStringLiteral("color: #008B8B;"));
    lblAttendere->hide();

    btnAnnulla = LookupLook::Button(panAvvio, "btnAnnulla", QStringLiteral("Chiudi"), QRect(8, 488, 150, 30));
    btnCerca = LookupLook::Button(panAvvio, "btnCerca", QStringLiteral("Cerca"), QRect(675, 488, 150, 30));
    setTabOrder(txtNote, btnCerca);
    setTabOrder(btnCerca, btnAnnulla);
}

void TfrmTrovaCondomini::FormCreate() { AppFormats::Install(); }

void TfrmTrovaCondomini::FormShow()
{
    panContainer->lastFind.clear();
    lstRecords->setCurrentRow(0);
    txtTrova->clear();
    txtCondomino->setFocus();
}

void TfrmTrovaCondomini::FormClose()
{
    panContainer->Clear();
    lblAttendere->hide();
}

void TfrmTrovaCondomini::FiltroEnter(int filter) { effCampo[std::size_t(filter)]->show(); }

void TfrmTrovaCondomini::FiltroExit(int filter) { effCampo[std::size_t(filter)]->hide(); }

// Return and the keypad's Enter move to the next box, and the last wraps to the first: (9 + 1) %
// 10 = 0. True tells eventFilter to swallow the key, so the box never sees it.
bool TfrmTrovaCondomini::FiltroKeyDown(int filter, QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    txtFiltri[std::size_t((filter + 1) % SearchFilter::Count)]->setFocus();
    return true;
}

// Tied to the press, which comes before the click, so the waiting line is on screen by the time
// btnCercaClick starts the search.
void TfrmTrovaCondomini::btnCercaMouseDown()
{
    lblAttendere->show();
    // Painted now: the search that follows keeps the event loop busy.
    lblAttendere->repaint();
}

void TfrmTrovaCondomini::btnCercaClick()
{
    SearchFilter::Texts filtri;
    for (int i = 0; i < SearchFilter::Count; ++i)
        filtri[std::size_t(i)] = txtFiltri[std::size_t(i)]->text();
    // Kept as decimal text in lblConta and read back as a number for the search.
    lblConta = QString::number(SearchFilter::Threshold(filtri));

    QList<ListLine> lines;
    try {
        lines = SearchFilter::Search(EditorFile(), filtri,
                                     lblConta.toInt());
    } catch (const ArchiveError &) {
        MessageBox::Show(this, MessageBox::Plain, QString::fromUtf8(kAccessMessage));
        // The result page is untouched and the filter page stays up with its texts, ready for
        // another try.
        return;
    }

    panContainer->Fill(std::move(lines));
    // Counted from the list after Fill, since the lines themselves have been moved away.
    lblTrovate->setText(QStringLiteral("Il presente riepilogo contiene %1 schede").arg(lstRecords->count()));
    panContainer->show();
    panAvvio->hide();
    txtTrova->clear();
    // Focus is set last, once the result page is visible and the filter page, which held it, is
    // hidden.
    txtTrova->setFocus();
}

void TfrmTrovaCondomini::btnAnnullaClick() { close(); }

void TfrmTrovaCondomini::btnTrovaClick() { panContainer->Find(); }

void TfrmTrovaCondomini::btnStampaClick()
{
    ListPrint::PrintSearchResults(this, panContainer->Lines());
}

void TfrmTrovaCondomini::btnChiudiClick() { close(); }

void TfrmTrovaCondomini::lstRecordsDblClick()
{
    // True only for the caller mark; with lblMemory left empty it is false, whereas the record
    // list window passes true every time. As there, loading comes before closing, because
    // FormClose clears the results.
    panContainer->LoadChosen(Editor(), TextRules::Trim(lblMemory) == QLatin1String(kCallerMark));
    close();
}

// Finds which box the event belongs to and calls the handler with its index. Only a handled Enter
// is stopped here; focus events go on to the box, which needs them for its own cursor and
// selection.
bool TfrmTrovaCondomini::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < SearchFilter::Count; ++i) {
        if (watched != txtFiltri[std::size_t(i)])
            continue;
        switch (event->type()) {
        case QEvent::FocusIn:
            FiltroEnter(i);
            break;
        case QEvent::FocusOut:
            FiltroExit(i);
            break;
        case QEvent::KeyPress:
            if (FiltroKeyDown(i, static_cast<QKeyEvent *>(event)))
                return true;
            break;
        default:
            break;
        }
        // Ends the loop once the box is found; the breaks above leave only the switch.
        break;
    }
    return LookupDialog::eventFilter(watched, event);
}

