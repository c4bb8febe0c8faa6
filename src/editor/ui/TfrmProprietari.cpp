#include "editor/ui/TfrmProprietari.h"

#include "widgets/CentredPanel.h"
#include "widgets/Guard.h"
#include "base/AppSettings.h"
#include "base/TMisc.h"
#include "widgets/Artwork.h"
#include "widgets/GradientWidget.h"
#include "widgets/LaterPicture.h"
#include "widgets/MessageBox.h"
#include "widgets/Modal.h"
#include "widgets/PictureButton.h"
#include "widgets/ShowHelp.h"
#include "widgets/WindowFlow.h"
#include "checks/ui/TfrmCodFisc.h"
#include "checks/ui/TfrmIban.h"
#include "checks/ui/TfrmPartitaIva.h"
#include "editor/CampiEditor.h"
#include "editor/ui/TfrmAllegaCartella.h"
#include "history/ui/TfrmStoricoScheda.h"
#include "lookup/ui/TfrmApriCondomino.h"
#include "lookup/ui/TfrmTrovaCondomini.h"
#include "output/ui/TfrmExpAnagrafica.h"
#include "output/ui/TfrmStampaAnagrafica.h"
#include "storage/HalfWrittenRecord.h"
#include "storage/Replacements.h"
#include "storage/TArchivio.h"
#include "storage/TextRules.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <stdexcept>

TfrmProprietari *frmProprietari = nullptr;

const QColor TfrmProprietari::IdleFill(0xFFF0F8FF);
const QColor TfrmProprietari::FocusedFill(0xFFFFFF00);
const QColor TfrmProprietari::BoxBorder(0xFF87CEEB);

namespace {

const QColor kTop(0xFF427AA8);
const QColor kBottom(Qt::white);
const QColor kSectionArea(0xFFC8D6E3);
const QColor kNameBar(0xFF0000CD); // MediumBlue
const QColor kInfoBar(0xFF3030DD);

const char *const kMarkerVisible = "OK";
const char *const kMarkerHidden = "NO";
const char *const kCallerMark = "proprietari";

// The line breaks are line feed then carriage return, in that order: the
// text is kept byte for byte as the program has always shown it.
const char *const kAccessMessage =
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.";

QString S(const char *utf8) { return QString::fromUtf8(utf8); }

// The access message; when a rewrite failed part-way and the record's old
// bytes could not be put back either, a word on that record as well.
QString AccessMessage(const std::exception &e)
{
    QString text = S(kAccessMessage);
    if (const auto *half = dynamic_cast<const HalfWrittenRecord *>(&e))
        text += S("\n\r\n\rLa scheda numero %1 potrebbe essere rimasta scritta solo in parte: riapritela "
                  "dall'elenco e controllatela prima di salvarla di nuovo.")
                    .arg(half->numero());
    return text;
}

// The decorative icon that opens each section, beside or above its first box.
struct SectionIcon {
    QRect rect;
    Artwork::Symbol symbol;
};
const SectionIcon kSectionIcons[CampiEditor::SezioniCount] = {
    {QRect(36, 106, 42, 42), Artwork::Symbol::Owners},
    {QRect(686, 106, 42, 42), Artwork::Symbol::Document},
    {QRect(36, 268, 44, 42), Artwork::Symbol::Building},
    {QRect(688, 268, 42, 42), Artwork::Symbol::Envelope},
    {QRect(38, 430, 44, 42), Artwork::Symbol::Registry},
    {QRect(942, 424, 24, 24), Artwork::Symbol::Info},
};

constexpr int kBoxHeight = 24;
constexpr int kCaptionHeight = 17;

// The number held by lblPosizione; a text that is no record number cannot
// address a record, so it fails like any other archive access.
int RecordNumber(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1)
        throw ArchiveError(QStringLiteral("Numero di scheda non valido: %1").arg(text));
    return n;
}

} // namespace

TfrmProprietari::TfrmProprietari(QWidget *parent)
    : LaterContents<QWidget>(parent)
{
    setObjectName(QStringLiteral("frmProprietari"));
    setWindowTitle(QStringLiteral(" Vellora 3.0 - Proprietari e Immobili"));
    resize(1016, 713);
    setMouseTracking(true);
    FormCreate();
    MakeContentsNowOrWhenShown();
}

