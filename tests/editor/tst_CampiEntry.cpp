// What happens as the user types in the editor's 45 boxes: the colours of
// the focused box, the Enter key, the typing rules and the VAT-number filter.
#include "common/TestSupport.h"
#include "editor/ui/TfrmProprietari.h"
#include "storage/TArchivio.h"

#include <QLineEdit>
#include "widgets/PictureButton.h"

#include <QScrollBar>
#include <QtTest>

namespace {

// One key press and release, with the character it types (if any).
struct Key {
    int key;
    // Empty for keys that type nothing, such as the arrows.
    QString text;
};

// 'r' is 114, so its key becomes 82, Qt::Key_R, while the text stays 'r'. Digits and ASCII
// punctuation already equal their Qt key; an accented letter keeps its own code, which for a small
// è (0xE8) is not Qt's key (0xC8).
Key Char(QChar c)
{
    int key = c.unicode();
    if (c >= u'a' && c <= u'z')
        key -= 32; // Qt names letter keys by their capital
    return {key, QString(c)};
}

// The events go straight to w, whatever has the focus, and are handled before this returns, so
// callers can check the outcome at once. Key and text are given separately, which lets a test send
// Return with its "\r".
void Press(QWidget *w, const Key &k)
{
    QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier, k.text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k.key, Qt::NoModifier, k.text);
    QApplication::sendEvent(w, &release);
}

void Type(QWidget *w, const QString &text)
{
    for (QChar c : text)
        Press(w, Char(c));
}

// Keys written as a string: characters type themselves, and
// '<' Left, '>' Right, '#' Backspace, '~' Delete, '^' Home, '|' Return, tab Tab.
QList<Key> Keys(const QString &script)
{
    QList<Key> keys;
    for (QChar c : script) {
        // The marks cannot be typed as characters through a script. "12<<9" becomes 1, 2, Left,
        // Left, 9 and so should show 912.
        switch (c.unicode()) {
        case '<': keys.append(Key{Qt::Key_Left, QString()}); break;
        case '>': keys.append(Key{Qt::Key_Right, QString()}); break;
        case '#': keys.append({Qt::Key_Backspace, QStringLiteral("\b")}); break;
        case '~': keys.append({Qt::Key_Delete, QString(QChar(0x7F))}); break;
        case '^': keys.append(Key{Qt::Key_Home, QString()}); break;
        case '\t': keys.append({Qt::Key_Tab, QStringLiteral("\t")}); break;
        default: keys.append(Char(c)); break;
        }
    }
    return keys;
}

// The fill seen inside the box's border, away from its text.
QColor Fill(QLineEdit *box)
{
    // grab() paints the box as the screen would show it, so the colour is the one drawn and not
    // the one asked for. The point is reckoned from the image's size, which is larger than the
    // box's on a scaled screen; near the right edge a short text does not reach it.
    const QImage img = box->grab().toImage();
    return img.pixelColor(img.width() - 4, img.height() / 2);
}

// The top row of pixels, half-way along and clear of the corners.
QColor Border(QLineEdit *box)
{
    const QImage img = box->grab().toImage();
    return img.pixelColor(img.width() / 2, 0);
}

} // namespace

// One editor serves all the tests. init empties its boxes before each test and each data row, but
// the window and its file carry over, so a test that changes either must allow for the others.
class TestCampiEntry : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void enterMovesToTheNextField_data();
    void enterMovesToTheNextField();
    void enterCyclesThroughTheWholeRecord();
    void onlyTheFocusedBoxIsYellow();
    void typingRule_data();
    void typingRule();
    void typingInTheMiddleKeepsTheCursor();
    void textsSetByTheEditorAreShownAsTheyAre();
    void vatKeyFilter_data();
    void vatKeyFilter();
    void wholeRecordTypedWithTab();
    void shiftTabStepsBackThroughEveryBox();
    void smallWindowReachesEveryBoxAndCommand();

private:
    QLineEdit *box(TScheda::Field f) const { return ed->Box(f); }
    // Null while none of the program's windows is active.
    QWidget *focused() const { return QApplication::focusWidget(); }

    TestEnvironment *env = nullptr;
    TfrmProprietari *ed = nullptr;
};

