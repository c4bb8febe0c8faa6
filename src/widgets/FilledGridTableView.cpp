#include "widgets/FilledGridTableView.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <utility>

FilledGridTableView::FilledGridTableView(QWidget *parent) : QTableView(parent)
{
    QTableView::setGridStyle(Qt::NoPen);
}

void FilledGridTableView::setGridStyle(Qt::PenStyle style)
{
    m_gridStyle = style;
    QTableView::setGridStyle(style == Qt::SolidLine ? Qt::NoPen : style);
}

// Where the view puts its grid lines, for each rectangle of the region it
// repaints: below each row and after each column crossing the rectangle, the
// lines as long as the rectangle, which stops at the last row and column;
// and, where the style asks for them, along the top and left edges when the
// header there is hidden.
void FilledGridTableView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (!showGrid() || m_gridStyle != Qt::SolidLine)
        return;
    const QHeaderView *vertical = verticalHeader();
    const QHeaderView *horizontal = horizontalHeader();
    if (!model() || horizontal->count() == 0 || vertical->count() == 0 || !itemDelegate())
        return;

    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor color = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    QPainter painter(viewport());
    // A widget is painted moved to its place in the window: only a painter
    // that also scales needs the pen.
    const bool fill = painter.deviceTransform().type() <= QTransform::TxTranslate;
    painter.setPen(QPen(color, 1, Qt::SolidLine));
    // The view draws its lines through the middle of their pixels, and the
    // edge lines of hidden headers on their pixels' corners; unscaled, both
    // cover the same whole pixels.
    const auto draw = [&](int x1, int y1, int x2, int y2, bool throughMiddle) {
        if (fill)
            painter.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), color);
        else if (throughMiddle)
            painter.drawLine(QLineF(x1, y1, x2, y2).translated(0.5, 0.5));
        else
            painter.drawLine(x1, y1, x2, y2);
    };
    const auto line = [&](int x1, int y1, int x2, int y2) { draw(x1, y1, x2, y2, true); };
    const auto edge = [&](int x1, int y1, int x2, int y2) { draw(x1, y1, x2, y2, false); };
    const bool edgesWhenHidden = style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &option, this);

    const bool rightToLeft = isRightToLeft();
    const int x = horizontal->length() - horizontal->offset() - (rightToLeft ? 0 : 1);
    const int y = vertical->length() - vertical->offset() - 1;
    for (QRect dirtyArea : event->region()) {
        dirtyArea.setBottom(qMin(dirtyArea.bottom(), y));
        if (rightToLeft)
            dirtyArea.setLeft(qMax(dirtyArea.left(), viewport()->width() - x));
        else
            dirtyArea.setRight(qMin(dirtyArea.right(), x));
        if (!dirtyArea.isValid())
            continue;
        int left = horizontal->visualIndexAt(dirtyArea.left());
        int right = horizontal->visualIndexAt(dirtyArea.right());
        if (rightToLeft)
            std::swap(left, right);
        if (left == -1)
            left = 0;
        if (right == -1)
            right = horizontal->count() - 1;
        int bottom = vertical->visualIndexAt(dirtyArea.bottom());
        if (bottom == -1)
            bottom = vertical->count() - 1;
        int top = 0;
        if (alternatingRowColors() && vertical->sectionsHidden()) {
            // As the view finds its first row there.
            const int offset = vertical->offset();
            for (int at = 0; (at += vertical->sectionSize(top)) <= offset && top < bottom; ++top) {
            }
        } else {
            top = vertical->visualIndexAt(dirtyArea.top());
        }
        if (top == -1 || top > bottom)
            continue;
        while (vertical->isSectionHidden(vertical->logicalIndex(bottom)))
            --bottom;
        for (int visual = top; visual <= bottom; ++visual) {
            const int row = vertical->logicalIndex(visual);
            if (vertical->isSectionHidden(row))
                continue;
            const int rowY = rowViewportPosition(row) + rowHeight(row) - 1;
            line(dirtyArea.left(), rowY, dirtyArea.right(), rowY);
        }
        for (int visual = left; visual <= right; ++visual) {
            const int column = horizontal->logicalIndex(visual);
            if (horizontal->isSectionHidden(column))
                continue;
            int columnX = columnViewportPosition(column);
            if (!rightToLeft)
                columnX += columnWidth(column) - 1;
            line(columnX, dirtyArea.top(), columnX, dirtyArea.bottom());
        }
        if (edgesWhenHidden && horizontal->isHidden()) {
            const int row = vertical->logicalIndex(top);
            if (!vertical->isSectionHidden(row)) {
                const int rowY = rowViewportPosition(row);
                if (rowY == dirtyArea.top())
                    edge(dirtyArea.left(), rowY, dirtyArea.right(), rowY);
            }
        }
        if (edgesWhenHidden && vertical->isHidden()) {
            const int column = horizontal->logicalIndex(left);
            if (!horizontal->isSectionHidden(column)) {
                int columnX = columnViewportPosition(column);
                if (rightToLeft)
                    columnX += columnWidth(left) - 1;
                if (columnX == (rightToLeft ? dirtyArea.right() : dirtyArea.left()))
                    edge(columnX, dirtyArea.top(), columnX, dirtyArea.bottom());
            }
        }
    }
}
