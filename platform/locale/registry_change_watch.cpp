/*
 * Compares the attached registry's generation and change counters with those kept from the
 * previous call, all under the attached store's lock, and answers whether any of them moved.
 */
#include "locale/registry_change_watch.h"

#include <mutex>

#include "registry/attached_store.h"

namespace dw::locale {

bool RegistryChangeWatch::changed() {
    registry::AttachedStore& attached = registry::attachedStore();
    std::lock_guard guard(attached.lock);
    registry::Store* store = attached.store.get();
    auto now = std::chrono::steady_clock::now();
    bool switched = !seen_ || attached.generation != generation_;
    seen_ = true;
    if (switched) {
        generation_ = attached.generation;
        if (store != nullptr) {
            // Both counters start afresh here, so values from the previous registry are not
            // compared with this one's.
            ownChanges_ = store->ownChanges();
            version_ = store->changeVersion();
            lastAsked_ = now;
        }
        return true;
    }
    if (store == nullptr)
        return false; // detached: nothing can change until a registry is attached
    std::uint64_t own = store->ownChanges();
    bool moved = own != ownChanges_;
    ownChanges_ = own;
    // Without an own write, a call 5 ms after the last query skips it and returns false.
    if (moved || now - lastAsked_ >= othersInterval) {
        std::uint64_t version = store->changeVersion();
        moved = moved || version != version_;
        version_ = version;
        lastAsked_ = now;
    }
    return moved;
}

} // namespace dw::locale
