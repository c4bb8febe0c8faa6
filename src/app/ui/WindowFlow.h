#pragma once

class QWidget;

// Hand-over between the long-lived windows: the target is shown first, then
// the source hidden, so exactly one of them is visible at any time.
namespace WindowFlow {

void HandOver(QWidget *target, QWidget *source);

// Ends the program (the only ways out are the start window and the login
// window's Esci; hiding windows never ends it).
void EndProgram();

// How many times EndProgram was asked for; tests read it.
int EndRequests();

} // namespace WindowFlow
