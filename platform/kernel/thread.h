// A thread of the device: a host thread with the device's identity, suspend count, priority
// level and exit code. Threads the kernel did not start (the main thread) get one on first use.
#pragma once

#include <memory>
#include <optional>
#include <sys/types.h>

#include "kernel/waitable.h"
#include "winbase.h"

namespace kernel {

class Thread final : public Waitable {
public:
    // The object of the calling thread.
    static std::shared_ptr<Thread> current();
    // Starts a host thread that runs start(parameter) once the suspend count is zero. Null when the
    // host cannot start a thread.
    static std::shared_ptr<Thread> start(LPTHREAD_START_ROUTINE start, LPVOID parameter, bool suspended);

    explicit Thread(DWORD id) : id_(id) {}

    DWORD id() const { return id_; }
    bool signaled() const override { return finished_; }
    // Null while the thread runs.
    std::optional<DWORD> exitCode() const;
    // The suspend count before the call.
    DWORD resume();
    bool setPriority(int level);
    int priority() const;
    // Unwinds the calling thread to its start; only for threads this class started.
    [[noreturn]] void exit(DWORD code);
    bool startedHere() const { return startedHere_; }

private:
    static void run(const std::shared_ptr<Thread>& self, LPTHREAD_START_ROUTINE start, LPVOID parameter);
    void runHere(LPTHREAD_START_ROUTINE start, LPVOID parameter);
    void applyPriority(); // under the lock, once the host thread is known

    const DWORD id_;
    bool startedHere_ = false;
    bool finished_ = false;  // under Waitable::lock()
    DWORD exitCode_ = 0;     // under Waitable::lock()
    DWORD suspendCount_ = 0; // under Waitable::lock()
    int priority_ = 3;       // THREAD_PRIORITY_NORMAL, under Waitable::lock()
    pid_t hostId_ = 0;       // under Waitable::lock(); 0 until the host thread runs
};

} // namespace kernel
