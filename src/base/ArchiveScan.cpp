/*
 * Holds one process-wide observer; an empty one is skipped, since calling an empty std::function
 * would throw.
 */
#include "base/ArchiveScan.h"

namespace ArchiveScan {
namespace {
Observer &current()
{
    static Observer observer;
    return observer;
}
} // namespace

void SetObserver(Observer observer) { current() = std::move(observer); }

void AfterRecord(int numero)
{
    if (const Observer &o = current())
        o(numero);
}
} // namespace ArchiveScan
