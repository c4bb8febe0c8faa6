#pragma once
#include <QStringList>

// Creates the program's 19 windows in their fixed order into their global
// instances, and destroys them at the end.
namespace WindowRegistry {

void CreateAll();
void DestroyAll();

// Shows the first window of a run.
void ShowFirst();

// Class names of the windows in the order they were created.
QStringList CreationOrder();

} // namespace WindowRegistry
