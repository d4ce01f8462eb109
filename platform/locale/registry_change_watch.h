// Notices, cheaply, that the device registry may have changed since it was last asked.
//
// The registry is a SQLite database in WAL mode, shared by every process of the device. Every
// committed write rewrites the WAL-index header at the start of the database's "-shm" file (SQLite's
// documented WAL format: two copies of a 48-byte header whose change counter and frame count move
// with each transaction). The watch maps that header read-only and compares it with what it saw
// last: a few loads from shared memory, no system call, no lock. Its own read-only connection to the
// database keeps the -shm file from being reset while it is mapped, and answers through SQLite's
// data_version (a read transaction, about a microsecond) when the header cannot be mapped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>

struct sqlite3;
struct sqlite3_stmt;

namespace dw::locale {

class RegistryChangeWatch {
public:
    RegistryChangeWatch() = default;
    ~RegistryChangeWatch();
    RegistryChangeWatch(const RegistryChangeWatch&) = delete;
    RegistryChangeWatch& operator=(const RegistryChangeWatch&) = delete;

    // True on the first call, after another registry was attached or detached, and whenever a
    // change may have been committed since the previous call. When the watch cannot tell, it says
    // true, so a change is never missed.
    bool changed();

private:
    static constexpr std::size_t headerBytes = 48;
    using Header = std::array<unsigned char, headerBytes>;

    void watch(const std::filesystem::path& path);
    void stopWatching();
    bool versionMoved();
    // The header when both of its copies agree (no write half done), else false.
    bool readHeader(Header& header) const;

    const void* store_ = nullptr; // identity of the attached store last seen
    std::filesystem::path path_;
    bool seen_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* version_ = nullptr;
    std::int64_t lastVersion_ = -1;
    const unsigned char* shm_ = nullptr;
    std::size_t shmBytes_ = 0;
    Header lastHeader_{};
    bool haveHeader_ = false;
};

} // namespace dw::locale