void TfrmProprietari::MakeContents()
{
    BuildLayout();
    for (int i = 0; i < CampiEditor::Count; ++i)
        m_boxes[std::size_t(i)]->setMaxLength(CampiEditor::Limit(i));
    RememberShown(); // empty boxes: nothing to save yet
}

void TfrmProprietari::makeContentsFirst() const
{
    // The start-up instance makes its boxes when first shown; whatever
    // reaches them before that (an archive opened on it, a record loaded)
    // makes them then.
    const_cast<TfrmProprietari *>(this)->MakeContentsOnce();
}

GradientWidget *TfrmProprietari::background(const char *name, QRect geometry, QColor top, QColor bottom)
{
    auto *w = new GradientWidget(panContainer, top, bottom);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    w->installEventFilter(this);
    m_background.append(w);
    return w;
}

PictureButton *TfrmProprietari::command(const char *name, const QString &caption, int x, int width, const char *hint)
{
    // Each command sits on a white rectangle 8 pixels wider and taller.
    const QString base = QString::fromLatin1(name).mid(3); // "cmdSalva" -> "Salva"
    background(qPrintable(QStringLiteral("bkg") + base), QRect(x - 4, 16, width + 8, 30), Qt::white, Qt::white);

    auto *b = new PictureButton(panContainer);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, 20, width, 22);
    b->setPixmapLater([width, caption] { return Artwork::CaptionButton({width, 22}, caption); });
    b->setCaption(caption);
    b->installEventFilter(this);
    m_hints.insert(b, S(hint));
    return b;
}

PictureButton *TfrmProprietari::sideButton(const char *name, QRect geometry, std::function<QPixmap()> draw,
                                           const char *hint)
{
    auto *b = new PictureButton(panContainer);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    b->setPixmapLater(std::move(draw));
    b->installEventFilter(this);
    m_hints.insert(b, S(hint));
    return b;
}

