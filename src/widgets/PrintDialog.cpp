/*
 * Resets the printer to one copy of all pages, then lets either Qt's print dialog or a queued test
 * answer change it and decide whether to print. The queue, the testing flag and the counter live
 * in one shared State. Answers are used in the order queued, and an Exec counts as shown in both
 * modes.
 */
#include "widgets/PrintDialog.h"

#include <QAbstractButton>
#include <QPrintDialog>
#include <QPrinter>

namespace {
struct Answer {
    QString pdfPath;
    int fromPage = 0;
    int toPage = 0;
    int copies = 1;
};
struct State {
    bool testing = false;
    QList<Answer> queue;
    int shown = 0;
};
State &state()
{
    static State s;
    return s;
}
} // namespace

bool PrintDialog::Exec(QPrinter &printer, QWidget *parent, int pageCount)
{
    printer.setCopyCount(1);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    State &s = state();
    ++s.shown;
    if (s.testing) {
        // An empty queue gives a default Answer, whose empty path means cancelled.
        const Answer answer = s.queue.isEmpty() ? Answer() : s.queue.takeFirst();
        if (answer.pdfPath.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(answer.pdfPath);
        // Queued pages 2 to 4 with 3 copies set PageRange, 2-4 and 3; a fromPage of 0 keeps the
        // AllPages set above.
        if (answer.fromPage > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(answer.fromPage, answer.toPage);
        }
        printer.setCopyCount(answer.copies);
        return true;
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Stampa"));
    CompleteTranslation(&dialog);
    // Pages and copies are honoured by the printing code; there is no
    // selection or current page to print.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (pageCount > 0)
        dialog.setMinMax(1, pageCount);
    return dialog.exec() == QDialog::Accepted;
}

void PrintDialog::CompleteTranslation(QWidget *dialog)
{
    // A button's text must match whole, mnemonic included, so both forms are in the table; other
    // buttons keep their words.
    static const struct {
        const char *english;
        const char *italian;
    } kMissing[] = {{"Pages", "Pagine"}, {"&Pages", "&Pagine"}};
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
        for (const auto &missing : kMissing)
            if (button->text() == QLatin1String(missing.english))
                button->setText(QString::fromUtf8(missing.italian));
}

void PrintDialog::SetTestingMode(bool on) { state().testing = on; }
void PrintDialog::QueueAnswer(const QString &pdfPath, int fromPage, int toPage, int copies)
{
    state().queue.append({pdfPath, fromPage, toPage, copies});
}
int PrintDialog::TimesShown() { return state().shown; }
void PrintDialog::Reset()
{
    // Testing mode stays as it was.
    state().queue.clear();
    state().shown = 0;
}
