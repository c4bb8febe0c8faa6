#pragma once
#include <QList>
#include <QString>

class QPrinter;
class QWidget;

// The print dialog. In testing mode the next queued answer decides: a PDF
// path accepts the dialog with the printer set to write that PDF (with the
// answer's page range and copies), an empty path cancels it.
class PrintDialog
{
public:
    // Sets up the printer's defaults (one copy, all pages), shows the dialog
    // and returns whether the user chose to print. pageCount, when known,
    // bounds the page range the user may choose.
    static bool Exec(QPrinter &printer, QWidget *parent, int pageCount = 0);

    // Words of Qt's own print dialog that its Italian translation leaves in
    // English ("Pages"), put in Italian on a dialog as built.
    static void CompleteTranslation(QWidget *dialog);

    static void SetTestingMode(bool on);
    // fromPage and toPage 1-based, 0 for all pages.
    static void QueueAnswer(const QString &pdfPath, int fromPage = 0, int toPage = 0, int copies = 1);
    static int TimesShown();
    static void Reset();
};
