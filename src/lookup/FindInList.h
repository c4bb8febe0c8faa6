#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The find step of the "Trova" button of the record list and of the search
// results. A new find text is looked for from the top of the list; the same
// text again moves on from the current line to the next match, wrapping after
// the last line; when the current line is the only match it stays current.
// Only a..z / A..Z are folded; an empty text never matches.
struct FindOutcome {
    bool emptyList = false; // nothing was done: the window says the list is empty
    int current = -1;       // the current line after the find
    bool found = false;     // a line matched and became current
};

// count lines, lineAt(i) the text of line i in list order, current the
// current index (-1 for none). lastFind is the window's last find text: read
// to tell a repeated find from a new one, and replaced by this find's text
// (unless the list is empty).
FindOutcome FindInList(int count, const std::function<QString(int)> &lineAt, int current,
                       const QString &typed, QString &lastFind);

FindOutcome FindInList(const QStringList &lines, int current, const QString &typed, QString &lastFind);
