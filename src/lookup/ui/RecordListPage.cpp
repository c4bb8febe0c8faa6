/*
 * Lays out the list page at fixed places and runs its two actions, finding a line and loading the
 * chosen record. Both work from the current row of lstRecords, which Fill, Find and the user's
 * clicks change. Enter and double clicks reach the page through its event filter, which moves the
 * focus or emits listDoubleClicked. The buttons are not connected here, so the window that owns
 * the page links them and the signal to Find and LoadChosen.
 */
#include "lookup/ui/RecordListPage.h"

#include "widgets/Artwork.h"
#include "widgets/LaterPicture.h"
#include "widgets/EnterPressesButton.h"
#include "widgets/GradientWidget.h"
#include "widgets/MessageBox.h"
#include "widgets/RecordEditor.h"
#include "lookup/FindInList.h"
#include "lookup/RecordLoader.h"
#include "lookup/ui/LookupLook.h"
#include "base/MessageError.h"
#include "storage/TextRules.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

QPixmap Magnifier(QSize size)
{
    QPixmap pm = Artwork::Blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // All measures follow from the height: at 64 by 41 the radius is 12.3 and the centre (27.08,
    // 15.58), moved up and left so that the handle, ending near (48, 36.5), stays inside the
    // picture.
    const qreal r = size.height() * 0.3;
    const QPointF c(size.width() / 2.0 - r * 0.4, size.height() / 2.0 - r * 0.4);
    p.setPen(QPen(QColor(0x2F, 0x5F, 0x8F), 3.5, Qt::SolidLine, Qt::RoundCap));
    // The handle starts just outside the rim (0.72 r on both axes is about 1.02 r from the centre)
    // and is drawn before the lens, which then covers the inner part of its round cap.
    p.drawLine(c + QPointF(r * 0.72, r * 0.72), c + QPointF(r * 1.7, r * 1.7));
    p.setBrush(QColor(0xD8, 0xEA, 0xF8));
    p.setPen(QPen(QColor(0x2F, 0x5F, 0x8F), 2.5));
    p.drawEllipse(c, r, r);
    return pm;
}

QString UnreadableChoice()
{
    return QStringLiteral("Attenzione: non è stato possibile leggere la scheda scelta dall'archivio.");
}

} // namespace

RecordListPage::RecordListPage(QWidget *parent, const QString &bannerTitle, QColor border)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("panContainer"));
    resize(LookupLook::PanelSize);

    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(8, 8, 817, 53);
    // The title is captured by copy: the picture may be made after the constructor has returned,
    // when a reference to the parameter would no longer be valid.
    SetPictureWhenShown(imgLogo, [bannerTitle] { return Artwork::Strip({817, 53}, bannerTitle); });

    icoIstruzioni = new QLabel(this);
    icoIstruzioni->setObjectName(QStringLiteral("icoIstruzioni"));
    icoIstruzioni->setGeometry(8, 66, 642, 32);
    SetPictureWhenShown(icoIstruzioni, [] {
        return LookupLook::Instructions(
            {642, 32}, {QString::fromUtf8("Digitare una o più parole consecutive della voce cercata e premere Trova;"),
                        QStringLiteral("premere ancora Trova per passare alla voce successiva con le stesse parole.")});
    });

    // Qt stacks later siblings above earlier ones, so each coloured background is created before
    // the controls that lie on it; created after them, it would cover them.
    auto *shpSfondo = new GradientWidget(this, LookupLook::Top, LookupLook::Bottom);
    shpSfondo->setObjectName(QStringLiteral("shpSfondo"));
    shpSfondo->setGeometry(8, 104, 817, 56);
    shpSfondo->setBorder(border);

    auto *shpLente = new GradientWidget(this, Qt::white, Qt::white);
    shpLente->setObjectName(QStringLiteral("shpLente"));
    shpLente->setGeometry(16, 112, 64, 41);
    imgLente = new QLabel(this);
    imgLente->setObjectName(QStringLiteral("imgLente"));
    imgLente->setGeometry(16, 112, 64, 41);
    SetPictureWhenShown(imgLente, [] { return Magnifier({64, 41}); });

    txtTrova = new QLineEdit(this);
    txtTrova->setObjectName(QStringLiteral("txtTrova"));
    txtTrova->setGeometry(112, 122, 593, 22);
    txtTrova->setFont(LookupLook::Verdana(12, true));
    txtTrova->installEventFilter(this);

    btnTrova = LookupLook::Button(this, "btnTrova", QStringLiteral("Trova"), QRect(710, 117, 105, 30));
    EnterPressesButton::Install(); // Enter in the find box leads to Trova

    auto *shpLista = new GradientWidget(this, LookupLook::Top, LookupLook::Bottom);
    shpLista->setObjectName(QStringLiteral("shpLista"));
    shpLista->setGeometry(8, 168, 817, 314);
    shpLista->setBorder(border);

    lstRecords = new RecordListView(this);
    lstRecords->setObjectName(QStringLiteral("lstRecords"));
    lstRecords->setGeometry(16, 176, 801, 273);
    // Both bars stay in place even for an empty list, so the visible part of the list keeps its
    // size whatever it holds.
    lstRecords->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstRecords->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstRecords->setFont(LookupLook::LineFont());
    {
        // Starts from the list's own palette and replaces the text colour alone; the selection and
        // background colours stay as they were.
        QPalette pal = lstRecords->palette();
        pal.setColor(QPalette::Text, LookupLook::LineColor);
        lstRecords->setPalette(pal);
    }
    // Both filters are needed: in a Qt item view mouse events arrive at the viewport, key presses
    // at the view itself.
    lstRecords->viewport()->installEventFilter(this);
    lstRecords->installEventFilter(this);

    lblRigo03 = new QLabel(QStringLiteral("Fare doppio clic su una voce in elenco per richiamare la scheda"), this);
    lblRigo03->setObjectName(QStringLiteral("lblRigo03"));
    lblRigo03->setGeometry(16, 454, 801, 22);
    lblRigo03->setAlignment(Qt::AlignCenter);
    lblRigo03->setFont(LookupLook::Verdana(10, false));
    lblRigo03->setStyleSheet(QStringLiteral("color: #DC143C;")); // crimson

    btnChiudi = LookupLook::Button(this, "btnChiudi", QStringLiteral("Chiudi"), QRect(8, 488, 150, 30));
    btnStampa = LookupLook::Button(this, "btnStampa", QStringLiteral("Stampa"), QRect(675, 488, 150, 30));
}

