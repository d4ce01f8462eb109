// The store's times: seconds since 1970-01-01 00:00 of the device's local time (the device has no
// time zone), and their conversions to automation dates and calendar fields.
#pragma once

#include <cstdint>
#include <optional>

#include "oleauto.h"
#include "windef.h"

namespace poom {

using LocalSeconds = std::int64_t;

constexpr LocalSeconds secondsPerDay = 86400;
// 1 January 4501: what a task without a start or due date reads.
constexpr DATE noDate = 949998.0;

// Null for values that are not finite or lie outside the years 100 to 9999.
std::optional<LocalSeconds> secondsFromDate(DATE date);
DATE dateFromSeconds(LocalSeconds seconds);

struct CivilTime {
    int year, month, day, hour, minute, second;
};
// Null when a field is out of range.
std::optional<LocalSeconds> secondsFromCivil(const CivilTime& time);
CivilTime civilFromSeconds(LocalSeconds seconds);
SYSTEMTIME systemTimeFromSeconds(LocalSeconds seconds);

// Midnight of the day holding `seconds`.
LocalSeconds startOfDay(LocalSeconds seconds);
LocalSeconds nowSeconds();

} // namespace poom
