#pragma once
#include <functional>

class QWidget;

// Hand-over between the long-lived windows: the target is shown first, then
// the source hidden, so exactly one of them is visible at any time.
namespace WindowFlow {

void HandOver(QWidget *target, QWidget *source);

// The start window, where the switched windows of every subsystem go back
// to. The program names it when it is loaded (SetStartWindow), so those
// windows never need to know the program's own windows.
void SetStartWindow(std::function<QWidget *()> startWindow);
QWidget *StartWindow();

// Ends the program (the only ways out are the start window and the login
// window's Esci; hiding windows never ends it).
void EndProgram();

// How many times EndProgram was asked for; tests read it.
int EndRequests();

} // namespace WindowFlow
