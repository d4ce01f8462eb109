// The process's attached registry and its open key handles, behind one lock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "registry/key_handles.h"
#include "registry/store.h"

namespace registry {

struct AttachedStore {
    std::mutex lock;
    std::unique_ptr<Store> store; // null while detached
    KeyHandles handles;
    // Counts attaches and detaches, so that a watcher tells a newly attached store from the one it
    // saw even at the same address.
    std::uint64_t generation = 0;
};

AttachedStore& attachedStore();

} // namespace registry
