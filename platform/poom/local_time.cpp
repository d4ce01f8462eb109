/*
 * Converts between automation dates, civil fields, SYSTEMTIME and a count of local seconds, which
 * is the form the others pass through. The count starts at 1970-01-01 00:00 and is split into a
 * day number and a second of the day by floored division, so earlier times work too. No time zone
 * is applied, and input out of range gives an empty result.
 */
#include "poom/local_time.h"

#include <cmath>

#include "kernel/civil_time.h"
#include "kernel/clock.h"

namespace poom {

namespace {

constexpr std::int64_t dateEpochDays = -25569; // 1899-12-30 counted from 1970-01-01

// Rounds toward negative infinity where `/` truncates: second -1 falls on day -1, leaving 86399
// (23:59:59), not on day 0 with a negative rest.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

std::optional<LocalSeconds> secondsFromDate(DATE date) {
    // Years 100 to 9999, as the automation dates allow.
    if (!std::isfinite(date) || date < -657434.0 || date >= 2958466.0)
        return std::nullopt;
    double whole = std::trunc(date);
    // The fraction counts forward from midnight even for negative dates: -1.25 is day -1 at 06:00,
    // not 18:00 on day -2.
    double fraction = std::fabs(date - whole);
    // Rounding absorbs floating-point error; a result of 86400 carries into the next day through
    // the sum below.
    auto seconds = static_cast<LocalSeconds>(std::llround(fraction * secondsPerDay));
    return (static_cast<std::int64_t>(whole) + dateEpochDays) * secondsPerDay + seconds;
}

DATE dateFromSeconds(LocalSeconds seconds) {
    std::int64_t day = floorDiv(seconds, secondsPerDay);
    double timeOfDay = static_cast<double>(seconds - day * secondsPerDay) / secondsPerDay;
    double whole = static_cast<double>(day - dateEpochDays);
    // Before 1899-12-30 the time is subtracted, mirroring `secondsFromDate`: day -1 at 06:00
    // becomes -1.25.
    return whole >= 0 ? whole + timeOfDay : whole - timeOfDay;
}

std::optional<LocalSeconds> secondsFromCivil(const CivilTime& t) {
    // The month is checked before `daysInMonth` uses it.
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > kernel::civil::daysInMonth(t.year, t.month) || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 59)
        return std::nullopt;
    return kernel::civil::daysFromCivil(t.year, t.month, t.day) * secondsPerDay + t.hour * 3600 +
           t.minute * 60 + t.second;
}

CivilTime civilFromSeconds(LocalSeconds seconds) {
    std::int64_t day = floorDiv(seconds, secondsPerDay);
    std::int64_t rest = seconds - day * secondsPerDay;
    kernel::civil::Date date = kernel::civil::civilFromDays(day);
    return {date.year,
            date.month,
            date.day,
            static_cast<int>(rest / 3600),
            static_cast<int>(rest / 60 % 60),
            static_cast<int>(rest % 60)};
}

SYSTEMTIME systemTimeFromSeconds(LocalSeconds seconds) {
    CivilTime c = civilFromSeconds(seconds);
    // Zeroed first, so the milliseconds stay 0.
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(c.year);
    time.wMonth = static_cast<WORD>(c.month);
    time.wDay = static_cast<WORD>(c.day);
    time.wDayOfWeek = static_cast<WORD>(kernel::civil::weekday(floorDiv(seconds, secondsPerDay)));
    time.wHour = static_cast<WORD>(c.hour);
    time.wMinute = static_cast<WORD>(c.minute);
    time.wSecond = static_cast<WORD>(c.second);
    return time;
}

LocalSeconds startOfDay(LocalSeconds seconds) {
    return floorDiv(seconds, secondsPerDay) * secondsPerDay;
}

LocalSeconds nowSeconds() {
    // Milliseconds are dropped; a clock reading that does not validate yields 0.
    SYSTEMTIME now = kernel::clock::now();
    return secondsFromCivil({now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond})
        .value_or(0);
}

} // namespace poom
