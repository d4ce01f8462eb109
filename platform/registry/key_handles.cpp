/*
 * Translates handles to key ids: predefined roots by arithmetic on the handle value, others
 * through a table that add fills and remove empties.
 */
#include "registry/key_handles.h"

#include "winreg.h"

namespace registry {

namespace {

constexpr ULONG_PTR firstPredefined = 0x80000000;

} // namespace

bool KeyHandles::isPredefined(HKEY handle) {
    auto value = reinterpret_cast<ULONG_PTR>(handle);
    return value >= firstPredefined && value <= reinterpret_cast<ULONG_PTR>(HKEY_USERS);
}

HKEY KeyHandles::add(KeyId key) {
    ULONG_PTR value = next_;
    // The first handles are 0x10000, 0x10004 and 0x10008.
    next_ += 4;
    open_.emplace(value, key);
    return reinterpret_cast<HKEY>(value);
}

std::optional<KeyId> KeyHandles::find(HKEY handle) const {
    auto value = reinterpret_cast<ULONG_PTR>(handle);
    // Root ids must run in the order of the predefined handles: 0x80000002 lies 2 past the first,
    // so it gives the id 2 above ClassesRoot.
    if (isPredefined(handle))
        return static_cast<KeyId>(value - firstPredefined) + static_cast<KeyId>(Root::ClassesRoot);
    auto found = open_.find(value);
    if (found == open_.end())
        return std::nullopt;
    return found->second;
}

bool KeyHandles::remove(HKEY handle) {
    return open_.erase(reinterpret_cast<ULONG_PTR>(handle)) > 0;
}

} // namespace registry
