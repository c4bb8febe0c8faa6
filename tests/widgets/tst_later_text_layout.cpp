// TextLayoutWhenShown: a box (line edit or plain text box) whose font changed
// while it was not on screen
// looks, once shown or painted, exactly as a box that took the font at once,
// and its font is the new one all along.
#include "widgets/LaterTextLayout.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include <memory>

namespace {

const QString kText = QStringLiteral("Prova àèìòù € 0123 WMQ");

// A window holding one box (a line edit or a plain text box), the box not
// taking the focus (a blinking cursor would make two pictures differ).
struct BoxWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget *box;
    explicit BoxWindow(bool plain)
        : box(plain ? static_cast<QWidget *>(new QPlainTextEdit(window.get()))
                    : static_cast<QWidget *>(new QLineEdit(window.get())))
    {
        window->resize(360, 120);
        box->setGeometry(10, 10, 340, plain ? 100 : 40);
        box->setFocusPolicy(Qt::NoFocus);
    }
    void setText(const QString &text)
    {
        if (auto *line = qobject_cast<QLineEdit *>(box))
            line->setText(text);
        else
            static_cast<QPlainTextEdit *>(box)->setPlainText(text);
    }
    // Where the box's text layout puts the cursor: its height is the line's,
    // in the font the text was last laid out in.
    QRect cursorRect() const { return box->inputMethodQuery(Qt::ImCursorRectangle).toRect(); }
};

QFont BigFont()
{
    QFont f = QApplication::font();
    f.setPointSize(22);
    f.setBold(true);
    return f;
}

QImage Picture(QWidget *w) { return w->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

} // namespace

class TestLaterTextLayout : public QObject
{
    Q_OBJECT
private slots:
    void heldBoxLooksAsABoxThatTookTheFontAtOnce_data()
    {
        QTest::addColumn<bool>("plain");        // a plain text box, else a line edit
        QTest::addColumn<bool>("textFirst");
        QTest::addColumn<bool>("shown");        // shown, or only painted into a picture
        QTest::addColumn<bool>("changedAfter"); // a second change once the holder is gone
        for (const bool plain : {false, true}) {
            const char *kind = plain ? "text box" : "line edit";
            QTest::addRow("%s: font, then text, shown", kind) << plain << false << true << false;
            QTest::addRow("%s: text, then font, shown", kind) << plain << true << true << false;
            QTest::addRow("%s: never shown, only painted", kind) << plain << true << false << false;
            QTest::addRow("%s: changed again later, still hidden", kind) << plain << true << true << true;
        }
    }

    void heldBoxLooksAsABoxThatTookTheFontAtOnce()
    {
        QFETCH(bool, plain);
        QFETCH(bool, textFirst);
        QFETCH(bool, shown);
        QFETCH(bool, changedAfter);
        QFont later = BigFont();
        later.setItalic(true);

        BoxWindow held(plain);
        {
            TextLayoutWhenShown holding;
            if (textFirst)
                held.setText(kText);
            held.box->setFont(BigFont());
            if (!textFirst)
                held.setText(kText);
            QCOMPARE(held.box->font(), BigFont());
        }
        if (changedAfter)
            held.box->setFont(later);

        BoxWindow twin(plain);
        twin.box->setFont(changedAfter ? later : BigFont());
        twin.setText(kText);

        if (shown) {
            held.window->show();
            twin.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(held.window.get()));
            QVERIFY(QTest::qWaitForWindowExposed(twin.window.get()));
        }
        QCOMPARE(held.box->font(), changedAfter ? later : BigFont());
        QCOMPARE(Picture(held.window.get()), Picture(twin.window.get()));
        QCOMPARE(held.cursorRect(), twin.cursorRect());
    }

    // What the start-up saves: the box keeps its text laid out in the font
    // it had until it is first shown; a box on screen takes a change at once.
    void layoutWaitsOnlyWhileTheBoxIsNotOnScreen_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::newRow("line edit") << false;
        QTest::newRow("text box") << true;
    }

    void layoutWaitsOnlyWhileTheBoxIsNotOnScreen()
    {
        QFETCH(bool, plain);
        BoxWindow before(plain); // the box as it was before the change
        BoxWindow after(plain);
        after.box->setFont(BigFont());
        for (BoxWindow *w : {&before, &after})
            w->setText(kText);

        BoxWindow hidden(plain);
        BoxWindow visible(plain);
        visible.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(visible.window.get()));
        {
            TextLayoutWhenShown holding;
            for (BoxWindow *w : {&hidden, &visible}) {
                w->setText(kText);
                w->box->setFont(BigFont());
            }
            QVERIFY(before.cursorRect().height() < after.cursorRect().height());
            // The line's height is that of the font the text was laid out in
            // (a line edit places the line by its widget's font, which is
            // already the new one, and by how it is shown).
            QCOMPARE(hidden.cursorRect().height(), before.cursorRect().height());
            QCOMPARE(visible.cursorRect().height(), after.cursorRect().height());
        }
        hidden.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(hidden.window.get()));
        QCOMPARE(hidden.cursorRect(), visible.cursorRect());
    }
};

QTEST_MAIN(TestLaterTextLayout)
#include "tst_later_text_layout.moc"
