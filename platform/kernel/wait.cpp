// WaitForSingleObject and WaitForMultipleObjects over threads and events.
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include "kernel/busy_threads.h"
#include "kernel/handle_table.h"
#include "kernel/wait_hook.h"
#include "kernel/waitable.h"
#include "winbase.h"

namespace kernel {
namespace {

std::atomic<WaitHook> waitHook{nullptr};
// Goes up with each wakeWaiters, so that a thread busy in its hook can tell that it missed a
// notification.
unsigned long long wakeGeneration = 0; // under Waitable::lock()

} // namespace

void setWaitHook(WaitHook hook) {
    waitHook.store(hook);
}

void wakeWaiters() {
    std::lock_guard lock(Waitable::lock());
    ++wakeGeneration;
    Waitable::notifyAll();
}

} // namespace kernel

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    using kernel::Waitable;
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // Shared references keep the objects alive for the whole wait, even if another thread closes a
    // handle meanwhile.
    std::vector<std::shared_ptr<Waitable>> objects;
    for (DWORD i = 0; i < count; ++i) {
        auto object = kernel::lookupObject<Waitable>(handles[i]);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }

    // Satisfied: takes what the wait takes and tells which handle answered.
    auto trySatisfy = [&]() -> DWORD {
        if (waitAll) {
            // Check all before acquiring any: a wait for all that cannot be met yet takes nothing,
            // so an auto-reset event stays signalled for other waiters.
            for (const auto& o : objects)
                if (!o->signaled())
                    return WAIT_TIMEOUT;
            for (const auto& o : objects)
                o->acquire();
            return WAIT_OBJECT_0;
        }
        // The lowest index wins: with the second and third of three handles signalled, the result
        // is WAIT_OBJECT_0 + 1 and the third is not acquired.
        for (DWORD i = 0; i < count; ++i) {
            if (objects[i]->signaled()) {
                objects[i]->acquire();
                return WAIT_OBJECT_0 + i;
            }
        }
        return WAIT_TIMEOUT;
    };

    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    kernel::busy::Waiting waiting;
    std::unique_lock lock(Waitable::lock());
    for (;;) {
        if (DWORD result = trySatisfy(); result != WAIT_TIMEOUT)
            return result;
        if (milliseconds == 0)
            return WAIT_TIMEOUT;
        if (kernel::WaitHook hook = kernel::waitHook.load()) {
            auto generation = kernel::wakeGeneration;
            // The hook runs unlocked, so objects may change meanwhile without this thread being
            // notified; hence the second trySatisfy.
            lock.unlock();
            hook();
            lock.lock();
            if (DWORD result = trySatisfy(); result != WAIT_TIMEOUT)
                return result;
            // A wakeWaiters during the hook may have announced work the hook did not see, and its
            // notification is gone; blocking now could sleep through it, so the hook runs again.
            if (generation != kernel::wakeGeneration)
                continue;
        }
        if (milliseconds == INFINITE) {
            Waitable::condition().wait(lock);
        } else if (Waitable::condition().wait_until(lock, deadline) == std::cv_status::timeout) {
            // An object may be signalled just as the time runs out; one last look lets it count.
            if (DWORD result = trySatisfy(); result != WAIT_TIMEOUT)
                return result;
            return WAIT_TIMEOUT;
        }
    }
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}
