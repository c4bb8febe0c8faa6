#include "lookup/ui/RecordListView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <iterator>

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

// The characters a summary line is made of: printable ASCII, Latin-1's
// letters and signs, and the code page's others (euro sign, quotes, dashes).
// Control characters (a tab, say) are left out: their width depends on
// where they stand; so is the soft hyphen, which takes no room inside a line.
constexpr char16_t kCodePageOthers[] = u"\u20AC\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160"
                                       u"\u2039\u0152\u017D\u2018\u2019\u201C\u201D\u2022\u2013\u2014"
                                       u"\u02DC\u2122\u0161\u203A\u0153\u017E\u0178";
constexpr const char16_t *kCodePageOthersEnd = std::end(kCodePageOthers) - 1; // before the final zero

bool IsPlain(char16_t c)
{
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF && c != 0xAD))
        return true;
    return std::find(std::begin(kCodePageOthers), kCodePageOthersEnd, c) != kCodePageOthersEnd;
}

// The advance every plain character takes in the font, so that the k-th
// character of a line of them starts k advances from its start; -1 when
// they do not all take the same (a face that is not monospaced, or some of
// them drawn from a fallback face of other widths). Measured once a font.
qreal UniformAdvance(const QFont &font)
{
    static QString asked; // the font's key
    static qreal answer = -1;
    const QString key = font.key();
    if (key == asked)
        return answer;
    QString all;
    for (char16_t c = 0x20; c <= 0xFF; ++c)
        if (IsPlain(c))
            all.append(QChar(c));
    for (const char16_t *c = kCodePageOthers; c != kCodePageOthersEnd; ++c)
        all.append(QChar(*c));
    const QFontMetricsF metrics(font);
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('M'));
    bool uniform = advance > 0;
    for (qsizetype i = 0; uniform && i < all.size(); ++i)
        uniform = metrics.horizontalAdvance(all.at(i)) == advance;
    uniform = uniform && metrics.horizontalAdvance(all) == advance * qreal(all.size());
    asked = key;
    answer = uniform ? advance : -1;
    return answer;
}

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
        // line fits when its characters at the widest advance do. The
        // current or selected line (one at a time) is the style's: styles
        // differ in how they colour it (Windows' own keeps the text colour
        // where Fusion takes the highlighted one).
        if (opt.features != QStyleOptionViewItem::HasDisplay || opt.direction != Qt::LeftToRight ||
            (opt.state & (QStyle::State_Selected | QStyle::State_HasFocus)) ||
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
        // The list shows about half of each line's width: only the
        // characters that reach into the list's visible part are drawn,
        // each where the whole line would put it.
        qreal x = textRect.x();
        qsizetype first = 0;
        qsizetype count = opt.text.size();
        const auto *view = qobject_cast<const QAbstractItemView *>(widget);
        const qreal advance = view ? UniformAdvance(opt.font) : -1;
        if (advance > 0 && std::all_of(opt.text.cbegin(), opt.text.cend(),
                                       [](QChar c) { return IsPlain(c.unicode()); })) {
            const QRect visible = view->viewport()->rect();
            // A glyph may reach a little beyond its advance: one more
            // character on either side.
            first = qBound<qsizetype>(0, qsizetype(std::floor((visible.left() - textRect.x()) / advance)) - 1,
                                      opt.text.size());
            const qsizetype end = qBound<qsizetype>(
                first, qsizetype(std::ceil((visible.right() + 1 - textRect.x()) / advance)) + 1, opt.text.size());
            count = end - first;
            x += qreal(first) * advance;
        }
        if (count > 0)
            painter->drawText(QPointF(x, top + metrics.ascent()), opt.text.mid(first, count));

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
