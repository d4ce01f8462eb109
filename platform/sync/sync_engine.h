// One sync run of an account: the server's changes since the last run come into the device's
// store, the device's go out to the server, deletions either way are carried over, and a change of
// one item on both sides keeps both (docs/sync.md). The store is written in batches, each in one
// transaction; the sync state follows each batch, so that a run broken off anywhere loses nothing
// and the next run completes it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "poom/time_zone_policy.h"
#include "sync/remote.h"
#include "sync/stop_signal.h"
#include "sync/sync_state.h"

namespace calsync {

struct SyncSummary {
    int in = 0;        // items the server's changes made or changed on the device
    int out = 0;       // items the device's changes made or changed on the server
    int deleted = 0;   // items deleted on one side because they were deleted on the other
    int conflicts = 0; // items changed on both sides: the server's kept, the device's as a copy
    std::vector<std::string> problems; // "HREF: what" for each item that could not be taken
};

struct SyncOptions {
    poom::TimeZonePolicy policy;
    // Whether the device's items that no account keeps yet go to this account's server.
    bool takesNewItems = true;
    // Called now and then with what is being done ("in", "out") and how far it is.
    std::function<void(const char* what, std::size_t done, std::size_t total)> progress;
    // Ends the run at its next request to the server (runAccount's remote), as the program closes.
    StopSignal* stop = nullptr;
};

// Syncs `account` with `remote` over the open device's store. False with `error` set when the run
// could not complete (the server failed, the store or the sync state could not be written);
// what was done until then is kept and counted in `summary`.
bool syncAccount(SyncState& state, const Account& account, Remote& remote, const SyncOptions& options,
                 SyncSummary& summary, std::string& error);

// The subject a conflict copy of an item gets.
std::u16string conflictCopySubject(const std::u16string& subject);

} // namespace calsync