void TestCampiEntry::initTestCase()
{
    // The environment must exist before the editor is built: it moves the program folder to a
    // temporary one and puts the dialogs in testing mode, so no real message box can stop the run.
    env = new TestEnvironment;
    ed = new TfrmProprietari;
    // The test makes the window itself, so it also sets the program's global pointer to it;
    // cleanupTestCase clears that before deleting the window, so it is not left dangling.
    frmProprietari = ed;
    ed->lblFile = env->path(QStringLiteral("Condominio.vlr"));
    ed->show();
    ed->activateWindow();
    // Until the window is active QApplication::focusWidget() does not give its boxes, and the
    // focus checks would fail for that reason alone.
    QVERIFY(QTest::qWaitForWindowActive(ed));
}

void TestCampiEntry::cleanupTestCase()
{
    frmProprietari = nullptr;
    // The editor goes first: its file lies in the temporary folder that the environment removes.
    delete ed;
    delete env;
}

void TestCampiEntry::init() { ed->SvuotaScheda(); }

void TestCampiEntry::enterMovesToTheNextField_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("owner to address") << int(TScheda::Condomino) << int(Qt::Key_Return) << int(TScheda::Indirizzo);
    QTest::newRow("property to contacts") << int(TScheda::Catasto) << int(Qt::Key_Return) << int(TScheda::Pec);
    QTest::newRow("contacts to cadastre") << int(TScheda::Email) << int(Qt::Key_Return) << int(TScheda::Sezione);
    QTest::newRow("last back to first") << int(TScheda::Energetica) << int(Qt::Key_Return) << int(TScheda::Condomino);
    QTest::newRow("keypad enter") << int(TScheda::Cap) << int(Qt::Key_Enter) << int(TScheda::Citta);
    // The "\r" of Return is not a digit, so the filter must recognise the key before it looks at
    // the character, or the focus would be stuck in this box.
    QTest::newRow("through the VAT filter") << int(TScheda::PartitaIva) << int(Qt::Key_Return)
                                            << int(TScheda::DataNasc);
}

void TestCampiEntry::enterMovesToTheNextField()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    box(TScheda::Field(from))->setFocus();
    QTRY_COMPARE(focused(), box(TScheda::Field(from)));
    // "12" has no letters and no blanks, so no typing rule would alter it; a change seen below can
    // only come from the Enter key.
    box(TScheda::Field(from))->setText(QStringLiteral("12"));

    Press(box(TScheda::Field(from)), {key, QStringLiteral("\r")});

    // No waiting here: Press has already delivered the event, so the focus must have moved by now.
    QCOMPARE(focused(), box(TScheda::Field(to)));
    QCOMPARE(box(TScheda::Field(from))->text(), QStringLiteral("12"));
}

void TestCampiEntry::enterCyclesThroughTheWholeRecord()
{
    box(TScheda::Condomino)->setFocus();
    QTRY_COMPARE(focused(), box(TScheda::Condomino));
    // With 45 boxes, steps 1 to 44 land on fields 1 to 44 and step 45 on 45 % 45 = 0, which checks
    // the way back to the first box.
    for (int step = 1; step <= TScheda::EditableCount; ++step) {
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(focused(), box(TScheda::Field(step % TScheda::EditableCount)));
    }
}

void TestCampiEntry::onlyTheFocusedBoxIsYellow()
{
    // Yellow boxes by field; a box neither yellow nor AliceBlue, or without
    // its SkyBlue border, counts as -1.
    auto yellowBoxes = [this] {
        // Only the focused field should be in the list. As -1 is no field number, one wrongly
        // painted box is enough to make the comparison fail.
        QList<int> yellow;
        for (int i = 0; i < TScheda::EditableCount; ++i) {
            const QColor fill = Fill(ed->Box(i));
            if (fill == TfrmProprietari::FocusedFill)
                yellow.append(i);
            else if (fill != TfrmProprietari::IdleFill || Border(ed->Box(i)) != TfrmProprietari::BoxBorder)
                yellow.append(-1);
        }
        return yellow;
    };
    // The values are pinned first, because the checks below compare the screen with these same
    // constants and would pass with whatever colours they held.
    QCOMPARE(TfrmProprietari::IdleFill, QColor(0xF0, 0xF8, 0xFF));
    QCOMPARE(TfrmProprietari::FocusedFill, QColor(0xFF, 0xFF, 0x00));
    QCOMPARE(TfrmProprietari::BoxBorder, QColor(0x87, 0xCE, 0xEB));

    // No focus is set here: the test relies on finding it on the first box once init has emptied
    // the record.
    QTRY_COMPARE(focused(), box(TScheda::Condomino));
    QCOMPARE(yellowBoxes(), QList<int>{TScheda::Condomino});
    // yellowBoxes does not look at the border of a yellow box, so the focused one is checked
    // apart.
    QCOMPARE(Border(box(TScheda::Condomino)), TfrmProprietari::BoxBorder);
    QCOMPARE(Border(box(TScheda::Cap)), TfrmProprietari::BoxBorder);

    QTest::mouseClick(box(TScheda::Iban), Qt::LeftButton);
    QTRY_COMPARE(focused(), box(TScheda::Iban));
    QCOMPARE(yellowBoxes(), QList<int>{TScheda::Iban});
    QCOMPARE(Fill(box(TScheda::Condomino)), TfrmProprietari::IdleFill);

    QTest::keyClick(box(TScheda::Iban), Qt::Key_Return);
    QCOMPARE(yellowBoxes(), QList<int>{TScheda::Intestatario});
}

