// FilledGridTableView: its grid looks pixel for pixel as the table view's
// own, however the view is set up, scrolled, repainted in part or scaled.
#include "widgets/FilledGridTableView.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

namespace {

enum Setup {
    ExportGrid,      // as the export windows set theirs up
    RowNumbers,      // the vertical header shown
    NoCaptions,      // the horizontal header hidden
    Scrolled,        // down and to the right
    HiddenRowColumn, // a row and a column hidden, rows of alternate colours
    RightToLeft,
    NoGrid,
    DottedGrid,
};

// Two views over one model, set up alike: the table view and the one under
// test.
struct Pair {
    QStandardItemModel model{120, 14};
    std::unique_ptr<QTableView> plain = std::make_unique<QTableView>();
    std::unique_ptr<FilledGridTableView> filled = std::make_unique<FilledGridTableView>();

    explicit Pair(Setup setup)
    {
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("%1 · %2").arg(r).arg(c)));
        prepare(*plain, setup);
        prepare(*filled, setup);
        if (setup == DottedGrid) {
            plain->setGridStyle(Qt::DotLine);
            filled->setGridStyle(Qt::DotLine);
        }
    }

    void prepare(QTableView &view, Setup setup)
    {
        view.setModel(&model);
        view.setAlternatingRowColors(true);
        view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.verticalHeader()->setDefaultSectionSize(21);
        for (int c = 0; c < model.columnCount(); ++c)
            view.setColumnWidth(c, 60 + 17 * (c % 5));
        if (setup != RowNumbers)
            view.verticalHeader()->hide();
        if (setup == NoCaptions)
            view.horizontalHeader()->hide();
        if (setup == HiddenRowColumn) {
            view.setRowHidden(0, true);
            view.setRowHidden(3, true);
            view.setColumnHidden(2, true);
        }
        if (setup == RightToLeft)
            view.setLayoutDirection(Qt::RightToLeft);
        if (setup == NoGrid)
            view.setShowGrid(false);
        view.resize(640, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        if (setup == Scrolled || setup == HiddenRowColumn) {
            view.scrollTo(model.index(57, 9), QAbstractItemView::PositionAtTop);
            view.verticalScrollBar()->setValue(view.verticalScrollBar()->value() + 1);
        }
    }
};

// The view painted into an image of the given scale, over the given part
// of it (all of it when empty): its cells are painted moved to where the
// view has them, below the captions and inside the frame.
QImage Picture(QTableView &view, qreal scale, const QRect &part = {})
{
    QImage image((QSizeF(view.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::magenta);
    view.render(&image, QPoint(), part.isEmpty() ? QRegion(view.rect()) : QRegion(part));
    return image;
}

// Where two pictures of one size first differ, for the failure message.
QString FirstDifference(const QImage &got, const QImage &expected)
{
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("the grid is drawn unlike the view's own: at %1,%2 %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(got.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, y), 8, 16);
    return {};
}

} // namespace

class TestFilledGridTableView : public QObject
{
    Q_OBJECT
private slots:
    void gridLooksAsTheViewDrawsIt_data()
    {
        QTest::addColumn<int>("setup");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QRect>("part");
        const struct {
            const char *name;
            Setup setup;
        } setups[] = {{"export grid", ExportGrid},     {"row numbers", RowNumbers},
                      {"no captions", NoCaptions},     {"scrolled", Scrolled},
                      {"hidden row and column", HiddenRowColumn}, {"right to left", RightToLeft},
                      {"no grid", NoGrid},             {"dotted grid", DottedGrid}};
        for (const auto &s : setups) {
            QTest::addRow("%s", s.name) << int(s.setup) << 1.0 << QRect();
            QTest::addRow("%s, a part repainted", s.name) << int(s.setup) << 1.0 << QRect(37, 50, 211, 90);
            QTest::addRow("%s, scaled twice", s.name) << int(s.setup) << 2.0 << QRect();
            QTest::addRow("%s, scaled by 1.5", s.name) << int(s.setup) << 1.5 << QRect();
        }
    }
    void gridLooksAsTheViewDrawsIt()
    {
        QFETCH(int, setup);
        QFETCH(qreal, scale);
        QFETCH(QRect, part);
        Pair views{Setup(setup)};
        const QImage expected = Picture(*views.plain, scale, part);
        const QImage got = Picture(*views.filled, scale, part);
        QCOMPARE(got.size(), expected.size());
        QVERIFY2(got == expected, qPrintable(FirstDifference(got, expected)));
    }

    // The lines are the view's under test: the table view without its own
    // (a pen of no style, as the view under test gives it) looks otherwise.
    void linesAreDrawnHere()
    {
        Pair views{ExportGrid};
        views.plain->setGridStyle(Qt::NoPen);
        QVERIFY(Picture(*views.plain, 1.0) != Picture(*views.filled, 1.0));
    }
};

QTEST_MAIN(TestFilledGridTableView)
#include "tst_filled_grid_table_view.moc"
