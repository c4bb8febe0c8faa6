// A header measured on one caption: as high as the toolkit's own header
// over the same captions, whatever they are, and measured the toolkit's way
// when a caption has lines, a font or an icon of its own.
#include "widgets/OneLineHeader.h"

#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

// Sets a table view with a OneLineHeader beside a plain QTableView over the same model and expects
// no difference. The first test compares the height of the size hints over varied captions without
// showing the views. The second shows both views and compares their pictures. The plain view is
// always the reference, so no height is written down as a number that would depend on the font or
// style.
class TestOneLineHeader : public QObject
{
    Q_OBJECT
private slots:
    void asHighAsTheToolkitsHeader_data();
    void asHighAsTheToolkitsHeader();
    void looksAsTheTableViewsOwn();
};

void TestOneLineHeader::asHighAsTheToolkitsHeader_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<int>("hidden"); // a section hidden, or -1
    QTest::addColumn<QString>("special"); // "", "font", "icon"
    const QStringList usual = {QStringLiteral("Nr."), QStringLiteral("Cognome e nome condomino"),
                               QString::fromUtf8("Città"), QStringLiteral("Indirizzo di residenza")};
    QTest::newRow("one-line captions") << usual << -1 << QString();
    // An empty first caption must still give the full height of a line, though there is no text in
    // it to measure.
    QTest::newRow("first caption empty") << (QStringList{QString()} + usual) << -1 << QString();
    QTest::newRow("first section hidden") << usual << 0 << QString();
    QTest::newRow("a caption of two lines") << (usual + QStringList{QStringLiteral("Quota\nmillesimale")}) << -1
                                            << QString();
    QTest::newRow("a caption in a larger font") << usual << -1 << QStringLiteral("font");
    QTest::newRow("a caption with an icon") << usual << -1 << QStringLiteral("icon");
}

void TestOneLineHeader::asHighAsTheToolkitsHeader()
{
    QFETCH(QStringList, captions);
    QFETCH(int, hidden);
    QFETCH(QString, special);
    QStandardItemModel model(3, int(captions.size()));
    model.setHorizontalHeaderLabels(captions);
    // The odd caption is the last one, index 3 of the four usual ones, so a header that measured
    // only the first would come out too low.
    const int last = int(captions.size()) - 1;
    if (special == QLatin1String("font")) {
        QFont big = QApplication::font();
        big.setPointSize(big.pointSize() * 3);
        model.setHeaderData(last, Qt::Horizontal, big, Qt::FontRole);
    } else if (special == QLatin1String("icon")) {
        QPixmap tall(16, 64);
        tall.fill(Qt::red);
        model.setHeaderData(last, Qt::Horizontal, QIcon(tall), Qt::DecorationRole);
    }

    QTableView plain, measuredOnce;
    plain.setModel(&model);
    // The header goes in before the model, so that setModel hands the model to it too; sections
    // can be hidden only after that, once they exist.
    measuredOnce.setHorizontalHeader(new OneLineHeader(&measuredOnce));
    measuredOnce.setModel(&model);
    if (hidden >= 0) {
        plain.setColumnHidden(hidden, true);
        measuredOnce.setColumnHidden(hidden, true);
    }
    const int expected = plain.horizontalHeader()->sizeHint().height();
    QCOMPARE(measuredOnce.horizontalHeader()->sizeHint().height(), expected);
    if (special.isEmpty() && !captions.join(QString()).contains(QLatin1Char('\n'))) {
        // The one-line captions are all as high as the first.
        QVERIFY(expected > 0);
    } else {
        // A taller caption makes the header taller than one line would.
        QStandardItemModel oneLine(3, 1);
        oneLine.setHorizontalHeaderLabels({QStringLiteral("Nr.")});
        QTableView single;
        single.setModel(&oneLine);
        // Guards the comparison above: if the special caption did not raise the plain header,
        // equal heights would prove nothing about measuring it.
        QVERIFY(expected > single.horizontalHeader()->sizeHint().height());
    }
}

void TestOneLineHeader::looksAsTheTableViewsOwn()
{
    QStandardItemModel model(4, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Condomino"), QString::fromUtf8("Città")});
    QTableView plain, measuredOnce;
    measuredOnce.setHorizontalHeader(new OneLineHeader(&measuredOnce));
    for (QTableView *view : {&plain, &measuredOnce}) {
        view->setModel(&model);
        view->resize(300, 150);
        // A current cell in the middle column lets the pictures also cover how the header marks
        // the current section.
        view->setCurrentIndex(model.index(1, 1));
    }
    // QTableView turns both settings on for the header it creates itself, while a bare QHeaderView
    // starts with them off, so a replacement header has to set them.
    QCOMPARE(measuredOnce.horizontalHeader()->sectionsClickable(), plain.horizontalHeader()->sectionsClickable());
    QCOMPARE(measuredOnce.horizontalHeader()->highlightSections(), plain.horizontalHeader()->highlightSections());
    plain.show();
    measuredOnce.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    QVERIFY(QTest::qWaitForWindowExposed(&measuredOnce));
    QCOMPARE(measuredOnce.grab().toImage(), plain.grab().toImage());
}

QTEST_MAIN(TestOneLineHeader)
#include "tst_one_line_header.moc"
