/*
 * Swaps the one store of the process under the lock that the registry functions also take. Handles
 * hold key ids of one database, so attaching and detaching both clear them along with the store
 * and raise the generation.
 */
#include "registry/registry_store.h"

#include "registry/attached_store.h"

namespace registry {

AttachedStore& attachedStore() {
    static AttachedStore attached;
    return attached;
}

std::optional<std::string> attach(const std::filesystem::path& database, IfMissing ifMissing) {
    std::string error;
    // Opened before the lock is taken: registry calls go on meanwhile, and a failure leaves the
    // earlier store and its handles in place.
    std::unique_ptr<Store> store = Store::open(database, ifMissing == IfMissing::Create, error);
    if (!store)
        return error;
    AttachedStore& attached = attachedStore();
    std::lock_guard guard(attached.lock);
    attached.handles.clear();
    attached.store = std::move(store);
    ++attached.generation;
    return std::nullopt;
}

void detach() {
    AttachedStore& attached = attachedStore();
    std::lock_guard guard(attached.lock);
    attached.handles.clear();
    attached.store.reset();
    ++attached.generation;
}

bool isAttached() {
    AttachedStore& attached = attachedStore();
    std::lock_guard guard(attached.lock);
    return attached.store != nullptr;
}

} // namespace registry
