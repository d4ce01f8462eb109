/*
 * Keeps two maps in step, handle to object and object to handle, so lookups work both ways;
 * changes go through add and remove.
 */
#include "gdi/handle_table.h"

namespace gdi {

HandleTable& HandleTable::instance() {
    static HandleTable table;
    return table;
}

void* HandleTable::add(std::shared_ptr<Object> object) {
    if (!object) {
        return nullptr;
    }
    const std::uintptr_t value = next_;
    // The counter only climbs, so removed handles are not handed out again: 0x10000 is followed by
    // 0x10010.
    next_ += 0x10;
    handles_[object.get()] = value;
    objects_.emplace(value, std::move(object));
    return reinterpret_cast<void*>(value);
}

std::shared_ptr<Object> HandleTable::find(const void* handle) const {
    auto it = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == objects_.end() ? nullptr : it->second;
}

void* HandleTable::handleOf(const Object* object) const {
    auto it = handles_.find(object);
    return it == handles_.end() ? nullptr : reinterpret_cast<void*>(it->second);
}

bool HandleTable::remove(const void* handle) {
    auto it = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == objects_.end()) {
        return false;
    }
    // The reverse entry goes first, since its key is read from the object that the next erase may
    // destroy.
    handles_.erase(it->second.get());
    objects_.erase(it);
    return true;
}

std::unique_lock<std::recursive_mutex> lockGdi() {
    static std::recursive_mutex mutex;
    return std::unique_lock<std::recursive_mutex>(mutex);
}

} // namespace gdi
