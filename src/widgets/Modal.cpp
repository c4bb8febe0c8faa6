/*
 * Runs a dialog through the installed hook, or through its own exec while the hook is empty.
 */
#include "widgets/Modal.h"

#include <QDialog>

namespace Modal {

namespace {
Hook &hook_()
{
    static Hook h;
    return h;
}
} // namespace

int Exec(QDialog *dialog)
{
    if (hook_())
        return hook_()(dialog);
    return dialog->exec();
}

void SetHookForTesting(Hook hook) { hook_() = std::move(hook); }

} // namespace Modal