void TfrmProprietari::BuildLayout()
{
    using Artwork::Symbol;

    panContainer = new QWidget(this);
    new CentredPanel(this, panContainer); // centred, or scrolled on a small screen
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->resize(994, 692);
    panContainer->setMouseTracking(true);
    panContainer->installEventFilter(this);
    m_background.append(panContainer);

    background("shpContainer", QRect(8, 8, 978, 675), kTop, kBottom);

    // Command bar.
    cmdNuovo = command("cmdNuovo", QStringLiteral("Nuovo"), 20, 82,
                       "Prepara la schermata per l'inserimento di una nuova scheda.");
    cmdApri = command("cmdApri", QStringLiteral("Apri"), 116, 82, "Apri una scheda esistente.");
    cmdSalva = command("cmdSalva", QStringLiteral("Salva"), 212, 82, "Salva la scheda in archivio.");
    cmdDuplica = command("cmdDuplica", QStringLiteral("Duplica"), 308, 82,
                         "Prepara la schermata per l'inserimento di una nuova scheda duplicando i dati correnti.");
    cmdAllega = command("cmdAllega", QStringLiteral("Allega"), 404, 82, "Allega file alla scheda corrente.");
    cmdTrova = command("cmdTrova", QStringLiteral("Trova"), 500, 82, "Trova una scheda in archivio.");
    cmdStampa = command("cmdStampa", QStringLiteral("Stampa"), 596, 82, "Stampa la scheda corrente.");
    cmdEsporta = command("cmdEsporta", QStringLiteral("Esporta"), 692, 82, "Esporta l'archivio in un file di Excel.");
    cmdGuida = command("cmdGuida", QStringLiteral("Guida"), 788, 82, "Visualizza la guida in linea.");
    cmdEsci = command("cmdEsci", QStringLiteral("Esci"), 884, 90, "Esci da questa schermata di lavoro.");

    // Name bar.
    GradientWidget *bkgNome = background("bkgNome", QRect(22, 58, 950, 32), kNameBar, kNameBar);
    bkgNome->setBorder(Qt::yellow, 2);
    lblNome = new QLabel(QStringLiteral("Nome Condominio"), bkgNome);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    lblNome->setGeometry(4, 2, 942, 28);
    lblNome->setAlignment(Qt::AlignCenter);
    {
        QFont f(QStringLiteral("Verdana"));
        f.setStyleHint(QFont::SansSerif);
        f.setPointSize(14);
        f.setBold(true);
        lblNome->setFont(f);
        QPalette pal = lblNome->palette();
        pal.setColor(QPalette::WindowText, Qt::yellow);
        lblNome->setPalette(pal);
    }
    lblNome->setMouseTracking(true);
    lblNome->installEventFilter(this);
    m_background.append(lblNome);

    // Sections on their light blue-grey area.
    background("shpSezione01", QRect(16, 92, 962, 544), kSectionArea, kSectionArea);
    for (int i = 0; i < CampiEditor::SezioniCount; ++i) {
        const CampiEditor::Sezione &sez = CampiEditor::SezioneAt(i);
        background(sez.name, sez.rect, Qt::white, Qt::white);
    }
    for (int i = 0; i < CampiEditor::SezioniCount; ++i) {
        auto *ico = new QLabel(panContainer);
        ico->setObjectName(QStringLiteral("icoSezione0%1").arg(i + 1));
        ico->setGeometry(kSectionIcons[i].rect);
        SetPictureWhenShown(ico, [icon = kSectionIcons[i]] { return Artwork::Icon(icon.rect.size(), icon.symbol); });
        ico->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // The 45 boxes, each with its caption above it, in record order (which
    // is also the Tab order).
    QFont captionFont(QStringLiteral("Verdana"));
    captionFont.setStyleHint(QFont::SansSerif);
    captionFont.setPixelSize(11);
    QFont boxFont(QStringLiteral("Verdana"));
    boxFont.setStyleHint(QFont::SansSerif);
    boxFont.setPointSize(12);
    boxFont.setBold(true);
    for (int i = 0; i < CampiEditor::Count; ++i) {
        const CampiEditor::Campo &c = CampiEditor::At(i);
        const QString boxName = QString::fromLatin1(c.box);

        auto *caption = new QLabel(CampiEditor::Caption(i), panContainer);
        caption->setObjectName(QStringLiteral("lbl") + boxName.mid(3));
        caption->setFont(captionFont);
        caption->setGeometry(c.x, c.y - kCaptionHeight - 1, c.width, kCaptionHeight);
        // Captions and decorations let the mouse through to the background.
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);

        auto *box = new QLineEdit(panContainer);
        box->setObjectName(boxName);
        box->setFont(boxFont);
        box->setGeometry(c.x, c.y, c.width, kBoxHeight);
        box->setProperty("campo", i);
        // Moving over a box keeps the hint (only the background empties it).
        box->setMouseTracking(true);
        // The filter also gives the box its colours (a style sheet, dear to
        // set up 45 times at start-up) when the box is first shown or
        // painted: the editor is made at start-up and shown much later.
        box->installEventFilter(this);
        if (CampiEditor::Rule(i) == CampiEditor::TypingRule::Trim || CampiEditor::Rule(i) == CampiEditor::TypingRule::TrimUpper)
            GuardedConnect(box, &QLineEdit::textEdited, this, [this, i] { BoxTyping(i); });
        m_boxes[std::size_t(i)] = box;
    }

    // Buttons beside three boxes.
    const auto check = [] { return Artwork::Icon({24, 24}, Symbol::Check); };
    btnCodFisc = sideButton("btnCodFisc", {636, 172, 24, 24}, check, "Controlla il codice fiscale.");
    btnPartitaIva = sideButton("btnPartitaIva", {242, 220, 24, 24}, check, "Verifica il numero di partita IVA.");
    btnIban = sideButton("btnIban", {322, 544, 24, 24}, check, "Verifica l'IBAN.");
    btnEmail = sideButton("btnEmail", {936, 382, 24, 24}, [] { return Artwork::Icon({24, 24}, Symbol::Mail); },
                          "Invia una e-mail all'indirizzo indicato.");

    // Delete, at the bottom right of the last section.
    GradientWidget *sfoElimina = background("sfoElimina", QRect(930, 594, 35, 34), kSectionArea, Qt::white);
    sfoElimina->setBorder(BoxBorder);
    cmdElimina = sideButton("cmdElimina", {933, 596, 29, 30},
                            [] { return Artwork::Icon({29, 30}, Symbol::Bin, QColor(0xB0, 0x20, 0x20)); },
                            "Elimina la scheda corrente.");

    // The record's history, at the right end of the name bar.
    cmdStorico = sideButton("cmdStorico", {942, 61, 26, 26},
                            [] { return Artwork::Icon({26, 26}, Symbol::Document, Qt::white); },
                            "Mostra lo storico delle modifiche della scheda corrente.");

    // Bottom bar with the hint line.
    GradientWidget *shpInfo = background("shpInfo", QRect(16, 642, 962, 32), kInfoBar, kInfoBar);
    panInfo = new QLabel(S("Pronto per archiviare una nuova scheda..."), shpInfo);
    panInfo->setObjectName(QStringLiteral("panInfo"));
    panInfo->setGeometry(10, 0, 940, 32);
    panInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panInfo->setAttribute(Qt::WA_TransparentForMouseEvents);
    {
        QFont f(QStringLiteral("Tahoma"));
        f.setStyleHint(QFont::SansSerif);
        f.setPointSize(12);
        panInfo->setFont(f);
        QPalette pal = panInfo->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        panInfo->setPalette(pal);
    }

    GuardedConnect(cmdNuovo, &PictureButton::clicked, this, &TfrmProprietari::cmdNuovoClick);
    GuardedConnect(cmdApri, &PictureButton::clicked, this, &TfrmProprietari::cmdApriClick);
    GuardedConnect(cmdSalva, &PictureButton::clicked, this, &TfrmProprietari::cmdSalvaClick);
    GuardedConnect(cmdDuplica, &PictureButton::clicked, this, &TfrmProprietari::cmdDuplicaClick);
    GuardedConnect(cmdAllega, &PictureButton::clicked, this, &TfrmProprietari::cmdAllegaClick);
    GuardedConnect(cmdTrova, &PictureButton::clicked, this, &TfrmProprietari::cmdTrovaClick);
    GuardedConnect(cmdStampa, &PictureButton::clicked, this, &TfrmProprietari::cmdStampaClick);
    GuardedConnect(cmdEsporta, &PictureButton::clicked, this, &TfrmProprietari::cmdEsportaClick);
    GuardedConnect(cmdGuida, &PictureButton::clicked, this, &TfrmProprietari::cmdGuidaClick);
    GuardedConnect(cmdEsci, &PictureButton::clicked, this, &TfrmProprietari::cmdEsciClick);
    GuardedConnect(cmdElimina, &PictureButton::clicked, this, &TfrmProprietari::cmdEliminaClick);
    GuardedConnect(cmdStorico, &PictureButton::clicked, this, &TfrmProprietari::cmdStoricoClick);
    GuardedConnect(btnCodFisc, &PictureButton::clicked, this, &TfrmProprietari::btnCodFiscClick);
    GuardedConnect(btnPartitaIva, &PictureButton::clicked, this, &TfrmProprietari::btnPartitaIvaClick);
    GuardedConnect(btnIban, &PictureButton::clicked, this, &TfrmProprietari::btnIbanClick);
    GuardedConnect(btnEmail, &PictureButton::clicked, this, &TfrmProprietari::btnEmailClick);
}

