// Qt's own print dialog speaks Italian: the words its Italian translation
// leaves in English are put in Italian.
#include "widgets/PrintDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLibraryInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTranslator>
#include <QtTest>

// Checks PrintDialog::CompleteTranslation in two ways. The table-driven test feeds chosen labels
// to bare buttons on a plain widget and compares the text afterwards, while the last test makes
// the same call on a real QPrintDialog under Qt's Italian translation and searches it for any
// button still reading "Pages".
class TestPrintDialog : public QObject
{
    Q_OBJECT
private slots:
    void missingWordsPutInItalian_data();
    void missingWordsPutInItalian();
    void qtsOwnDialogHasNoEnglishPages();
};

void TestPrintDialog::missingWordsPutInItalian_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("the page ranges choice") << "Pages" << "Pagine";
    QTest::newRow("with its shortcut") << "&Pages" << "&Pagine";
    // These two rows pin the match to the whole label: "Pages from" contains "Pages" yet must come
    // out unchanged.
    QTest::newRow("already Italian: left alone") << "Pagine da" << "Pagine da";
    QTest::newRow("another word: left alone") << "Pages from" << "Pages from";
}

void TestPrintDialog::missingWordsPutInItalian()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QWidget dialog;
    auto *radio = new QRadioButton(text, &dialog);
    auto *check = new QCheckBox(text, &dialog);
    PrintDialog::CompleteTranslation(&dialog);
    QCOMPARE(radio->text(), shown);
    QCOMPARE(check->text(), shown);
}

// The dialog as the program shows it, with Qt's Italian translation.
void TestPrintDialog::qtsOwnDialogHasNoEnglishPages()
{
    QTranslator translator;
    const bool loaded = translator.load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
                                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
#ifndef Q_OS_WIN
    // (On Windows the dialog is the system's own, in the system's language.)
    QVERIFY(loaded);
#else
    Q_UNUSED(loaded);
#endif
    // Must come before the dialog is built, because its labels are translated as its widgets are
    // constructed.
    QCoreApplication::installTranslator(&translator);
    QPrinter printer;
    QPrintDialog dialog(&printer);
    PrintDialog::CompleteTranslation(&dialog);
    QStringList english;
    // The shortcut mark is dropped from a copy of the text, so "&Pages" counts too; object names
    // are gathered to tell which buttons failed.
    for (QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
        if (button->text().remove(QLatin1Char('&')) == QLatin1String("Pages"))
            english << button->objectName();
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char(' '))));
}

QTEST_MAIN(TestPrintDialog)
#include "tst_print_dialog.moc"
