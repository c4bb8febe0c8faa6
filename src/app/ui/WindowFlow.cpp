/*
 * Swaps the visible window and ends the program, counting each request to quit.
 */
#include "app/ui/WindowFlow.h"

#include <QCoreApplication>
#include <QWidget>

namespace WindowFlow {

namespace {
int g_endRequests = 0;
}

void HandOver(QWidget *target, QWidget *source)
{
    if (target)
        target->show();
    // A window handed over to itself stays visible.
    if (source && source != target)
        source->hide();
}

void EndProgram()
{
    ++g_endRequests;
    QCoreApplication::quit();
}

int EndRequests() { return g_endRequests; }

} // namespace WindowFlow
