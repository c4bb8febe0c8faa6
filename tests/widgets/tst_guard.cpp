// GuardedConnect: whatever shape the handler has, an exception it throws ends
// in the error box and never leaves the signal's emission. Run with a plain
// QApplication: an exception that got out would reach the test itself.
#include "base/MessageError.h"
#include "widgets/Guard.h"
#include "widgets/MessageBox.h"

#include <QLineEdit>
#include <QtTest>

namespace {
// Connects throwing handlers to a line edit's textChanged through GuardedConnect and checks both
// what the receiver recorded and what MessageBox reports as shown. Each handler records its call
// before it throws, so a handler that ran and failed can be told from one that never ran. The test
// framework calls init before each test function and each data row, so a box shown in one case is
// not counted in the next.
class Receiver : public QObject
{
    Q_OBJECT
public:
    QStringList seen;
    void none() { seen << QStringLiteral("none"); throw MessageError(QStringLiteral("senza argomenti")); }
    void text(const QString &t) { seen << t; throw MessageError(QStringLiteral("testo ") + t); }
};
} // namespace

class TestGuard : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        MessageBox::SetTestingMode(true);
        MessageBox::Reset();
    }

    void handlerExceptionEndsInTheErrorBox_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("seen");
        QTest::addColumn<QString>("box");
        QTest::newRow("member, signal's argument dropped") << 0 << "none" << "senza argomenti";
        QTest::newRow("member, signal's argument taken") << 1 << "ab" << "testo ab";
        // The lambda throws an int, which carries no text, so this row expects a general message
        // where the member rows expect the thrown MessageError's own.
        QTest::newRow("lambda") << 2 << "lambda" << "Si è verificato un errore imprevisto.";
    }

    void handlerExceptionEndsInTheErrorBox()
    {
        QFETCH(int, shape);
        QFETCH(QString, seen);
        QFETCH(QString, box);
        QLineEdit edit;
        Receiver receiver;
        if (shape == 0)
            GuardedConnect(&edit, &QLineEdit::textChanged, &receiver, &Receiver::none);
        else if (shape == 1)
            GuardedConnect(&edit, &QLineEdit::textChanged, &receiver, &Receiver::text);
        else
            GuardedConnect(&edit, &QLineEdit::textChanged, &receiver, [&receiver] {
                receiver.seen << QStringLiteral("lambda");
                throw 7;
            });

        // The edit starts empty, so this is one change and one emission: seen must hold exactly
        // one entry.
        edit.setText(QStringLiteral("ab"));

        QCOMPARE(receiver.seen, QStringList{seen});
        const auto shown = MessageBox::TakeShown();
        // A failed comparison leaves the function here, so shown[0] is not read from an empty
        // list.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MessageBox::Error);
        QCOMPARE(shown[0].text, box);
    }

    void connectionEndsWithTheReceiver()
    {
        QLineEdit edit;
        auto *receiver = new Receiver;
        GuardedConnect(&edit, &QLineEdit::textChanged, receiver, &Receiver::none);
        delete receiver;
        edit.setText(QStringLiteral("x")); // no handler left to run
        QVERIFY(MessageBox::TakeShown().isEmpty());
    }
};

QTEST_MAIN(TestGuard)
#include "tst_guard.moc"
