// The open key handles of this process: each stands for a key id of the attached store.
#pragma once

#include <optional>
#include <unordered_map>

#include "registry/store.h"
#include "windef.h"

namespace registry {

class KeyHandles {
public:
    HKEY add(KeyId key);
    // The key behind a handle: the predefined roots always, other handles while open.
    std::optional<KeyId> find(HKEY handle) const;
    bool remove(HKEY handle);
    void clear() { open_.clear(); }

    static bool isPredefined(HKEY handle);

private:
    std::unordered_map<ULONG_PTR, KeyId> open_;
    // Handle values are never reused, so a stale handle cannot reach a key opened later.
    ULONG_PTR next_ = 0x10000;
};

} // namespace registry
