#pragma once
#include "output/ReportLayout.h"

class QPrinter;

// Prints a report on the printer the print dialog has set up, honouring the
// pages and copies chosen there: a page range prints only those pages; copies
// are drawn here unless the printer makes them itself.
namespace PrintJob {
void Print(const ReportDocument &report, QPrinter &printer);
}
