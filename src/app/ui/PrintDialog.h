#pragma once
#include <QList>
#include <QString>

class QPrinter;
class QWidget;

// The print dialog. In testing mode the next queued answer decides: a PDF
// path accepts the dialog with the printer set to write that PDF, an empty
// path cancels it.
class PrintDialog
{
public:
    // Sets up the printer's defaults (one copy, all pages), shows the dialog
    // and returns whether the user chose to print.
    static bool Exec(QPrinter &printer, QWidget *parent);

    static void SetTestingMode(bool on);
    static void QueueAnswer(const QString &pdfPath);
    static int TimesShown();
    static void Reset();
};
