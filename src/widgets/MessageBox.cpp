/*
 * Asks the user through a QMessageBox, or in testing mode records the request and answers it
 * without opening anything. The public calls converge on the four-argument Show, which works on
 * one shared State: QueueAnswer adds at the back of the queue, Show takes from its front and
 * appends to the shown list, and TakeShown or Reset empties that list. Testing mode must be on
 * before a call that would open a box, or the call blocks in exec.
 */
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>

namespace {
struct State {
    bool testing = false;
    QList<MessageBox::Answer> queue;
    QList<MessageBox::Shown> shown;
};
State &state()
{
    static State s;
    return s;
}
} // namespace

MessageBox::Answer MessageBox::Show(QWidget *parent, Kind kind, const QString &text)
{
    return Show(parent, kind, text, false);
}

MessageBox::Answer MessageBox::ShowConfirmation(QWidget *parent, const QString &text, bool defaultNo)
{
    return Show(parent, Confirmation, text, defaultNo);
}

MessageBox::Answer MessageBox::Show(QWidget *parent, Kind kind, const QString &text, bool defaultNo)
{
    State &s = state();
    if (s.testing) {
        s.shown.append({kind, text, defaultNo});
        // Answers leave in the order queued and are not checked against the kind. A queued Ok
        // given to a confirmation makes Confirm true, as it is not No, but ConfirmIrreversible
        // false, as it is not Yes.
        if (!s.queue.isEmpty())
            return s.queue.takeFirst();
        return kind == Confirmation ? Yes : kind == Question ? No : Ok;
    }

    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setText(text);
    switch (kind) {
    case Warning:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(QStringLiteral("Attenzione"));
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Information:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(QStringLiteral("Informazione"));
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Error:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(QStringLiteral("Errore"));
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Confirmation:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QStringLiteral("Conferma"));
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Question:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QStringLiteral("Conferma"));
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case Plain:
        box.setIcon(QMessageBox::NoIcon);
        box.setWindowTitle(QStringLiteral("Vellora 3.0"));
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    if (auto *b = box.button(QMessageBox::Ok))
        b->setText(QStringLiteral("OK"));
    if (auto *b = box.button(QMessageBox::Cancel))
        b->setText(QStringLiteral("Annulla"));
    if (auto *b = box.button(QMessageBox::Yes))
        b->setText(QStringLiteral("Sì"));
    if (auto *b = box.button(QMessageBox::No))
        b->setText(QStringLiteral("No"));
    // setDefaultButton looks among the buttons already in the box, so it has to follow the switch
    // that adds them.
    if (defaultNo)
        box.setDefaultButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Yes: return Yes;
    case QMessageBox::No: return No;
    case QMessageBox::Cancel: return Cancel;
    // The OK button also ends here, since no case names it: a warning closed with OK gives Ok,
    // with Annulla Cancel.
    default: return kind == Confirmation ? No : kind == Question ? Cancel : Ok; // closed with Esc
    }
}

void MessageBox::SetTestingMode(bool on) { state().testing = on; }
void MessageBox::QueueAnswer(Answer answer) { state().queue.append(answer); }
QList<MessageBox::Shown> MessageBox::TakeShown()
{
    QList<Shown> out;
    out.swap(state().shown);
    return out;
}
// The reference is to the live list, which later boxes, TakeShown and Reset change.
const QList<MessageBox::Shown> &MessageBox::ShownSoFar() { return state().shown; }
void MessageBox::Reset()
{
    // The testing flag is left as it was.
    state().queue.clear();
    state().shown.clear();
}
