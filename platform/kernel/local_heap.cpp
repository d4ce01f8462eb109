// The local heap. Every block is fixed: the handle is the block's address (a moveable block never
// needs to move here, and the program locks none). Blocks are tracked so that freeing a pointer
// that is not a live block fails as the platform's does instead of corrupting the host's heap.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "winbase.h"

namespace {

struct Heap {
    std::mutex mutex;
    std::unordered_map<void*, SIZE_T> sizes;
};

Heap& heap() {
    static Heap instance;
    return instance;
}

constexpr UINT knownFlags = LMEM_MOVEABLE | LMEM_ZEROINIT;

} // namespace

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
    if ((flags & ~knownFlags) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A zero-byte block is still a distinct block, as the platform's is.
    void* block =
        (flags & LMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
    if (block == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Heap& h = heap();
    std::lock_guard lock(h.mutex);
    h.sizes[block] = bytes;
    return block;
}

// Without LMEM_MOVEABLE a block may only change in place, so it can shrink but not grow.
HLOCAL LocalReAlloc(HLOCAL memory, SIZE_T bytes, UINT flags) {
    if ((flags & ~knownFlags) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Heap& h = heap();
    std::lock_guard lock(h.mutex);
    auto found = h.sizes.find(memory);
    if (found == h.sizes.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    SIZE_T old = found->second;
    if (bytes <= old) {
        found->second = bytes;
        return memory;
    }
    if ((flags & LMEM_MOVEABLE) == 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    void* block = std::realloc(memory, bytes);
    if (block == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (flags & LMEM_ZEROINIT)
        std::memset(static_cast<char*>(block) + old, 0, bytes - old);
    h.sizes.erase(found);
    h.sizes[block] = bytes;
    return block;
}

HLOCAL LocalFree(HLOCAL memory) {
    if (memory == nullptr)
        return nullptr;
    Heap& h = heap();
    std::lock_guard lock(h.mutex);
    auto found = h.sizes.find(memory);
    if (found == h.sizes.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return memory;
    }
    h.sizes.erase(found);
    std::free(memory);
    return nullptr;
}

SIZE_T LocalSize(HLOCAL memory) {
    Heap& h = heap();
    std::lock_guard lock(h.mutex);
    auto found = h.sizes.find(memory);
    if (found == h.sizes.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return found->second;
}
