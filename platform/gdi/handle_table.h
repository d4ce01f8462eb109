// The handles of all drawing objects. A handle is a number, never a pointer, so that a stale or wrong
// handle is found missing or of the wrong kind instead of being followed. Device contexts keep
// shared references to what they have selected, which is how deleting a selected object is refused.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "gdi/object.h"

namespace gdi {

class HandleTable {
public:
    static HandleTable& instance();

    void* add(std::shared_ptr<Object> object);
    std::shared_ptr<Object> find(const void* handle) const;
    template <class T> std::shared_ptr<T> find(const void* handle, ObjectKind kind) const {
        auto object = find(handle);
        if (!object || object->kind() != kind) {
            return nullptr;
        }
        return std::static_pointer_cast<T>(object);
    }
    // The handle an object was given (objects are found again from a device context's state).
    void* handleOf(const Object* object) const;
    // Removes the table's reference; the object goes when nothing else holds it.
    bool remove(const void* handle);
    std::size_t size() const { return objects_.size(); }

private:
    std::unordered_map<std::uintptr_t, std::shared_ptr<Object>> objects_;
    std::unordered_map<const Object*, std::uintptr_t> handles_;
    std::uintptr_t next_ = 0x10000;
};

// The drawing layer is called from the user-interface thread and, rarely, from others (a worker
// measuring text); one lock around every entry point keeps the tables and the font engine safe.
std::unique_lock<std::recursive_mutex> lockGdi();

} // namespace gdi
