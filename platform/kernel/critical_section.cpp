// Critical sections: a recursive mutex built in the caller's CRITICAL_SECTION storage.
#include <mutex>
#include <new>

#include "winbase.h"

namespace {

// The mutex is built inside the caller's structure, so a library whose mutex is larger or more
// strictly aligned must fail to compile here and not overrun it.
static_assert(sizeof(std::recursive_mutex) <= sizeof(CRITICAL_SECTION::opaque));
static_assert(alignof(std::recursive_mutex) <= alignof(CRITICAL_SECTION));

// Valid only between InitializeCriticalSection and DeleteCriticalSection, while a mutex lives in
// the storage.
std::recursive_mutex& mutexOf(LPCRITICAL_SECTION section) {
    return *std::launder(reinterpret_cast<std::recursive_mutex*>(section->opaque));
}

} // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
    new (section->opaque) std::recursive_mutex;
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
    using Mutex = std::recursive_mutex;
    // Ends the mutex's life without freeing memory, which belongs to the caller; no thread may
    // still hold it.
    mutexOf(section).~Mutex();
}

void EnterCriticalSection(LPCRITICAL_SECTION section) {
    mutexOf(section).lock();
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
    mutexOf(section).unlock();
}
