// Automation dates: days since 1899-12-30 00:00 with the time of day as the fraction. Before that
// day the number is negative but its fraction still counts forward into the day, so -1.25 is
// 1899-12-29 06:00. The platform resolves these to whole seconds and accepts years 100 to 9999.
#include <cmath>
#include <cstdint>

#include "kernel/civil_time.h"
#include "oleauto.h"

namespace {

namespace civil = kernel::civil;

constexpr std::int64_t epochDay = civil::daysFromCivil(1899, 12, 30);
constexpr std::int64_t firstDay = civil::daysFromCivil(100, 1, 1) - epochDay;
constexpr std::int64_t lastDay = civil::daysFromCivil(9999, 12, 31) - epochDay;
constexpr double secondsPerDay = 86400.0;

} // namespace

// Milliseconds are ignored, as the platform documents.
INT SystemTimeToVariantTime(LPSYSTEMTIME systemTime, DATE* variantTime) {
    if (systemTime == nullptr || variantTime == nullptr)
        return FALSE;
    const SYSTEMTIME& t = *systemTime;
    if (t.wYear < 100 || t.wYear > 9999 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
        t.wDay > civil::daysInMonth(t.wYear, t.wMonth) || t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59)
        return FALSE;
    auto day = static_cast<double>(civil::daysFromCivil(t.wYear, t.wMonth, t.wDay) - epochDay);
    double fraction = (t.wHour * 3600 + t.wMinute * 60 + t.wSecond) / secondsPerDay;
    *variantTime = day < 0 ? day - fraction : day + fraction;
    return TRUE;
}

// Rounded to the nearest second, so a time a hair before midnight is the next day's 00:00.
// wMilliseconds is always 0 and wDayOfWeek is set.
INT VariantTimeToSystemTime(DATE variantTime, LPSYSTEMTIME systemTime) {
    if (systemTime == nullptr || !std::isfinite(variantTime))
        return FALSE;
    if (variantTime < static_cast<double>(firstDay) - 1.0 || variantTime > static_cast<double>(lastDay) + 1.0)
        return FALSE;
    double whole = std::trunc(variantTime);
    auto seconds = static_cast<std::int64_t>(std::llround(std::fabs(variantTime - whole) * secondsPerDay));
    auto day = static_cast<std::int64_t>(whole);
    if (seconds >= 86400) {
        seconds -= 86400;
        ++day;
    }
    if (day < firstDay || day > lastDay)
        return FALSE;
    civil::Date date = civil::civilFromDays(day + epochDay);
    SYSTEMTIME& t = *systemTime;
    t.wYear = static_cast<WORD>(date.year);
    t.wMonth = static_cast<WORD>(date.month);
    t.wDay = static_cast<WORD>(date.day);
    t.wDayOfWeek = static_cast<WORD>(civil::weekday(day + epochDay));
    t.wHour = static_cast<WORD>(seconds / 3600);
    t.wMinute = static_cast<WORD>(seconds / 60 % 60);
    t.wSecond = static_cast<WORD>(seconds % 60);
    t.wMilliseconds = 0;
    return TRUE;
}
