#include "locale/registry_change_watch.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "registry/attached_store.h"

namespace dw::locale {

RegistryChangeWatch::~RegistryChangeWatch() {
    stopWatching();
}

void RegistryChangeWatch::stopWatching() {
    if (shm_ != nullptr)
        munmap(const_cast<unsigned char*>(shm_), shmBytes_);
    shm_ = nullptr;
    shmBytes_ = 0;
    haveHeader_ = false;
    if (version_ != nullptr)
        sqlite3_finalize(version_);
    if (db_ != nullptr)
        sqlite3_close(db_);
    version_ = nullptr;
    db_ = nullptr;
    lastVersion_ = -1;
}

void RegistryChangeWatch::watch(const std::filesystem::path& path) {
    stopWatching();
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &version_, nullptr) != SQLITE_OK) {
        stopWatching();
        return;
    }
    sqlite3_busy_timeout(db_, 1000);
    // The first read joins the database's shared memory, which from then on cannot be reset
    // under the mapping below.
    versionMoved();
    std::filesystem::path shmPath = path;
    shmPath += "-shm";
    int fd = open(shmPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    if (fstat(fd, &info) == 0 && info.st_size >= static_cast<off_t>(2 * headerBytes)) {
        shmBytes_ = 2 * headerBytes;
        void* mapped = mmap(nullptr, shmBytes_, PROT_READ, MAP_SHARED, fd, 0);
        if (mapped != MAP_FAILED)
            shm_ = static_cast<const unsigned char*>(mapped);
        else
            shmBytes_ = 0;
    }
    close(fd);
}

bool RegistryChangeWatch::versionMoved() {
    if (version_ == nullptr)
        return true;
    bool ok = sqlite3_step(version_) == SQLITE_ROW;
    std::int64_t version = ok ? sqlite3_column_int64(version_, 0) : -1;
    sqlite3_reset(version_);
    if (!ok)
        return true;
    bool moved = version != lastVersion_;
    lastVersion_ = version;
    return moved;
}

bool RegistryChangeWatch::readHeader(Header& header) const {
    // A writer stores the second copy, then the first; a reader loads them the other way round.
    Header second;
    std::memcpy(header.data(), shm_, headerBytes);
    std::atomic_thread_fence(std::memory_order_acquire);
    std::memcpy(second.data(), shm_ + headerBytes, headerBytes);
    return header == second;
}

bool RegistryChangeWatch::changed() {
    registry::AttachedStore& attached = registry::attachedStore();
    // Held throughout, so that the store seen stays attached (and its -shm file in use) while the
    // header is read.
    std::lock_guard guard(attached.lock);
    const void* store = attached.store.get();
    bool switched = !seen_ || store != store_ || (store != nullptr && attached.store->path() != path_);
    seen_ = true;
    if (switched) {
        store_ = store;
        stopWatching();
        path_ = store != nullptr ? attached.store->path() : std::filesystem::path();
        if (store != nullptr)
            watch(path_);
    }
    if (store == nullptr)
        return switched; // detached: nothing can change until a registry is attached
    if (shm_ == nullptr)
        return versionMoved() || switched;
    Header header;
    if (!readHeader(header))
        return true;
    bool moved = !haveHeader_ || header != lastHeader_;
    lastHeader_ = header;
    haveHeader_ = true;
    return moved || switched;
}

} // namespace dw::locale
