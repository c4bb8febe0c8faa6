/*
 * Asks for a file or folder through Qt's static choosers or, in testing mode, answers from a queue
 * without opening a window. Both questions share one state: in testing, each is recorded first and
 * then takes the oldest queued answer.
 */
#include "widgets/FileDialog.h"

#include <QFileDialog>

namespace {
struct State {
    bool testing = false;
    QList<QString> queue;
    QList<FileDialog::Asked> asked;
};
State &state()
{
    static State s;
    return s;
}
} // namespace

QString FileDialog::GetOpenFileName(QWidget *parent, const QString &title, const QString &filter)
{
    State &s = state();
    if (s.testing) {
        s.asked.append({title, filter});
        // With nothing queued the answer is empty, the same as a cancelled chooser.
        return s.queue.isEmpty() ? QString() : s.queue.takeFirst();
    }
#ifndef Q_OS_WIN
    // "*.*" only matches names with a dot outside Windows; show every file.
    QString shown = filter;
    // The whole bracketed text must match: "All (*.*)" becomes "All (*)", but "(*.txt)" stays as
    // it is.
    shown.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
    return QFileDialog::getOpenFileName(parent, title, QString(), shown);
#else
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
#endif
}

QString FileDialog::GetExistingDirectory(QWidget *parent, const QString &title, const QString &start)
{
    State &s = state();
    if (s.testing) {
        s.asked.append({title, QString()});
        return s.queue.isEmpty() ? QString() : s.queue.takeFirst();
    }
    return QFileDialog::getExistingDirectory(parent, title, start);
}

void FileDialog::SetTestingMode(bool on) { state().testing = on; }
void FileDialog::QueueAnswer(const QString &path) { state().queue.append(path); }
QList<FileDialog::Asked> FileDialog::TakeAsked()
{
    // The swap empties the record, so the next call returns only what was asked since.
    QList<Asked> out;
    out.swap(state().asked);
    return out;
}
void FileDialog::Reset()
{
    // The testing flag stays as it was.
    state().queue.clear();
    state().asked.clear();
}
