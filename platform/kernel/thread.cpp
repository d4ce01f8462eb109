#include "kernel/thread.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include "kernel/busy_threads.h"
#include "kernel/thread_exit.h"
#include "winbase.h"

namespace kernel {
namespace {

// Thrown by ExitThread and caught where the thread started, so that every destructor between
// runs. It never leaves the kernel: a thread the kernel did not start cannot exit this way.
struct ThreadExit {
    DWORD code;
};

std::atomic<DWORD> nextThreadId{0x100};

thread_local std::shared_ptr<Thread> currentThread;

// The device's eight levels onto the host's nice values. An unprivileged process can only make a
// thread nicer, so the levels above normal stay at the host's normal; what GetThreadPriority
// reads is the device level that was set, whatever the host allowed.
int niceFor(int level) {
    constexpr int nice[] = {0, 0, 0, 0, 4, 8, 12, 19};
    return nice[level];
}

} // namespace

std::shared_ptr<Thread> Thread::current() {
    if (!currentThread) {
        currentThread = std::make_shared<Thread>(nextThreadId++);
        std::lock_guard lock(Waitable::lock());
        currentThread->hostId_ = gettid();
    }
    return currentThread;
}

std::shared_ptr<Thread> Thread::start(LPTHREAD_START_ROUTINE start, LPVOID parameter, bool suspended) {
    auto thread = std::make_shared<Thread>(nextThreadId++);
    thread->startedHere_ = true;
    thread->suspendCount_ = suspended ? 1 : 0;
    if (!suspended) {
        busy::starting();
    }
    try {
        std::thread([thread, start, parameter] { run(thread, start, parameter); }).detach();
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "daywarden: cannot start a thread: %s\n", error.what());
        if (!suspended) {
            busy::abandoned(); // it never ran
        }
        return nullptr;
    }
    return thread;
}

void Thread::run(const std::shared_ptr<Thread>& self, LPTHREAD_START_ROUTINE start, LPVOID parameter) {
    currentThread = self;
    self->runHere(start, parameter);
}

void Thread::runHere(LPTHREAD_START_ROUTINE start, LPVOID parameter) {
    {
        std::unique_lock lock(Waitable::lock());
        hostId_ = gettid();
        applyPriority();
        Waitable::condition().wait(lock, [this] { return suspendCount_ == 0; });
    }
    busy::running();
    DWORD code;
    try {
        code = start(parameter);
    } catch (const ThreadExit& exit) {
        code = exit.code;
    }
    if (startedHere_)
        runThreadExitHooks();
    busy::ended();
    std::lock_guard lock(Waitable::lock());
    exitCode_ = code;
    finished_ = true;
    Waitable::notifyAll();
}

std::optional<DWORD> Thread::exitCode() const {
    std::lock_guard lock(Waitable::lock());
    if (!finished_)
        return std::nullopt;
    return exitCode_;
}

DWORD Thread::resume() {
    std::lock_guard lock(Waitable::lock());
    DWORD previous = suspendCount_;
    if (suspendCount_ > 0 && --suspendCount_ == 0) {
        if (startedHere_ && !finished_)
            busy::starting();
        Waitable::notifyAll();
    }
    return previous;
}

bool Thread::setPriority(int level) {
    if (level < THREAD_PRIORITY_TIME_CRITICAL || level > THREAD_PRIORITY_IDLE)
        return false;
    std::lock_guard lock(Waitable::lock());
    priority_ = level;
    applyPriority();
    return true;
}

int Thread::priority() const {
    std::lock_guard lock(Waitable::lock());
    return priority_;
}

void Thread::applyPriority() {
    if (hostId_ == 0 || finished_)
        return;
    // Refused (EACCES, EPERM) when the host does not let us lower a nice value: the device level
    // still stands, the host keeps the nicer setting.
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(hostId_), niceFor(priority_)) != 0 && errno != EACCES &&
        errno != EPERM && errno != ESRCH)
        std::fprintf(stderr, "daywarden: cannot set a thread's priority: %s\n", std::strerror(errno));
}

void Thread::exit(DWORD code) {
    throw ThreadExit{code};
}

} // namespace kernel
