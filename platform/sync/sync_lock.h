// One sync run at a time on a device: cedev sync and the program's background sync take this lock
// (an advisory lock on sync.lock in the device directory) before they touch the sync state.
#pragma once

#include <filesystem>

namespace calsync {

class SyncLock {
public:
    // Tries to take the lock without waiting; held() tells whether it did.
    explicit SyncLock(const std::filesystem::path& root);
    ~SyncLock();
    SyncLock(const SyncLock&) = delete;
    SyncLock& operator=(const SyncLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace calsync
