#pragma once
#include <QTableView>

// A table view whose solid grid lines are filled one-pixel rectangles: the
// pixels the view's own one-pixel pen gives, which the raster engine draws a
// pixel at a time (a wide grid's thirty lines cost about a seventh of its
// first paint). Where the painter scales (a high-density screen) the lines
// are drawn with the view's own pen, as the view draws them.
//
// The view itself is told to draw its grid without a pen, so that its cells
// keep their room for the lines; setGridStyle() chooses the lines' style
// here, and a style other than a solid line is drawn by the view itself.
class FilledGridTableView : public QTableView
{
public:
    explicit FilledGridTableView(QWidget *parent = nullptr);

    void setGridStyle(Qt::PenStyle style);
    Qt::PenStyle gridStyle() const { return m_gridStyle; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::PenStyle m_gridStyle = Qt::SolidLine;
};
