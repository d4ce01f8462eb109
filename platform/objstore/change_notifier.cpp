/*
 * Keeps this process's list of windows watching a database and posts each a heap-allocated
 * CENOTIFICATION when that database changes. publish delivers here and then relays; other
 * processes answer the relay with deliver, not publish, so a change is not sent round again.
 * Watchers and outstanding notifications have separate locks, and neither is held while posting.
 */
#include "objstore/change_notifier.h"

#include <mutex>
#include <unordered_set>

#include <map>
#include <mutex>

#include "objstore/change_relay.h"
#include "objstore/window_poster.h"
#include "winbase.h"

namespace objstore::notifier {

namespace {

struct Watcher {
    CEOID database;
    HWND window;
    DWORD param;
};

struct Watchers {
    std::mutex lock;
    WatchId next = 1;
    std::map<WatchId, Watcher> byId;
};

Watchers& watchers() {
    static Watchers instance;
    return instance;
}

} // namespace

WatchId watch(CEOID database, const CENOTIFYREQUEST& request) {
    Watchers& all = watchers();
    std::lock_guard guard(all.lock);
    // Ids are not reused, so a late unwatch cannot remove a newer watcher.
    WatchId id = all.next++;
    all.byId[id] = {database, request.hwnd, request.dwParam};
    return id;
}

void unwatch(WatchId id) {
    Watchers& all = watchers();
    std::lock_guard guard(all.lock);
    all.byId.erase(id);
}

namespace {

// Notifications handed to a window and not yet given back with CeFreeNotification.
struct Outstanding {
    std::mutex lock;
    std::unordered_set<CENOTIFICATION*> notifications;
    ~Outstanding() {
        for (CENOTIFICATION* notification : notifications)
            LocalFree(notification);
    }
};

Outstanding& outstanding() {
    static Outstanding all;
    return all;
}

} // namespace

// Only forgets the pointer; the caller frees the memory afterwards. In the other order, the
// address could be allocated and tracked again by another thread, and this erase would drop the
// new entry.
void released(CENOTIFICATION* notification) {
    Outstanding& all = outstanding();
    std::lock_guard guard(all.lock);
    all.notifications.erase(notification);
}

void deliver(const Change& change) {
    // Matches are copied so that posting happens outside the lock. A watcher removed after the
    // copy may still get this change.
    std::vector<Watcher> targets;
    {
        Watchers& all = watchers();
        std::lock_guard guard(all.lock);
        for (const auto& [id, watcher] : all.byId)
            if (watcher.database == change.database)
                targets.push_back(watcher);
    }
    for (const Watcher& target : targets) {
        // The receiver frees it with CeFreeNotification, so it comes from the process heap.
        auto* notification = static_cast<CENOTIFICATION*>(LocalAlloc(LPTR, sizeof(CENOTIFICATION)));
        if (!notification)
            continue;
        notification->dwSize = sizeof(CENOTIFICATION);
        notification->dwParam = target.param;
        notification->uType = change.type;
        notification->oid = change.oid;
        notification->oidParent = change.database;
        {
            // Recorded before posting, since the receiver may free it before postToWindow returns.
            Outstanding& all = outstanding();
            std::lock_guard guard(all.lock);
            all.notifications.insert(notification);
        }
        // After a failed post nobody else owns the notification, so it is freed here.
        if (!postToWindow(target.window, WM_DBNOTIFICATION, 0, reinterpret_cast<LPARAM>(notification))) {
            released(notification);
            LocalFree(notification);
        }
    }
}

void publish(std::span<const Change> changes) {
    if (changes.empty())
        return;
    for (const Change& change : changes)
        deliver(change);
    relayToOtherProcesses(changes);
}

// Each change takes 12 bytes: three 32-bit values, low byte first, so 0x0102 becomes 02 01 00 00.
std::vector<std::uint8_t> encodeChanges(std::span<const Change> changes) {
    std::vector<std::uint8_t> bytes;
    auto put = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    for (const Change& change : changes) {
        put(change.database);
        put(change.oid);
        put(change.type);
    }
    return bytes;
}

std::vector<Change> decodeChanges(std::span<const std::uint8_t> bytes) {
    std::vector<Change> changes;
    auto get = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
        return value;
    };
    // A trailing partial change is dropped: 30 bytes give two changes.
    for (std::size_t at = 0; at + 12 <= bytes.size(); at += 12)
        changes.push_back({get(at), get(at + 4), get(at + 8)});
    return changes;
}

} // namespace objstore::notifier
