#pragma once
#include <QHeaderView>

// A horizontal header whose captions are one line each, with no icon and in
// the header's own font: every section is then as high as any other, and
// the header's height is measured on one caption instead of on every one
// (each measure lays a caption's text out). When a caption has more than
// one line the header is measured as the toolkit measures it.
class OneLineHeader : public QHeaderView
{
public:
    explicit OneLineHeader(QWidget *parent = nullptr);

    // The height every section needs; the width is that of the first
    // section shown, which a view does not use for a horizontal header.
    QSize sizeHint() const override;
};
