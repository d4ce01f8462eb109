// FILETIME as one number: 100-nanosecond ticks since 1601-01-01 00:00, and its conversions.
#pragma once

#include <cstdint>
#include <optional>

#include "windef.h"

namespace kernel::file_time {

constexpr std::uint64_t ticksPerMillisecond = 10'000;
constexpr std::uint64_t ticksPerSecond = 10'000'000;
constexpr std::uint64_t ticksPerDay = 864'000'000'000;

inline std::uint64_t toTicks(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

inline FILETIME fromTicks(std::uint64_t ticks) {
    return {static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
}

// Null when a field is out of range; wDayOfWeek is not looked at.
std::optional<std::uint64_t> ticksFromSystemTime(const SYSTEMTIME& time);
// Null for the values the platform refuses (the top bit set); sets wDayOfWeek.
std::optional<SYSTEMTIME> systemTimeFromTicks(std::uint64_t ticks);

} // namespace kernel::file_time