void TestCampiEntry::typingRule_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("province upper-cased") << int(TScheda::Prov) << "rm" << "RM";
    QTest::newRow("province: third letter refused") << int(TScheda::Prov) << "rmx" << "RM";
    // The blank must go as soon as it is typed: kept, it would take one of the two places and the
    // last letter would be refused.
    QTest::newRow("province: leading blank dropped") << int(TScheda::Prov) << " mi" << "MI";
    QTest::newRow("province: accented letter kept") << int(TScheda::Prov) << QString::fromUtf8("èa")
                                                    << QString::fromUtf8("èA");
    QTest::newRow("birth province") << int(TScheda::ProvNasc) << "na " << "NA";
    QTest::newRow("tax code") << int(TScheda::CodFisc) << "rssmra80a01h501u" << "RSSMRA80A01H501U";
    QTest::newRow("tax code: trailing blank dropped") << int(TScheda::CodFisc) << "rss " << "RSS";
    // A blank typed at the end goes at once, so one between two characters
    // can only be typed there.
    QTest::newRow("tax code: blank typed at the end goes") << int(TScheda::CodFisc) << "rss mra" << "RSSMRA";
    // Three times Left puts the cursor after "rss". There the blank is neither first nor last, so
    // trimming leaves it.
    QTest::newRow("tax code: blank typed inside stays") << int(TScheda::CodFisc) << "rssmra<<< " << "RSS MRA";
    QTest::newRow("iban") << int(TScheda::Iban) << "it60x054<<< " << "IT60X 054";
    QTest::newRow("e-mail trimmed, case kept") << int(TScheda::Email) << " Rossi@Example.it " << "Rossi@Example.it";
    QTest::newRow("e-mail blank typed inside stays") << int(TScheda::Email) << "ab< " << "a b";
    QTest::newRow("pec") << int(TScheda::Pec) << "pec@legal.it " << "pec@legal.it";
    QTest::newRow("no rule: town") << int(TScheda::Citta) << " roma " << " roma ";
    QTest::newRow("no rule: notes keep lower case") << int(TScheda::Note) << "scala b " << "scala b ";
    // The leading zeros count as characters, and the sixth one finds the box full.
    QTest::newRow("cap limit of five") << int(TScheda::Cap) << "001234" << "00123";
}

void TestCampiEntry::typingRule()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QLineEdit *b = box(TScheda::Field(field));
    b->setFocus();
    // Key by key, because the rule cleans the text after each one: in "rss mra" the blank is last
    // when it is typed and goes, while the same text cleaned in one go would keep it. The keys are
    // sent to b itself, so there is no need to wait for the focus.
    for (const Key &k : Keys(typed))
        Press(b, k);
    QCOMPARE(b->text(), shown);
}

void TestCampiEntry::typingInTheMiddleKeepsTheCursor()
{
    QLineEdit *b = box(TScheda::CodFisc);
    b->setFocus();
    Type(b, QStringLiteral("ac"));
    Press(b, {Qt::Key_Left, {}});
    // The cursor is between A and C. Cleaning rewrites the text after the b; if that sent the
    // cursor to the end, the d would follow the C and give ABCD.
    Type(b, QStringLiteral("bd"));
    QCOMPARE(b->text(), QStringLiteral("ABDC"));

    // A blank typed in front is dropped and the cursor stays before "A".
    Press(b, {Qt::Key_Home, {}});
    // Had the dropped blank still moved the cursor on by one, the x would land after the A and
    // give AXBDC.
    Type(b, QStringLiteral(" x"));
    QCOMPARE(b->text(), QStringLiteral("XABDC"));
}

