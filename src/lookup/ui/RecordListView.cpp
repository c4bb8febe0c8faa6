#include "lookup/ui/RecordListView.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyledItemDelegate>

#include <cmath>

// ---------------------------------------------------------------------------
// Model

void RecordListModel::SetLines(QList<ListLine> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QModelIndex RecordListModel::index(int row, int column, const QModelIndex &parent) const
{
    // The view asks for the index of every row each time it lays out the
    // list: answered without the two virtual calls of the general check.
    if (row < 0 || row >= m_lines.size() || column != 0 || parent.isValid())
        return {};
    return createIndex(row, 0);
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const ListLine &line = m_lines.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return line.text;
    case RecordRole:
        return line.record;
    default:
        return {};
    }
}

Qt::ItemFlags RecordListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

// ---------------------------------------------------------------------------
// View

namespace {

// Every line is as wide as ItemWidth, whatever its text: the list then
// scrolls sideways over the long lines instead of cutting them.
//
// A line is painted as the style paints a plain text item (background or
// selection, the text left and vertically centred inside the focus margins,
// the focus frame), but with one text call instead of the style's layout of
// the item, which measures and lays out the line three times over. A line
// that may not fit the item, and would be elided, goes the style's way.
class LineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {RecordListView::ItemWidth, QStyledItemDelegate::sizeHint(option, index).height()};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect = opt.rect.adjusted(textMargin, 0, -textMargin, 0);
        const QFontMetrics fm(opt.font);
        // Every character of a line is one the monospaced face holds: the
        // line fits when its characters at the widest advance do.
        if (opt.features != QStyleOptionViewItem::HasDisplay || opt.direction != Qt::LeftToRight ||
            opt.displayAlignment != (Qt::AlignLeft | Qt::AlignVCenter) ||
            qint64(opt.text.size()) * fm.maxWidth() > textRect.width()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }

        painter->save();
        painter->setClipRect(opt.rect);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

        QPalette::ColorGroup cg = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        if (cg == QPalette::Normal && !(opt.state & QStyle::State_Active))
            cg = QPalette::Inactive;
        painter->setPen(
            opt.palette.color(cg, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(opt.font);
        // Where the style puts a single line: its height (ascent and
        // descent, rounded up) centred in the item, the text at the left.
        const QFontMetricsF metrics(opt.font);
        const qreal lineHeight = std::ceil(metrics.ascent() + metrics.descent());
        const qreal top = textRect.y() + (textRect.height() - lineHeight) / 2;
        painter->drawText(QPointF(textRect.x(), top + metrics.ascent()), opt.text);

        if (opt.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(opt);
            focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            focus.backgroundColor =
                opt.palette.color(cg, (opt.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
        painter->restore();
    }
};

} // namespace

RecordListView::RecordListView(QWidget *parent)
    : QListView(parent), m_model(new RecordListModel(this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setItemDelegate(new LineDelegate(this));
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void RecordListView::SetLines(QList<ListLine> lines)
{
    m_model->SetLines(std::move(lines));
    // The reset leaves no current line and no selection.
}

int RecordListView::count() const { return m_model->rowCount(); }

QString RecordListView::text(int row) const
{
    const QList<ListLine> &lines = m_model->Lines();
    return row >= 0 && row < lines.size() ? lines.at(row).text : QString();
}

int RecordListView::record(int row) const
{
    const QList<ListLine> &lines = m_model->Lines();
    return row >= 0 && row < lines.size() ? lines.at(row).record : 0;
}

int RecordListView::currentRow() const { return currentIndex().row(); }

void RecordListView::setCurrentRow(int row)
{
    // As a single-selection list widget does: the row becomes current and
    // the only selected one; an invalid row leaves neither.
    selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

bool RecordListView::hasChosenLine() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() && selectionModel()->isSelected(current);
}

QRect RecordListView::rowRect(int row) const { return visualRect(m_model->index(row, 0)); }

void RecordListView::scrollToRow(int row) { scrollTo(m_model->index(row, 0)); }
