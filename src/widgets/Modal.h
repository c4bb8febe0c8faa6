#pragma once
#include <functional>

class QDialog;

// Runs a per-use window modally. Tests install a hook that receives the
// window instead (to press its buttons and read its controls) and returns the
// result the modal showing would have had.
namespace Modal {

int Exec(QDialog *dialog);

using Hook = std::function<int(QDialog *)>;
void SetHookForTesting(Hook hook);

} // namespace Modal
