// Notices, cheaply, that the device registry may have changed since it was last asked.
//
// Writes made by this process are seen at once (the registry connection's own change count, a
// plain read). Writes by other processes are seen through SQLite's data_version, asked at most
// once per `othersInterval`, so a locale changed by another process of the device takes effect
// within that time while a run of formatting calls costs no query each.
#pragma once

#include <chrono>
#include <cstdint>

namespace dw::locale {

class RegistryChangeWatch {
public:
    static constexpr std::chrono::milliseconds othersInterval{20};

    // True on the first call, after another registry was attached or detached, and whenever a
    // change may have been committed since the previous call.
    bool changed();

private:
    std::uint64_t generation_ = 0; // of the attached store last seen
    bool seen_ = false;
    std::uint64_t ownChanges_ = 0;
    std::uint64_t version_ = 0;
    std::chrono::steady_clock::time_point lastAsked_{};
};

} // namespace dw::locale
