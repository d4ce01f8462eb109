// The process's attached registry and its open key handles, behind one lock.
#pragma once

#include <memory>
#include <mutex>

#include "registry/key_handles.h"
#include "registry/store.h"

namespace registry {

struct AttachedStore {
    std::mutex lock;
    std::unique_ptr<Store> store; // null while detached
    KeyHandles handles;
};

AttachedStore& attachedStore();

} // namespace registry
