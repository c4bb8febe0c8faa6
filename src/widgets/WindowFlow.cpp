/*
 * Switches between windows, finds the start window through a function set beforehand, and counts
 * each request to quit before passing it to Qt.
 */
#include "widgets/WindowFlow.h"

#include <QCoreApplication>
#include <QWidget>

#include <utility>

namespace WindowFlow {

namespace {
int g_endRequests = 0;

std::function<QWidget *()> &startWindow()
{
    static std::function<QWidget *()> instance;
    return instance;
}
} // namespace

void HandOver(QWidget *target, QWidget *source)
{
    if (target)
        target->show();
    if (source && source != target)
        source->hide();
}

void SetStartWindow(std::function<QWidget *()> s) { startWindow() = std::move(s); }

// Null until a function is set; the function runs anew at each call.
QWidget *StartWindow() { return startWindow() ? startWindow()() : nullptr; }

void EndProgram()
{
    ++g_endRequests;
    QCoreApplication::quit();
}

int EndRequests() { return g_endRequests; }

} // namespace WindowFlow