void TestCampiEntry::textsSetByTheEditorAreShownAsTheyAre()
{
    // The codes are in lower case on purpose: a rule applied while loading would show as capitals.
    TScheda s = MakeScheda({{"Condomino", "Rossi"},
                            {"CodFisc", "rss mra"},
                            {"Iban", "it60x"},
                            {"Prov", "rm"},
                            {"Email", "Rossi@Example.it"}});
    ed->CaricaScheda(s, 1);
    QCOMPARE(box(TScheda::CodFisc)->text(), QStringLiteral("rss mra"));
    QCOMPARE(box(TScheda::Iban)->text(), QStringLiteral("it60x"));
    QCOMPARE(box(TScheda::Prov)->text(), QStringLiteral("rm"));

    // Typing in the tax-code box cleans its whole text, and only its own.
    QLineEdit *cf = box(TScheda::CodFisc);
    cf->setFocus();
    // end(false) also clears a selection, which the typed x would otherwise replace.
    cf->end(false);
    Type(cf, QStringLiteral("x"));
    QCOMPARE(cf->text(), QStringLiteral("RSS MRAX"));
    QCOMPARE(box(TScheda::Iban)->text(), QStringLiteral("it60x"));
    QCOMPARE(box(TScheda::Prov)->text(), QStringLiteral("rm"));

    // Deleting is typing too.
    QLineEdit *iban = box(TScheda::Iban);
    iban->setFocus();
    iban->end(false);
    Press(iban, {Qt::Key_Backspace, QStringLiteral("\b")});
    // "it60x" loses its last character and what is left is cleaned as a whole, though no letter
    // was typed.
    QCOMPARE(iban->text(), QStringLiteral("IT60"));

    // A text the program puts in is not cleaned either.
    box(TScheda::Pec)->setText(QStringLiteral("  pec@x.it "));
    QCOMPARE(box(TScheda::Pec)->text(), QStringLiteral("  pec@x.it "));
}

void TestCampiEntry::vatKeyFilter_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::newRow("digits") << "0123" << "0123";
    QTest::newRow("letters ignored") << "a1b2C3" << "123";
    QTest::newRow("blanks and punctuation ignored") << "1 2.3-4/5+" << "12345";
    QTest::newRow("backspace") << "123#" << "12";
    QTest::newRow("left then a digit") << "12<<9" << "912";
    // Two steps left put the cursor between 1 and 2, so Delete takes the 2.
    QTest::newRow("delete") << "123<<~" << "13";
    // Back to the start, then one step right: the 5 goes in after the 1.
    QTest::newRow("right") << "12<<>5" << "152";
    // If Home worked, the 3 would go in front and give 312.
    QTest::newRow("home is no editing key here") << "12^3" << "123";
    // The last key is a digit and passes the filter; the box's limit of 11 is what refuses it.
    QTest::newRow("twelfth digit refused") << "123456789012" << "12345678901";
    QTest::newRow("accented letter ignored") << QString::fromUtf8("1è2") << "12";
}

void TestCampiEntry::vatKeyFilter()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QLineEdit *b = box(TScheda::PartitaIva);
    b->setFocus();
    QTRY_COMPARE(focused(), b);
    for (const Key &k : Keys(keys))
        Press(b, k);
    QCOMPARE(b->text(), shown);
    // A discarded key must not move the focus either.
    QCOMPARE(focused(), b);
}

// A record typed box after box with Tab: every value lands in its own
// field, the VAT number's too, and Salva stores them there.
void TestCampiEntry::wholeRecordTypedWithTab()
{
    box(TScheda::Condomino)->setFocus();
    QTRY_COMPARE(focused(), box(TScheda::Condomino));
    // Two digits for every box: they pass the VAT filter and fit the provinces.
    auto value = [](int field) { return QString::number(field + 10); };
    // Field 0 gets "10" and field 44 gets "54". No two boxes share a text, so a value that lands
    // in the wrong one cannot go unnoticed.
    for (int field = 0; field < TScheda::EditableCount; ++field) {
        QCOMPARE(focused(), box(TScheda::Field(field)));
        QTest::keyClicks(focused(), value(field));
        if (field + 1 < TScheda::EditableCount)
            QTest::keyClick(focused(), Qt::Key_Tab);
    }
    // Read only after the whole record is typed, so a box altered by typing in a later one is
    // caught too.
    for (int field = 0; field < TScheda::EditableCount; ++field)
        QCOMPARE(box(TScheda::Field(field))->text(), value(field));

    // With the file of an earlier save gone, the record read back below can only be the one saved
    // here.
    QFile::remove(ed->lblFile);
    ed->cmdSalvaClick();
    // A second archive object reads the file from disk, so the check does not lean on what the
    // editor holds in memory.
    TArchivio archivio;
    archivio.Apri(ed->lblFile, TArchivio::Modo::Lettura);
    TScheda stored;
    int numero = 0;
    QVERIFY(archivio.Leggi(stored, numero));
    for (int field = 0; field < TScheda::EditableCount; ++field)
        QCOMPARE(stored.Get(field), value(field));
}

