/*
 * Maps handle values to shared objects in one table for the process, with its mutex held for each
 * access. Inserting issues a fresh value, a lookup hands out a further share of the object, and
 * removal drops only the table's own share.
 */
#include "kernel/handle_table.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "winbase.h"

namespace kernel {
namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
    // Multiples of four from here, far from null, INVALID_HANDLE_VALUE and the pseudo-handles.
    std::uintptr_t next = 0x10000;
};

Table& table() {
    static Table instance;
    return instance;
}

} // namespace

HANDLE insertObject(std::shared_ptr<KernelObject> object) {
    // A null object uses up no handle value.
    if (!object)
        return nullptr;
    Table& t = table();
    std::lock_guard lock(t.mutex);
    // The first handle is 0x10000, the next 0x10004.
    std::uintptr_t value = t.next;
    t.next += 4;
    t.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> lookupAnyObject(HANDLE handle) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto found = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    // The shared pointer is copied under the lock, so a removal on another thread cannot destroy
    // the object in between.
    return found != t.objects.end() ? found->second : nullptr;
}

bool removeObject(HANDLE handle) {
    std::shared_ptr<KernelObject> removed; // released after the lock, its destructor may use the table
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto found = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == t.objects.end())
        return false;
    removed = std::move(found->second);
    t.objects.erase(found);
    return true;
}

} // namespace kernel

// Works on a handle of any object type, as no typed lookup is made.
BOOL CloseHandle(HANDLE handle) {
    if (!kernel::removeObject(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
