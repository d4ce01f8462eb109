// What the cedev sync commands share: the open device's sync state, and account names.
#pragma once

#include <memory>
#include <string>

#include "command.h"
#include "sync/sync_state.h"

namespace cedev {

// The open device's sync state; null with the reason reported.
std::unique_ptr<calsync::SyncState> openSyncState(Context& context);

// Why `name` cannot name an account; empty when it can.
std::string badAccountName(const std::string& name);

} // namespace cedev
