/*
 * Turns the SQLite result of a failed registry write into a sentence for the user and hands it to
 * the installed listener, with a process-wide set filtering out repeats.
 */
#include "registry/registry_alert.h"

#include <atomic>
#include <mutex>
#include <set>

#include <sqlite3.h>

namespace registry {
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

// A problem raised while no listener is installed still counts as raised, so a later listener
// never hears of it.
void setAlertListener(AlertListener listener) {
    currentListener.store(listener);
}

void raiseWriteFailure(const std::string& file, int code) {
    std::string problem;
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 5, SQLITE_BUSY.
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        problem = "the registry is locked by another program; settings were not saved";
        break;
    case SQLITE_FULL:
        problem = "the registry is full (no room left on the disk); settings were not saved";
        break;
    case SQLITE_READONLY:
        problem = "the registry cannot be written; settings were not saved";
        break;
    default:
        return;
    }
    {
        Raised& r = raised();
        // Released before the listener runs, so a listener may raise another failure without
        // deadlock.
        std::lock_guard guard(r.lock);
        if (!r.keys.insert(problem + file).second)
            return;
    }
    if (AlertListener listener = currentListener.load())
        listener(file + ": " + problem);
}

} // namespace registry
