// A reusable thread object: one virtual operation, run, is the thread's work. The thread is asked
// to stop through a flag that the work reads between its steps; stopping waits for it to end.
#pragma once

#include <atomic>

#include <windows.h>

class WorkerThread {
public:
    WorkerThread() = default;
    // Stops the thread and waits for it. A derived class must stop it in its own destructor too,
    // before its part of the object goes while run may still be using it.
    virtual ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Clears the stop flag and starts a thread running run(); whether a thread was made.
    virtual bool startThread();
    // Sets the stop flag and waits, without a time limit, for the thread to end; then lets go of
    // its handle. False when there was no thread. The wait answers messages sent to this thread
    // meanwhile, so the work may send to the waiting thread's windows.
    virtual bool stopThread();
    // The thread's work; its result is the thread's exit code.
    virtual DWORD run() { return 0; }

    // A thread handle is held and the thread has not ended.
    bool isRunning() const;
    bool hasThread() const { return thread_ != nullptr; }
    bool stopRequested() const { return stopRequested_.load(std::memory_order_relaxed); }
    HANDLE thread() const { return thread_; }
    // Lets go of the handle of a thread that has ended by itself.
    void closeThread();

private:
    static DWORD threadStart(LPVOID self);

    HANDLE thread_ = nullptr;
    // Honoured by stopThread; this program never creates its thread suspended.
    bool suspended_ = false;
    // Written by the owning thread, read by the work before each step.
    std::atomic<bool> stopRequested_ = false;
};