void TestCampiEntry::shiftTabStepsBackThroughEveryBox()
{
    box(TScheda::Energetica)->setFocus();
    QTRY_COMPARE(focused(), box(TScheda::Energetica));
    // The start is the last box, EditableCount - 1, so the first step back must land on
    // EditableCount - 2 and the last one on 0.
    for (int field = TScheda::EditableCount - 2; field >= 0; --field) {
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier still
        // set; both are given here.
        QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), box(TScheda::Field(field)));
    }
}

// A window smaller than the editor's content (a small screen, or restored
// and shrunk by the user): the box Tab reaches is always in view, and the
// bars bring the far corner's commands (Esci, the bin) into view.
void TestCampiEntry::smallWindowReachesEveryBoxAndCommand()
{
    // Back to the normal state first, since a maximized window does not keep a size given to it.
    ed->setWindowState(Qt::WindowNoState);
    ed->resize(640, 420);
    QTRY_COMPARE(ed->size(), QSize(640, 420));
    auto *across = ed->findChild<QScrollBar *>(QStringLiteral("sbrOrizzontale"));
    auto *down = ed->findChild<QScrollBar *>(QStringLiteral("sbrVerticale"));
    // findChild gives null when no bar has that name, so the pointer is tested before it is used.
    QVERIFY(across && across->isVisible());
    QVERIFY(down && down->isVisible());
    // The area left of the upright bar and above the flat one: a box behind a bar lies inside the
    // window and still cannot be seen.
    const QRect free(0, 0, down->x(), across->y());
    const auto inView = [this, &free](QWidget *w) {
        // isVisible() stays true for a widget scrolled out of sight, so its place is worked out
        // instead. mapTo gives it in the window's coordinates, through whatever parents lie
        // between, and contains() wants the whole widget, not a corner.
        return free.contains(QRect(w->mapTo(ed, QPoint(0, 0)), w->size()));
    };

    box(TScheda::Condomino)->setFocus();
    QTRY_COMPARE(focused(), box(TScheda::Condomino));
    for (int field = 0; field < TScheda::EditableCount; ++field) {
        QCOMPARE(focused(), box(TScheda::Field(field)));
        QVERIFY2(inView(focused()), qPrintable(focused()->objectName()));
        // Each pass checks the box that the key of the pass before reached. The last pass sends
        // Return, whose step back to the first box is checked after the loop.
        QTest::keyClick(focused(), field + 1 < TScheda::EditableCount ? Qt::Key_Tab : Qt::Key_Return);
    }
    // Enter from the last box goes back to the first, in view again.
    QCOMPARE(focused(), box(TScheda::Condomino));
    QVERIFY(inView(focused()));

    // Esci at the top right, the bin at the bottom right.
    across->setValue(across->minimum());
    down->setValue(down->minimum());
    // Both must start out of view, or finding them in view after scrolling would prove nothing.
    QVERIFY(!inView(ed->cmdEsci));
    QVERIFY(!inView(ed->cmdElimina));
    // Esci is at the top, so the flat bar alone must reach it; the bin also needs the upright bar
    // at its end.
    across->setValue(across->maximum());
    QVERIFY(inView(ed->cmdEsci));
    down->setValue(down->maximum());
    QVERIFY(inView(ed->cmdElimina));

    // The window is shared, so the small size must not be left to a test that runs later.
    ed->setWindowState(Qt::WindowMaximized);
}

// Creates the QApplication that widgets need before the slots run.
QTEST_MAIN(TestCampiEntry)
#include "tst_CampiEntry.moc"
