#include "lookup/ui/RecordListPage.h"

#include "widgets/Artwork.h"
#include "widgets/EnterPressesButton.h"
#include "widgets/GradientWidget.h"
#include "widgets/MessageBox.h"
#include "widgets/RecordEditor.h"
#include "lookup/FindInList.h"
#include "lookup/RecordLoader.h"
#include "lookup/ui/LookupLook.h"
#include "storage/TextRules.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace {

// Every line is as wide as ItemWidth, whatever its text: the list then
// scrolls sideways over the long lines instead of cutting them.
class LineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {RecordListPage::ItemWidth, QStyledItemDelegate::sizeHint(option, index).height()};
    }
};

QPixmap Magnifier(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = size.height() * 0.3;
    const QPointF c(size.width() / 2.0 - r * 0.4, size.height() / 2.0 - r * 0.4);
    p.setPen(QPen(QColor(0x2F, 0x5F, 0x8F), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(r * 0.72, r * 0.72), c + QPointF(r * 1.7, r * 1.7));
    p.setBrush(QColor(0xD8, 0xEA, 0xF8));
    p.setPen(QPen(QColor(0x2F, 0x5F, 0x8F), 2.5));
    p.drawEllipse(c, r, r);
    return pm;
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
    imgLogo->setPixmap(Artwork::Strip({817, 53}, bannerTitle));

    icoIstruzioni = new QLabel(this);
    icoIstruzioni->setObjectName(QStringLiteral("icoIstruzioni"));
    icoIstruzioni->setGeometry(8, 66, 642, 32);
    icoIstruzioni->setPixmap(LookupLook::Instructions(
        {642, 32}, {QString::fromUtf8("Digitare una o più parole consecutive della voce cercata e premere Trova;"),
                    QStringLiteral("premere ancora Trova per passare alla voce successiva con le stesse parole.")}));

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
    imgLente->setPixmap(Magnifier({64, 41}));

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

    lstRecords = new QListWidget(this);
    lstRecords->setObjectName(QStringLiteral("lstRecords"));
    lstRecords->setGeometry(16, 176, 801, 273);
    lstRecords->setSelectionMode(QAbstractItemView::SingleSelection);
    lstRecords->setUniformItemSizes(true);
    lstRecords->setItemDelegate(new LineDelegate(lstRecords));
    lstRecords->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    lstRecords->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstRecords->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstRecords->setFont(LookupLook::LineFont());
    {
        QPalette pal = lstRecords->palette();
        pal.setColor(QPalette::Text, LookupLook::LineColor);
        lstRecords->setPalette(pal);
    }
    lstRecords->viewport()->installEventFilter(this);

    lblRigo03 = new QLabel(QStringLiteral("Fare doppio clic su una voce in elenco per richiamare la scheda"), this);
    lblRigo03->setObjectName(QStringLiteral("lblRigo03"));
    lblRigo03->setGeometry(16, 454, 801, 22);
    lblRigo03->setAlignment(Qt::AlignCenter);
    lblRigo03->setFont(LookupLook::Verdana(10, false));
    lblRigo03->setStyleSheet(QStringLiteral("color: #DC143C;")); // crimson

    btnChiudi = LookupLook::Button(this, "btnChiudi", QStringLiteral("Chiudi"), QRect(8, 488, 150, 30));
    btnStampa = LookupLook::Button(this, "btnStampa", QStringLiteral("Stampa"), QRect(675, 488, 150, 30));
}

void RecordListPage::Fill(const QList<ListLine> &lines)
{
    lstRecords->setUpdatesEnabled(false);
    lstRecords->clear();
    // All the lines join the list in one insertion (one item at a time is
    // one insertion, with its signals and view bookkeeping, per line).
    QStringList texts;
    texts.reserve(lines.size());
    for (const ListLine &line : lines)
        texts.append(line.text);
    lstRecords->addItems(texts);
    {
        // The record numbers are no change anyone watches: the view paints
        // from the items once updates are back on, so the model's per-item
        // change signals are held back.
        const QSignalBlocker quiet(lstRecords->model());
        for (qsizetype i = 0; i < lines.size(); ++i)
            lstRecords->item(int(i))->setData(RecordRole, lines[i].record);
    }
    lstRecords->setCurrentRow(-1);
    lstRecords->setUpdatesEnabled(true);
}

void RecordListPage::Clear() { lstRecords->clear(); }

QStringList RecordListPage::Lines() const
{
    QStringList lines;
    lines.reserve(lstRecords->count());
    for (int i = 0; i < lstRecords->count(); ++i)
        lines.append(lstRecords->item(i)->text());
    return lines;
}

void RecordListPage::Find()
{
    const int count = lstRecords->count();
    if (count == 0) {
        MessageBox::Show(window(), MessageBox::Plain,
                         QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
        return;
    }
    const FindOutcome out = FindInList(
        count, [this](int i) { return lstRecords->item(i)->text(); }, lstRecords->currentRow(), txtTrova->text(),
        lastFind);
    lstRecords->setCurrentRow(out.current);
    lstRecords->scrollToItem(lstRecords->item(out.current));
}

void RecordListPage::LoadChosen(RecordEditor *editor, bool callerAccepted)
{
    QListWidgetItem *item = lstRecords->currentItem();
    if (!item || !item->isSelected() || !callerAccepted || !editor)
        return;
    try {
        TScheda scheda;
        const int numero = FindChosenRecord(TextRules::Trim(editor->ArchiveFile()), item->text(),
                                            item->data(RecordRole).toInt(), scheda);
        if (numero > 0)
            editor->LoadRecord(scheda, numero);
    } catch (...) {
        // The window closes all the same; nothing is loaded.
    }
}

bool RecordListPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtTrova && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnTrova->setFocus();
            return true; // not the dialog's default button
        }
    }
    if (watched == lstRecords->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The first click of the pair has already made its line current.
        emit listDoubleClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
