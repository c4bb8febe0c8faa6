// PlainTextDelegate: a grid whose items it paints looks pixel for pixel as
// the same grid painted by the style (QStyledItemDelegate), on plain and
// alternate rows, selected and current cells included; and it paints itself
// exactly the items that are one line of text that fits, left-aligned.
#include "widgets/PlainTextDelegate.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

// The delegate under test, telling for each item it paints whether it
// painted it itself, with the option the view gave it.
class RecordingDelegate : public PlainTextDelegate
{
public:
    using PlainTextDelegate::PlainTextDelegate;
    mutable QHash<QPair<int, int>, bool> drewItself;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        drewItself.insert({index.row(), index.column()}, DrawsItself(opt));
        PlainTextDelegate::paint(painter, option, index);
    }
};

// A grid of three columns and four rows, every cell holding the text given
// (the first column its row number), the second row selected and its
// middle cell current; the delegate under test, or the style's own.
struct Grid {
    QStandardItemModel model{4, 3};
    std::unique_ptr<QTableView> view = std::make_unique<QTableView>();
    RecordingDelegate *delegate = nullptr;

    Grid(const QString &text, const QFont &font, Qt::Alignment alignment, bool plainDelegate, bool wordWrap,
         int rowHeight = 30)
    {
        for (int r = 0; r < model.rowCount(); ++r) {
            model.setItem(r, 0, new QStandardItem(QString::number(r + 1)));
            for (int c = 1; c < model.columnCount(); ++c) {
                auto *item = new QStandardItem(text);
                if (alignment)
                    item->setTextAlignment(alignment);
                model.setItem(r, c, item);
            }
        }
        view->setFont(font);
        view->setModel(&model);
        view->setWordWrap(wordWrap);
        view->setAlternatingRowColors(true);
        view->verticalHeader()->hide();
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->verticalHeader()->setDefaultSectionSize(rowHeight);
        view->setColumnWidth(0, 40);
        view->setColumnWidth(1, 180);
        view->setColumnWidth(2, 90);
        view->resize(340, 140);
        if (plainDelegate)
            view->setItemDelegate(delegate = new RecordingDelegate(view.get()));
        view->selectionModel()->setCurrentIndex(model.index(1, 1), QItemSelectionModel::Select |
                                                                         QItemSelectionModel::Rows);
    }

    QImage picture() const { return view->grab().toImage().convertToFormat(QImage::Format_ARGB32); }
};

QFont Bold(int pointSize)
{
    QFont f = QApplication::font();
    f.setPointSize(pointSize);
    f.setBold(true);
    return f;
}

// A text just under or over the width of the second column's text area.
QString NearTheEdge(const QFont &font, int slack)
{
    QString text = QStringLiteral("Via");
    const QFontMetricsF metrics(font);
    while (metrics.horizontalAdvance(text + QLatin1Char('a')) + slack <= 180 - 6)
        text += QLatin1Char('a');
    return text;
}

} // namespace