void RecordListPage::Fill(QList<ListLine> lines) { lstRecords->SetLines(std::move(lines)); }

// Touches neither txtTrova nor lastFind; resetting those for a new showing is left to the caller.
void RecordListPage::Clear() { lstRecords->Clear(); }

QStringList RecordListPage::Lines() const
{
    // A reference to the model's own list, not a copy; texts are added in row order, so entry i
    // belongs to row i.
    const QList<ListLine> &lines = lstRecords->LineModel()->Lines();
    QStringList texts;
    texts.reserve(lines.size());
    for (const ListLine &line : lines)
        texts.append(line.text);
    return texts;
}

void RecordListPage::Find()
{
    const QList<ListLine> &lines = lstRecords->LineModel()->Lines();
    const int count = int(lines.size());
    if (count == 0) {
        MessageBox::Show(window(), MessageBox::Plain,
                         QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
        return;
    }
    // The search gets the current row and lastFind along with the typed text: together they let a
    // repeated press go on from the line last found.
    const FindOutcome out = FindInList(
        count, [&lines](int i) { return lines.at(i).text; }, lstRecords->currentRow(), txtTrova->text(), lastFind);
    // The resulting row becomes both current and selected, so the next Find continues from it and
    // Enter can load it. A row outside the list would clear both, and the scroll would do nothing.
    lstRecords->setCurrentRow(out.current);
    lstRecords->scrollToRow(out.current);
}

void RecordListPage::LoadChosen(RecordEditor *editor, bool callerAccepted)
{
    // A chosen line is one both current and selected, which makes the row read below a valid one.
    if (!lstRecords->hasChosenLine() || !callerAccepted || !editor)
        return;
    const int row = lstRecords->currentRow();
    // The window closes after this whatever happens: when the chosen record
    // is not what the line showed, or cannot be loaded, the user is told.
    try {
        TScheda scheda;
        // The archive is read again instead of relying on the list, which may be out of date. The
        // line's text goes along with its number, and from here on found.numero counts, not the
        // number kept in the list.
        const ChosenRecord found = ReadChosenRecord(TextRules::Trim(editor->ArchiveFile()), lstRecords->text(row),
                                                    lstRecords->record(row), scheda);
        // Zero stands for no record found, so this test comes before anything that uses scheda.
        if (found.numero == 0) {
            MessageBox::Show(window(), MessageBox::Warning,
                             QStringLiteral("Attenzione: la scheda scelta non si trova più in archivio: nel frattempo "
                                            "è stata modificata da un'altra postazione.\r\n\r\n"
                                            "Riaprire l'elenco per vedere le schede come sono ora."));
            return;
        }
        if (found.hidden) {
            // Loading it would let the user edit and save a record nobody
            // sees any more.
            MessageBox::Show(window(), MessageBox::Warning,
                             QStringLiteral("Attenzione: la scheda scelta è stata eliminata nel frattempo da un'altra "
                                            "postazione e non viene aperta.\r\n\r\n"
                                            "Riaprire l'elenco per vedere le schede come sono ora."));
            return;
        }
        // A refusal by the editor also skips the notice below, which speaks of a record now on
        // show.
        if (!editor->LoadRecord(scheda, found.numero))
            return; // the user stays on the record being edited
        if (found.changed)
            MessageBox::Show(window(), MessageBox::Information,
                             QStringLiteral("Attenzione: la scheda scelta è stata modificata nel frattempo da "
                                            "un'altra postazione.\r\n\r\n"
                                            "La scheda viene mostrata con i dati che ha ora in archivio."));
    } catch (const MessageError &e) {
        // A MessageError brings its own text, added under the general sentence after a blank line;
        // other standard exceptions show the general sentence alone.
        MessageBox::Show(window(), MessageBox::Error, UnreadableChoice() + QStringLiteral("\r\n\r\n") + e.message());
    } catch (const std::exception &) {
        MessageBox::Show(window(), MessageBox::Error, UnreadableChoice());
    }
}

// Returning true ends the event here, so the watched control never sees it; whatever matches no
// case goes to the base class, which lets it through.
bool RecordListPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtTrova && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Only the focus moves; this branch does not run Find itself.
            btnTrova->setFocus();
            return true; // not the dialog's default button
        }
    }
    if (watched == lstRecords && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter on a line loads it, as a double click does; without a
            // chosen line it does nothing (no default button either).
            if (lstRecords->hasChosenLine())
                emit listDoubleClicked();
            return true;
        }
    }
    // The signal carries no row: whoever handles it works on the list's current line, and
    // LoadChosen checks again that one is chosen.
    if (watched == lstRecords->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The first click of the pair has already made its line current.
        emit listDoubleClicked();
        // Stops the view's own double-click handling from running as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
