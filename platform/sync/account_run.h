// A sync run of one account as cedev and the program start it: the account's remote made from its
// kind and URL, then syncAccount over the open device's store.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "sync/remote.h"
#include "sync/stop_signal.h"
#include "sync/sync_engine.h"
#include "sync/sync_state.h"

namespace calsync {

// The remote of an account of the device in `root`; null with `error` set when it cannot be
// reached in principle (a vdir directory that is gone, a CalDAV account without its password).
// A CalDAV remote's requests fail at once when `stop` is set.
std::unique_ptr<Remote> makeRemote(const Account& account, const std::filesystem::path& root,
                                   std::string& error, StopSignal* stop = nullptr);

// "N in, N out, N deleted, N conflicts"
std::string summaryText(const SyncSummary& summary);

// Syncs one account of the device in `root`, whose store is open. The first account takes the
// device's new items. On a failure, `failure` (when given) gets what the run met.
bool runAccount(SyncState& state, const std::filesystem::path& root, const Account& account,
                SyncOptions options, SyncSummary& summary, std::string& error, Failure* failure = nullptr);

} // namespace calsync