class TestPlainTextDelegate : public QObject
{
    Q_OBJECT
private slots:
    void gridLooksAsTheStylePaintsIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QFont>("font");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("drawnByDelegate");
        const QFont plain = QApplication::font();
        QTest::newRow("short") << QStringLiteral("Rossi Mario") << plain << 0 << true;
        QTest::newRow("accents and euro") << QStringLiteral("Città àèìòù € 240,00") << plain << 0 << true;
        QTest::newRow("markup characters") << QStringLiteral("Rossi & Figli <snc>") << plain << 0 << true;
        QTest::newRow("spaces at the ends") << QStringLiteral("  Piano 2  ") << plain << 0 << true;
        QTest::newRow("empty") << QString() << plain << 0 << true;
        QTest::newRow("bold, larger") << QStringLiteral("Rossi Maria") << Bold(11) << 0 << true;
        QTest::newRow("elided") << QStringLiteral("Via San Francesco d'Assisi, 12 - scala B, interno 7, piano terzo")
                                << plain << 0 << false;
        QTest::newRow("just fits") << NearTheEdge(plain, 3) << plain << 0 << true;
        QTest::newRow("at the edge") << NearTheEdge(plain, 0) << plain << 0 << false;
        QTest::newRow("two lines") << QStringLiteral("Prima riga\nseconda riga") << plain << 0 << false;
        QTest::newRow("a tab") << QStringLiteral("Nome\tCognome") << plain << 0 << false;
        QTest::newRow("right-aligned") << QStringLiteral("1.000,00") << plain << int(Qt::AlignRight | Qt::AlignVCenter)
                                       << false;
    }
    void gridLooksAsTheStylePaintsIt()
    {
        QFETCH(QString, text);
        QFETCH(QFont, font);
        QFETCH(int, alignment);
        QFETCH(bool, drawnByDelegate);
#ifdef Q_OS_WIN
        const bool delegateDraws = false; // every cell is the style's there
#else
        const bool delegateDraws = true;
#endif
        drawnByDelegate = drawnByDelegate && delegateDraws;
        // A table view wraps words unless told not to (the export grid's
        // does), and the export grid's rows are 21 pixels high: rows of
        // either parity leave the line an odd or even number of pixels.
        for (const bool wordWrap : {true, false}) {
            for (const int rowHeight : {21, 30}) {
                const Grid styled(text, font, Qt::Alignment(alignment), false, wordWrap, rowHeight);
                const Grid plain(text, font, Qt::Alignment(alignment), true, wordWrap, rowHeight);
                const QImage expected = styled.picture();
                const QImage got = plain.picture();
                // Every row painted, the second one selected with its current
                // cell: that row is left to the style, whose colours for a
                // selection differ from one platform's style to another.
                for (int r = 0; r < 4; ++r) {
                    const bool selected = r == 1;
                    QCOMPARE(plain.delegate->drewItself.value({r, 1}, !drawnByDelegate), drawnByDelegate && !selected);
                    QCOMPARE(plain.delegate->drewItself.value({r, 0}, false), delegateDraws && !selected); // the row numbers
                }
                QCOMPARE(got.size(), expected.size());
                QVERIFY2(got == expected, "the delegate paints the grid unlike the style");
            }
        }
    }

    // The quick bound that spares most cells a measurement is never under
    // the width the text really takes: over every pair of printable Latin-1
    // characters (where a font's kerning moves letters apart, if anywhere)
    // and over whole names, in the fonts the grids use here.
    void latinBoundIsNeverUnderTheWidth_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::newRow("application font") << QApplication::font();
        QTest::newRow("bold, larger") << Bold(11);
        QFont small = QApplication::font();
        small.setPixelSize(8);
        QTest::newRow("8 pixels") << small;
        QFont verdana(QStringLiteral("Verdana"));
        verdana.setPixelSize(11);
        QTest::newRow("Verdana or its substitute, 11 pixels") << verdana;
    }
    void latinBoundIsNeverUnderTheWidth()
    {
        QFETCH(QFont, font);
        const QFontMetricsF metrics(font);
        QString printable;
        for (ushort u = 0x20; u <= 0xFF; ++u)
            if (u < 0x7F || u >= 0xA0)
                printable += QChar(u);
        int checked = 0;
        for (QChar a : printable) {
            for (QChar b : printable) {
                const QString pair = QString(a) + b;
                const qreal bound = PlainTextDelegate::LatinWidthBound(font, pair);
                QVERIFY2(bound >= metrics.horizontalAdvance(pair), qPrintable(pair));
                ++checked;
            }
        }
        QCOMPARE(checked, printable.size() * printable.size());
        for (const QString &text : {QStringLiteral("Città di residenza àèéìòù"), QStringLiteral("AVAVAVA WAWAWA ToTo"),
                                    QStringLiteral("RSSMRA80A01H501U"), QStringLiteral("mario.rossi@pec.example.it"),
                                    QStringLiteral("  Piano 2  "), QStringLiteral("L'Aquila, ¡¿«»ÆØßÿ×÷")}) {
            QVERIFY2(PlainTextDelegate::LatinWidthBound(font, text) >= metrics.horizontalAdvance(text), qPrintable(text));
        }
        // A character beyond Latin-1 gives no bound; nothing gives nothing.
        QVERIFY(PlainTextDelegate::LatinWidthBound(font, QStringLiteral("Łódź")) < 0);
        QCOMPARE(PlainTextDelegate::LatinWidthBound(font, QString()), 0.0);
    }

    // A text drawn somewhere else than the style draws it changes the
    // picture: the comparison above sees a misplaced line.
    void comparisonSeesAMisplacedText()
    {
        const Grid a(QStringLiteral("Rossi Mario"), QApplication::font(), {}, false, true);
        const Grid b(QStringLiteral(" Rossi Mario"), QApplication::font(), {}, false, true);
        QVERIFY(a.picture() != b.picture());
    }
};

QTEST_MAIN(TestPlainTextDelegate)
#include "tst_plain_text_delegate.moc"
