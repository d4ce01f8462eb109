/*
 * Runs a virtual work function on a Win32 thread and ends it by request, never by force. Stopping
 * raises the flag, waits and closes the handle, which leaves the object ready for another start.
 */
#include "views/month/worker_thread.h"

WorkerThread::~WorkerThread() {
    stopThread();
    closeThread();
}

DWORD WorkerThread::threadStart(LPVOID self) {
    return static_cast<WorkerThread*>(self)->run();
}

// An earlier thread's handle must be closed before this call, since thread_ is simply overwritten.
bool WorkerThread::startThread() {
    // Cleared before the thread exists, so that new work cannot see the previous stop.
    stopRequested_.store(false, std::memory_order_relaxed);
    thread_ = CreateThread(nullptr, 0, &WorkerThread::threadStart, this, 0, nullptr);
    return thread_ != nullptr;
}

bool WorkerThread::stopThread() {
    if (thread_ == nullptr)
        return false;
    stopRequested_.store(true, std::memory_order_relaxed);
    if (suspended_ && ResumeThread(thread_) != static_cast<DWORD>(-1))
        suspended_ = false;
    WaitForSingleObject(thread_, INFINITE);
    closeThread();
    return true;
}

// run must not return STILL_ACTIVE (259): an ended thread with that exit code would count as
// running.
bool WorkerThread::isRunning() const {
    DWORD code = 0;
    return thread_ != nullptr && GetExitCodeThread(thread_, &code) && code == STILL_ACTIVE;
}

void WorkerThread::closeThread() {
    if (thread_ != nullptr)
        CloseHandle(thread_);
    thread_ = nullptr;
}
