/*
 * Records a process's exit code, which itself makes the object signalled, then wakes the waiters.
 */
#include "kernel/process_object.h"

#include <mutex>

namespace kernel {

void ProcessObject::finish(DWORD exitCode) {
    std::lock_guard lock(Waitable::lock());
    exitCode_ = exitCode;
    Waitable::notifyAll();
}

} // namespace kernel
