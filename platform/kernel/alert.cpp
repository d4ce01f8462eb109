/*
 * Records each key in a process-wide set under a lock and passes on only the first text raised for
 * it.
 */
#include "kernel/alert.h"

#include <atomic>
#include <mutex>
#include <set>

namespace kernel {
namespace {

std::atomic<AlertListener> currentListener{nullptr};

struct Raised {
    std::mutex lock;
    std::set<std::string> keys;
};

Raised& raised() {
    static Raised instance;
    return instance;
}

} // namespace

void setAlertListener(AlertListener listener) {
    currentListener.store(listener);
}

bool raiseAlert(const std::string& key, const std::string& text) {
    {
        Raised& r = raised();
        std::lock_guard guard(r.lock);
        if (!r.keys.insert(key).second)
            return false;
    }
    // The lock is released by now, so a listener may raise another alert without deadlock; with
    // none set, the key still counts as raised.
    if (AlertListener listener = currentListener.load())
        listener(text);
    return true;
}

} // namespace kernel
