// Change notifications: every committed change to a database reaches each window of each process
// of the device that opened that database with a notification request.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "windbase.h"

namespace objstore {

struct Change {
    CEOID database = 0;
    CEOID oid = 0;
    UINT type = DB_CEOID_CHANGED; // DB_CEOID_CREATED, DB_CEOID_CHANGED, DB_CEOID_RECORD_DELETED ...
};

namespace notifier {

using WatchId = std::uint64_t;

WatchId watch(CEOID database, const CENOTIFYREQUEST& request);
void unwatch(WatchId id);

// Posts one WM_DBNOTIFICATION per matching watcher of this process.
void deliver(const Change& change);
// A delivered notification that its receiver freed. Those never freed (posted to a window that went
// before it took them) are freed when the process ends, as the device frees a process's heap.
void released(CENOTIFICATION* notification);
// Called after a commit: delivers here and tells the device's other processes.
void publish(std::span<const Change> changes);

// The bytes that carry changes between processes, and back.
std::vector<std::uint8_t> encodeChanges(std::span<const Change> changes);
std::vector<Change> decodeChanges(std::span<const std::uint8_t> bytes);

} // namespace notifier

// Collects the changes of one write transaction; publish them once it has committed.
class ChangeSet {
public:
    void add(CEOID database, CEOID oid, UINT type) { changes_.push_back({database, oid, type}); }
    void publish() {
        notifier::publish(changes_);
        changes_.clear();
    }

private:
    std::vector<Change> changes_;
};

} // namespace objstore
