#include "widgets/OneLineHeader.h"

#include <QAbstractItemModel>

OneLineHeader::OneLineHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // As the table view's own header: a click on a caption selects its
    // column, and the captions of the current cell's column stand out.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize OneLineHeader::sizeHint() const
{
    const QAbstractItemModel *captions = model();
    if (!captions)
        return QHeaderView::sizeHint();
    int first = -1;
    for (int i = 0; i < count(); ++i) {
        const QString caption = captions->headerData(i, orientation(), Qt::DisplayRole).toString();
        if (caption.contains(QLatin1Char('\n')) || caption.contains(QChar::LineSeparator) ||
            captions->headerData(i, orientation(), Qt::FontRole).isValid() ||
            captions->headerData(i, orientation(), Qt::DecorationRole).isValid())
            return QHeaderView::sizeHint();
        if (first < 0 && !isSectionHidden(i))
            first = i;
    }
    if (first < 0)
        return QHeaderView::sizeHint();
    return sectionSizeFromContents(first);
}