void TfrmProprietari::FormCreate() { AppFormats::Install(); }

QLineEdit *TfrmProprietari::Box(int field) const
{
    makeContentsFirst();
    if (field < 0 || field >= CampiEditor::Count)
        return nullptr;
    return m_boxes[std::size_t(field)];
}

// ---------------------------------------------------------------------------
// State

void TfrmProprietari::SvuotaScheda()
{
    makeContentsFirst();
    for (QLineEdit *box : m_boxes)
        box->clear();
    memVisibile = QString::fromLatin1(kMarkerVisible);
    lblFile01.clear();
    lblFile02.clear();
    lblFile03.clear();
    lblDesc01.clear();
    lblDesc02.clear();
    lblDesc03.clear();
    lblPosizione.clear();
    RememberShown();
    Box(TScheda::Condomino)->setFocus();
}

QString TfrmProprietari::ArchiveFile() const { return lblFile; }

QString TfrmProprietari::ArchiveName() const { return lblNome ? lblNome->text() : QString(); }

bool TfrmProprietari::LoadRecord(const TScheda &scheda, int numero)
{
    if (!ConfirmLeavingRecord())
        return false;
    CaricaScheda(scheda, numero);
    return true;
}

QStringList TfrmProprietari::EditorTexts() const
{
    QStringList texts = BoxTexts();
    // The record's number too: a duplicate not yet saved is a change.
    texts << lblFile01 << lblFile02 << lblFile03 << lblDesc01 << lblDesc02 << lblDesc03 << lblPosizione;
    for (QString &text : texts)
        text = TextRules::Trim(text);
    return texts;
}

