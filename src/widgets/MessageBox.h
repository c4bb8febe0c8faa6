#pragma once
#include <QList>
#include <QString>

class QWidget;

// Every message box of the program goes through here. Tests switch on the
// testing mode, queue the answers of the next boxes and read back what was
// shown, so no test ever waits on a modal box.
class MessageBox
{
public:
    // Question: Sì, No and Annulla (Escape is Annulla).
    enum Kind { Warning, Information, Error, Confirmation, Plain, Question };
    enum Answer { Ok, Cancel, Yes, No };

    struct Shown {
        Kind kind;
        QString text;
        bool defaultNo = false; // a confirmation whose default button is No
    };

    // Warning, information and error boxes have OK and Cancel; confirmation
    // boxes Yes and No; plain boxes a single OK.
    static Answer Show(QWidget *parent, Kind kind, const QString &text);

    static Answer ShowWarning(QWidget *parent, const QString &text) { return Show(parent, Warning, text); }
    static Answer ShowInformation(QWidget *parent, const QString &text) { return Show(parent, Information, text); }
    static Answer ShowError(QWidget *parent, const QString &text) { return Show(parent, Error, text); }
    static Answer ShowPlain(QWidget *parent, const QString &text) { return Show(parent, Plain, text); }
    // True unless the answer is No.
    static bool Confirm(QWidget *parent, const QString &text) { return Show(parent, Confirmation, text) != No; }
    // A confirmation of something that cannot be undone (deleting an archive
    // or a record, replacing a file): No is the default button, so Enter
    // pressed out of habit changes nothing. True only for Yes.
    static bool ConfirmIrreversible(QWidget *parent, const QString &text)
    {
        return ShowConfirmation(parent, text, true) == Yes;
    }

    // Testing mode: boxes are recorded, not shown. An empty queue answers
    // OK (Yes for a confirmation, No for a question).
    static void SetTestingMode(bool on);
    static void QueueAnswer(Answer answer);
    static QList<Shown> TakeShown();
    static const QList<Shown> &ShownSoFar();
    static void Reset();

private:
    static Answer ShowConfirmation(QWidget *parent, const QString &text, bool defaultNo);
    static Answer Show(QWidget *parent, Kind kind, const QString &text, bool defaultNo);
};
