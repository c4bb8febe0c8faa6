#pragma once
#include <QStyledItemDelegate>

// Paints an item that holds only a line of text, left-aligned and centred
// vertically, that surely fits its cell, as the style paints it (background
// or selection, the text inside the focus margins, the focus frame), with
// one text call. The style lays such a text out twice, with line breaking,
// to find whether it must be elided and where it goes, and that is most of
// a grid's first paint. Any other item (a text that may not fit, several
// lines, an icon, a check box, another alignment) goes the style's way.
class PlainTextDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Whether paint() draws the item of this option (as initStyleOption
    // fills it for the item) itself rather than through the style.
    static bool DrawsItself(const QStyleOptionViewItem &option);

    // The most a text of Latin-1 characters can measure in the font: each
    // character's own advance, plus a quarter of the line's height between
    // neighbours for kerning (fonts move a pair together or apart by a
    // small part of that). Negative for a text with other characters.
    static qreal LatinWidthBound(const QFont &font, const QString &text);
};
