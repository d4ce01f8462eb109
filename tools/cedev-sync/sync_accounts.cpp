#include "sync_accounts.h"

#include <algorithm>
#include <cctype>

#include "device/device.h"

namespace cedev {

std::unique_ptr<calsync::SyncState> openSyncState(Context& context) {
    if (!context.openDevice())
        return nullptr;
    std::optional<device::Layout> layout = device::current();
    std::string error = "no device is open";
    std::unique_ptr<calsync::SyncState> state =
        layout ? calsync::SyncState::open(layout->root(), error) : nullptr;
    if (!state)
        context.fail(error);
    return state;
}

std::string badAccountName(const std::string& name) {
    if (name.empty() || name.size() > 64)
        return "an account's name has 1 to 64 characters";
    bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    });
    if (!plain || name.front() == '-' || name.front() == '.')
        return "'" + name + "' is not an account name (letters, digits, '-', '_' and '.')";
    if (name == "add" || name == "list" || name == "remove")
        return "'" + name + "' is a sync command, not an account name";
    return {};
}

} // namespace cedev
