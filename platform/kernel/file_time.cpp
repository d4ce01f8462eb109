/*
 * Converts between calendar fields and a tick count by splitting each into whole days and the time
 * within the day. The civil helpers handle the days, shifted by epochDay, and plain arithmetic
 * handles the rest.
 */
#include "kernel/file_time.h"

#include "kernel/civil_time.h"

namespace kernel::file_time {
namespace {

const std::int64_t epochDay = civil::daysFromCivil(1601, 1, 1);

} // namespace

std::optional<std::uint64_t> ticksFromSystemTime(const SYSTEMTIME& t) {
    // The month is checked before daysInMonth is asked about it. The year limits keep the day
    // difference from going negative and the ticks below the top bit that systemTimeFromTicks
    // refuses.
    if (t.wYear < 1601 || t.wYear > 30827 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
        t.wDay > civil::daysInMonth(t.wYear, t.wMonth) || t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59 ||
        t.wMilliseconds > 999)
        return std::nullopt;
    auto days = static_cast<std::uint64_t>(civil::daysFromCivil(t.wYear, t.wMonth, t.wDay) - epochDay);
    std::uint64_t seconds = t.wHour * 3600u + t.wMinute * 60u + t.wSecond;
    // 1601-01-02 01:00:00.005 gives 864,000,000,000 + 36,000,000,000 + 50,000 = 900,000,050,000.
    return days * ticksPerDay + seconds * ticksPerSecond + t.wMilliseconds * ticksPerMillisecond;
}

std::optional<SYSTEMTIME> systemTimeFromTicks(std::uint64_t ticks) {
    if (ticks >> 63)
        return std::nullopt;
    auto days = static_cast<std::int64_t>(ticks / ticksPerDay) + epochDay;
    std::uint64_t rest = ticks % ticksPerDay;
    civil::Date date = civil::civilFromDays(days);
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(date.year);
    t.wMonth = static_cast<WORD>(date.month);
    t.wDay = static_cast<WORD>(date.day);
    t.wDayOfWeek = static_cast<WORD>(civil::weekday(days));
    t.wHour = static_cast<WORD>(rest / (3600 * ticksPerSecond));
    // Each division counts whole units since midnight and the remainder drops the larger ones: 90
    // minutes give hour 1, minute 30. Ticks below a millisecond are lost.
    t.wMinute = static_cast<WORD>(rest / (60 * ticksPerSecond) % 60);
    t.wSecond = static_cast<WORD>(rest / ticksPerSecond % 60);
    t.wMilliseconds = static_cast<WORD>(rest / ticksPerMillisecond % 1000);
    return t;
}

} // namespace kernel::file_time
