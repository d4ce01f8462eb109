/*
 * Takes an exclusive flock on a file in the device directory without waiting, and gives it up by
 * closing the descriptor on destruction.
 */
#include "sync/sync_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace calsync {

SyncLock::SyncLock(const std::filesystem::path& root) {
    int fd = ::open((root / "sync.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

SyncLock::~SyncLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace calsync
