/*
 * Runs the print dialog on a printer or, while testing is on, takes the next queued path as the
 * answer; mode, queue and count live in one static state.
 */
#include "app/ui/PrintDialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {
struct State {
    bool testing = false;
    QList<QString> queue;
    int shown = 0;
};
State &state()
{
    static State s;
    return s;
}
} // namespace

bool PrintDialog::Exec(QPrinter &printer, QWidget *parent)
{
    printer.setCopyCount(1);
    printer.setPrintRange(QPrinter::AllPages);
    State &s = state();
    // Counted before the mode is tested, so cancelled and simulated dialogs count too.
    ++s.shown;
    if (s.testing) {
        // An exhausted queue acts like an empty path: cancelled.
        const QString path = s.queue.isEmpty() ? QString() : s.queue.takeFirst();
        if (path.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Stampa"));
    return dialog.exec() == QDialog::Accepted;
}

void PrintDialog::SetTestingMode(bool on) { state().testing = on; }
void PrintDialog::QueueAnswer(const QString &pdfPath) { state().queue.append(pdfPath); }
int PrintDialog::TimesShown() { return state().shown; }
void PrintDialog::Reset()
{
    // The testing flag keeps its value.
    state().queue.clear();
    state().shown = 0;
}