void TfrmProprietari::RememberShown() { m_shown = EditorTexts(); }

bool TfrmProprietari::HasUnsavedChanges() const { return EditorTexts() != m_shown; }

bool TfrmProprietari::ConfirmLeavingRecord()
{
    if (!HasUnsavedChanges())
        return true;
    switch (MessageBox::Show(this, MessageBox::Question, S("Salvare le modifiche alla scheda?"))) {
    case MessageBox::Yes:
        cmdSalvaClick();
        return !HasUnsavedChanges(); // a save refused or failed keeps the record here
    case MessageBox::No:
        return true;
    default:
        return false;
    }
}

void TfrmProprietari::OpenArchive(const QString &file, const QString &name, QWidget *source)
{
    makeContentsFirst();
    lblFile = file;
    lblNome->setText(name);
    WindowFlow::HandOver(this, source);
}

QStringList TfrmProprietari::BoxTexts() const
{
    makeContentsFirst();
    QStringList boxes;
    for (QLineEdit *box : m_boxes)
        boxes << box->text();
    return boxes;
}

void TfrmProprietari::CaricaScheda(const TScheda &scheda, int numero)
{
    makeContentsFirst();
    // setText does not count as typing: a loaded text is shown as stored,
    // even where it breaks a box's typing rule.
    // Each box shows the beginning of its text (setText leaves the cursor at
    // the end, which scrolls a long IBAN's country code out of sight).
    for (int i = 0; i < CampiEditor::Count; ++i) {
        QLineEdit *box = m_boxes[std::size_t(i)];
        box->setText(scheda.Get(i));
        box->setCursorPosition(0);
    }
    memVisibile = scheda.Get(TScheda::Visibile);
    lblFile01 = scheda.Get(TScheda::File01);
    lblFile02 = scheda.Get(TScheda::File02);
    lblFile03 = scheda.Get(TScheda::File03);
    lblDesc01 = scheda.Get(TScheda::Desc01);
    lblDesc02 = scheda.Get(TScheda::Desc02);
    lblDesc03 = scheda.Get(TScheda::Desc03);
    lblPosizione = QString::number(numero);
    RememberShown();
    panInfo->setText(S("Scheda n. %1: dopo le modifiche premere Salva per archiviarle.").arg(numero));
}

TScheda TfrmProprietari::SchedaFromEditor(const QString &visibile) const
{
    makeContentsFirst();
    TScheda s;
    for (int i = 0; i < CampiEditor::Count; ++i)
        s.Set(i, m_boxes[std::size_t(i)]->text());
    s.Set(TScheda::File01, lblFile01);
    s.Set(TScheda::File02, lblFile02);
    s.Set(TScheda::File03, lblFile03);
    s.Set(TScheda::Desc01, lblDesc01);
    s.Set(TScheda::Desc02, lblDesc02);
    s.Set(TScheda::Desc03, lblDesc03);
    s.Set(TScheda::Visibile, visibile);
    return s;
}

int TfrmProprietari::ScriviInArchivio(const TScheda &scheda, int n, QString &avvisoStorico) const
{
    TArchivio archivio; // closes itself on every way out
    archivio.Apri(TextRules::Trim(lblFile));
    if (n > 0)
        archivio.Scrivi(n, scheda);
    else
        n = archivio.Aggiungi(scheda);
    avvisoStorico = archivio.AvvisoStorico();
    archivio.Chiudi();
    return n;
}

// ---------------------------------------------------------------------------
// Window events

void TfrmProprietari::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return; // restored from the task bar: not a new showing
    if (!(windowState() & Qt::WindowMaximized))
        setWindowState(windowState() | Qt::WindowMaximized);
    FormShow();
}

void TfrmProprietari::FormShow()
{
    try {
        SvuotaScheda();
    } catch (...) {
        // Emptying the boxes has nothing to report to the user.
    }
}

void TfrmProprietari::closeEvent(QCloseEvent *event)
{
    // The editor lives as long as the program: closing hands over to the
    // start window, once the unsaved changes are saved or let go.
    event->ignore();
    if (!ConfirmLeavingRecord())
        return;
    WindowFlow::HandOver(WindowFlow::StartWindow(), this);
}

void TfrmProprietari::paintEvent(QPaintEvent *) { PaintVerticalGradient(this, kTop, kBottom); }

