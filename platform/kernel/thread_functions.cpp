// The thread functions of the kernel's facade.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "kernel/handle_table.h"
#include "kernel/thread.h"
#include "winbase.h"

namespace {

// The pseudo-handle of the calling thread, as the platform gives it.
const HANDLE currentThreadHandle = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2));

// Turns a handle into its thread object, comparing with the pseudo-handle before the handle table
// is asked. On null the last error is already set, so callers just return their failure value.
std::shared_ptr<kernel::Thread> threadOf(HANDLE handle) {
    if (handle == currentThreadHandle)
        return kernel::Thread::current();
    auto thread = kernel::lookupObject<kernel::Thread>(handle);
    if (!thread)
        SetLastError(ERROR_INVALID_HANDLE);
    return thread;
}

} // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, DWORD, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId) {
    // CREATE_SUSPENDED is the one flag accepted; any other bit fails the call.
    if (start == nullptr || (creationFlags & ~static_cast<DWORD>(CREATE_SUSPENDED)) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto thread = kernel::Thread::start(start, parameter, (creationFlags & CREATE_SUSPENDED) != 0);
    if (!thread) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId != nullptr)
        *threadId = thread->id();
    // Unless suspended, the thread may already have run to its end here; the shared object keeps
    // its exit code for the handle.
    return kernel::insertObject(thread);
}

DWORD ResumeThread(HANDLE thread) {
    auto object = threadOf(thread);
    // A thread created suspended gives 1 and starts to run; 0 means it was not suspended,
    // 0xFFFFFFFF that the handle was bad.
    return object ? object->resume() : 0xFFFFFFFF;
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
    auto object = threadOf(thread);
    if (!object)
        return FALSE;
    if (!object->setPriority(priority)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

int GetThreadPriority(HANDLE thread) {
    auto object = threadOf(thread);
    return object ? object->priority() : THREAD_PRIORITY_ERROR_RETURN;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
    auto object = threadOf(thread);
    if (!object)
        return FALSE;
    if (exitCode == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *exitCode = object->exitCode().value_or(STILL_ACTIVE);
    return TRUE;
}

// On a thread the kernel did not start (the main thread) the process ends with the code, which is
// what the device does when its last thread exits.
void ExitThread(DWORD exitCode) {
    auto self = kernel::Thread::current();
    // Thread::exit throws, and only the start routine of a kernel thread catches that; on another
    // thread the exception would find no handler and terminate the program.
    if (!self->startedHere()) {
        std::fflush(nullptr);
        std::exit(static_cast<int>(exitCode));
    }
    // Unwinds through the callers' destructors, so a catch (...) on the way that does not rethrow
    // would keep the thread alive.
    self->exit(exitCode);
}

HANDLE GetCurrentThread() {
    return currentThreadHandle;
}

// The first call on a thread the kernel did not start creates its object and gives it the next id.
DWORD GetCurrentThreadId() {
    return kernel::Thread::current()->id();
}

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(getpid());
}