void TfrmProprietari::mouseMoveEvent(QMouseEvent *event)
{
    FormMouseMove();
    QWidget::mouseMoveEvent(event);
}

void TfrmProprietari::FormMouseMove() { panInfo->clear(); }

bool TfrmProprietari::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto hint = m_hints.constFind(watched);
        if (hint != m_hints.constEnd()) {
            panInfo->setText(*hint);
            return true; // the background under a command must not empty it again
        }
        if (m_background.contains(watched))
            FormMouseMove();
        break;
    }
    case QEvent::Show:
    case QEvent::Paint:
        // A box not coloured yet (see BuildLayout) is coloured before it is
        // first shown or painted (a picture of the editor taken before it
        // was ever shown paints it too).
        if (auto *box = qobject_cast<QLineEdit *>(watched);
            box && box->property("campo").isValid() && box->styleSheet().isEmpty())
            PaintBox(box, box->hasFocus());
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (auto *box = qobject_cast<QLineEdit *>(watched); box && box->property("campo").isValid())
            PaintBox(box, event->type() == QEvent::FocusIn);
        break;
    case QEvent::KeyPress:
        if (auto *box = qobject_cast<QLineEdit *>(watched); box && box->property("campo").isValid())
            return BoxKeyDown(box->property("campo").toInt(), static_cast<QKeyEvent *>(event));
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Field entry behaviours

void TfrmProprietari::PaintBox(QLineEdit *box, bool focused)
{
    const QColor fill = focused ? FocusedFill : IdleFill;
    box->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; border: 1px solid %2; padding: 0 2px; }")
                           .arg(fill.name(), BoxBorder.name()));
}

bool TfrmProprietari::BoxKeyDown(int field, QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (CampiEditor::Rule(field) == CampiEditor::TypingRule::DigitsKeyFilter) {
        switch (CampiEditor::VatKey(event->key(), event->text())) {
        case CampiEditor::KeyVerdict::MoveNext:
            break;
        case CampiEditor::KeyVerdict::Pass:
            return false;
        case CampiEditor::KeyVerdict::Discard:
            return true;
        }
    }
    if (enter) {
        // The Enter cycle follows the record, not the screen.
        Box(CampiEditor::Next(field))->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

void TfrmProprietari::BoxTyping(int field)
{
    QLineEdit *box = Box(field);
    const QString typed = box->text();
    const QString clean = RecordFields::ApplyTypingRule(CampiEditor::Rule(field), typed);
    if (clean == typed)
        return;
    // Keep the cursor by the character it stood after, less what the
    // trimming took away in front of it.
    int leading = 0;
    while (leading < typed.size() && typed.at(leading).unicode() <= 32)
        ++leading;
    const int cursor = qBound(0, box->cursorPosition() - leading, int(clean.size()));
    box->setText(clean);
    box->setCursorPosition(cursor);
}

// ---------------------------------------------------------------------------
// Commands

void TfrmProprietari::cmdNuovoClick()
{
    if (!ConfirmLeavingRecord())
        return;
    try {
        SvuotaScheda();
    } catch (...) {
    }
    panInfo->setText(S("Pronto per archiviare una nuova scheda..."));
}

void TfrmProprietari::cmdApriClick()
{
    auto *window = new TfrmApriCondomino(this);
    window->SetEditor(this);
    Modal::Exec(window);
    delete window;
}

void TfrmProprietari::cmdSalvaClick()
{
    if (TextRules::Trim(Box(TScheda::Condomino)->text()).isEmpty()) {
        MessageBox::Show(this, MessageBox::Warning,
                         S("Attenzione: per salvare la scheda è necessario indicare il nome del condomino."));
        Box(TScheda::Condomino)->setFocus();
        return;
    }

    const QString posizione = TextRules::Trim(lblPosizione);
    const bool esistente = !posizione.isEmpty();
    TScheda scheda;
    QString avvisoStorico;
    try {
        scheda = SchedaFromEditor(memVisibile);
        const int numero = ScriviInArchivio(scheda, esistente ? RecordNumber(posizione) : 0, avvisoStorico);
        // Only a completed save changes the editor's state.
        if (!esistente)
            lblPosizione = QString::number(numero);
    } catch (const std::exception &e) {
        MessageBox::Show(this, MessageBox::Plain, AccessMessage(e));
        return;
    }

    if (esistente)
        MessageBox::Show(this, MessageBox::Information,
                         S("Le modifiche apportate alla scheda corrente sono state salvate in archivio."));
    else
        MessageBox::Show(this, MessageBox::Information, S("La scheda corrente è stata inserita in archivio."));
    // The record is saved either way; the user learns that its history
    // lacks this change.
    if (!avvisoStorico.isEmpty())
        MessageBox::Show(this, MessageBox::Warning, avvisoStorico);
    ShowReplacements(scheda);
    RememberShown(); // as stored, replacements included
}

// Letters the archive's code page lacks were stored as their nearest ones
// (or "?"): the boxes show the texts as stored, and the user is told which
// fields changed and how. Every other box keeps its text as typed.
void TfrmProprietari::ShowReplacements(const TScheda &stored)
{
    QStringList notes;
    for (int i = 0; i < CampiEditor::Count; ++i) {
        Replacements::Replacement r;
        if (!Replacements::Find(Box(i)->text(), stored, i, r))
            continue;
        Box(i)->setText(r.stored); // not typing: the typing rules stay out
        Box(i)->setCursorPosition(0);
        QString caption = CampiEditor::Caption(i);
        if (caption.endsWith(QLatin1Char(':')))
            caption.chop(1);
        notes << caption + QStringLiteral(": ") + Replacements::Describe(r) + QLatin1Char('.');
    }
    // The attachments' descriptions are typed in the attachments window and
    // stored with the record: they keep what was stored as well.
    const std::array<std::pair<QString *, TScheda::Field>, 3> descriptions{
        {{&lblDesc01, TScheda::Desc01}, {&lblDesc02, TScheda::Desc02}, {&lblDesc03, TScheda::Desc03}}};
    for (int k = 0; k < 3; ++k) {
        const auto [label, field] = descriptions[std::size_t(k)];
        Replacements::Replacement r;
        if (!Replacements::Find(*label, stored, field, r))
            continue;
        *label = r.stored;
        notes << QStringLiteral("Descrizione dell'allegato %1: ").arg(k + 1) + Replacements::Describe(r)
                     + QLatin1Char('.');
    }
    if (notes.isEmpty())
        return;
    MessageBox::Show(this, MessageBox::Warning,
                     S("Attenzione: alcuni caratteri non possono essere conservati nell'archivio e sono stati "
                       "sostituiti con i più simili (con \"?\" dove non ce n'è uno):\n\n")
                         + notes.join(QLatin1Char('\n')));
}

void TfrmProprietari::cmdDuplicaClick()
{
    if (TextRules::Trim(lblPosizione).isEmpty()) {
        MessageBox::Show(this, MessageBox::Warning,
                         S("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è "
                           "stata inserita in archivio."));
        return;
    }
    // The boxes stay as they are; the copy becomes a record of its own with
    // the next save, which appends it.
    memVisibile = QString::fromLatin1(kMarkerVisible);
    lblFile01.clear();
    lblFile02.clear();
    lblFile03.clear();
    lblDesc01.clear();
    lblDesc02.clear();
    lblDesc03.clear();
    lblPosizione.clear();
    try {
        Box(TScheda::Condomino)->setFocus();
        MessageBox::Show(this, MessageBox::Information,
                         S("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                           "Al termine premere Salva per inserire la scheda in archivio."));
    } catch (...) {
        MessageBox::Show(this, MessageBox::Error, S(kAccessMessage));
    }
}

void TfrmProprietari::cmdAllegaClick()
{
    auto *window = new TfrmAllegaCartella(this);
    window->lblMemory = QString::fromLatin1(kCallerMark);
    const auto load = [](QLineEdit *box, const QString &text) {
        box->setText(TextRules::Trim(text));
        box->setCursorPosition(0); // the beginning of a long name in sight
    };
    load(window->txtFile01, lblFile01);
    load(window->txtDesc01, lblDesc01);
    load(window->txtFile02, lblFile02);
    load(window->txtDesc02, lblDesc02);
    load(window->txtFile03, lblFile03);
    load(window->txtDesc03, lblDesc03);
    Modal::Exec(window);
    delete window;
}

void TfrmProprietari::cmdTrovaClick()
{
    auto *window = new TfrmTrovaCondomini(this);
    window->SetEditor(this);
    window->lblMemory = QString::fromLatin1(kCallerMark);
    Modal::Exec(window);
    delete window;
}

void TfrmProprietari::cmdStampaClick()
{
    auto *window = new TfrmStampaAnagrafica(this);
    window->SetBoxes(BoxTexts());
    Modal::Exec(window);
    delete window;
}

void TfrmProprietari::cmdEsportaClick()
{
    auto *window = new TfrmExpAnagrafica(this);
    window->SetArchivePath(lblFile);
    Modal::Exec(window);
    delete window;
}

void TfrmProprietari::cmdGuidaClick() { ShowHelpTopic(this, HelpTopic::ProprietariImmobili); }

void TfrmProprietari::cmdEsciClick() { close(); }

// Deleting hides the record: it stays in the file under its number (the
// editor and the record loader address records by position), marked "NO",
// which every listing, search and export skips. Only the marker of the record
// as stored changes: edits not yet saved never reach the file, and a version
// saved meanwhile from another workstation is kept.
void TfrmProprietari::cmdEliminaClick()
{
    const QString posizione = TextRules::Trim(lblPosizione);
    if (posizione.isEmpty()) {
        MessageBox::Show(this, MessageBox::Warning,
                         S("Attenzione: l'eliminazione di una scheda può avvenire soltanto dopo che questa è "
                           "stata inserita in archivio."));
        return;
    }
    if (!MessageBox::ConfirmIrreversible(this, S("Eliminare la scheda corrente dall'archivio?")))
        return;

    QString avvisoStorico;
    try {
        TArchivio archivio; // closes itself on every way out
        archivio.Apri(TextRules::Trim(lblFile));
        archivio.Modifica(RecordNumber(posizione), [](TScheda &stored) {
            stored.Set(TScheda::Visibile, QString::fromLatin1(kMarkerHidden));
        });
        avvisoStorico = archivio.AvvisoStorico();
        archivio.Chiudi();
    } catch (const std::exception &e) {
        MessageBox::Show(this, MessageBox::Plain, AccessMessage(e));
        return;
    }
    memVisibile = QString::fromLatin1(kMarkerHidden);
    MessageBox::Show(this, MessageBox::Information, S("La scheda corrente è stata eliminata dall'archivio."));
    if (!avvisoStorico.isEmpty())
        MessageBox::Show(this, MessageBox::Warning, avvisoStorico);
    try {
        SvuotaScheda();
    } catch (...) {
    }
}

void TfrmProprietari::cmdStoricoClick()
{
    const QString posizione = TextRules::Trim(lblPosizione);
    if (posizione.isEmpty()) {
        MessageBox::Show(this, MessageBox::Warning,
                         S("Attenzione: lo storico è disponibile soltanto per una scheda già inserita in archivio."));
        return;
    }
    auto *window = new TfrmStoricoScheda(TextRules::Trim(lblFile), RecordNumber(posizione), TextRules::Trim(lblNome->text()),
                                         this);
    Modal::Exec(window);
    delete window;
}

void TfrmProprietari::btnCodFiscClick()
{
    const QString t = TextRules::Trim(Box(TScheda::CodFisc)->text());
    // A tax code made of digits only is a company's: its VAT number.
    if (CampiEditor::SoloCifre(t)) {
        auto *window = new TfrmPartitaIva(this);
        window->ImpostaNumero(t); // all of it: up to 16 digits
        Modal::Exec(window);
        delete window;
        return;
    }
    auto *window = new TfrmCodFisc(this);
    window->txtCodFisc->setText(t);
    Modal::Exec(window);
    delete window;
}

void TfrmProprietari::btnPartitaIvaClick()
{
    auto *window = new TfrmPartitaIva(this);
    window->ImpostaNumero(TextRules::Trim(Box(TScheda::PartitaIva)->text()));
    Modal::Exec(window);
    delete window;
}

void TfrmProprietari::btnIbanClick()
{
    auto *window = new TfrmIban(this);
    window->txtIban->setText(TextRules::Trim(Box(TScheda::Iban)->text()));
    Modal::Exec(window);
    delete window;
}

void TfrmProprietari::btnEmailClick()
{
    // No check of the address: with an empty box the link is "mailto:" alone.
    TMisc::Open(QLatin1Char('"') + QStringLiteral("mailto:") + TextRules::Trim(Box(TScheda::Email)->text()) +
                QLatin1Char('"'));
}
