/*
 * Does calendar arithmetic on SYSTEMTIME by two routes. Steps of days and minutes go through
 * FILETIME, where a date is one 64-bit count and the system carries months and years; the setters
 * and month steps change the fields directly and then work out the weekday again. Week numbers
 * come from a Julian day count, and formatting is left to the system.
 */
#include "dates.h"

namespace {

ULONGLONG ticksOf(const FILETIME& time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME fileTimeOf(ULONGLONG ticks) {
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return time;
}

// Moves the date by a signed count of 100-ns units. A date the FILETIME scale cannot hold stays.
void addTicks(SYSTEMTIME& date, LONGLONG ticks) {
    // A step of zero leaves every field alone, even a weekday that does not match the date.
    if (ticks == 0)
        return;
    FILETIME time;
    if (!SystemTimeToFileTime(&date, &time))
        return;
    SYSTEMTIME moved;
    // A negative step becomes a large unsigned number, and the sum wraps round to the earlier
    // time.
    FILETIME result = fileTimeOf(ticksOf(time) + static_cast<ULONGLONG>(ticks));
    if (FileTimeToSystemTime(&result, &moved))
        date = moved;
}

void setDayOfWeek(SYSTEMTIME& date) {
    date.wDayOfWeek = static_cast<WORD>(dayOfWeek(date));
}

} // namespace

SYSTEMTIME& localNow(SYSTEMTIME& date) {
    GetLocalTime(&date);
    return date;
}

int copyDate(const SYSTEMTIME& source, SYSTEMTIME* destination) {
    if (destination == nullptr)
        return 0;
    *destination = source;
    return 1;
}

void assignDate(SYSTEMTIME& date, const SYSTEMTIME& source) {
    // Unlike copyDate, this does not rely on the source's weekday.
    date = source;
    setDayOfWeek(date);
}

int dayOfWeek(int year, int month, int day) {
    // Zeller's congruence with January and February as months 13 and 14 of the year before.
    if (month < 3) {
        // Counting January and February at the end of the year before puts the leap day last, so
        // it shifts no later month.
        month += 12;
        year -= 1;
    }
    // 1 January 2000 counts as month 13 of 1999: 1 + 26 + 8 + 1999 + 499 - 19 + 4 + 2 = 2520,
    // remainder 0, a Saturday.
    long h = day + 2L * month + (3L * (month + 1)) / 5 + year + year / 4 - year / 100 + year / 400 + 2;
    static const int weekdays[] = {6, 0, 1, 2, 3, 4, 5}; // r = 0 is a Saturday
    return weekdays[h % 7];
}

int dayOfWeek(const SYSTEMTIME& date) {
    return dayOfWeek(date.wYear, date.wMonth, date.wDay);
}

void setCalendarDate(SYSTEMTIME& date, int month, int day, int year) {
    date.wMonth = static_cast<WORD>(month);
    date.wDay = static_cast<WORD>(day);
    date.wYear = static_cast<WORD>(year);
    setDayOfWeek(date);
}

void setDayOfMonth(SYSTEMTIME& date, int day) {
    if (day < 1 || day > 31)
        return;
    date.wDay = static_cast<WORD>(day);
    setDayOfWeek(date);
}

void setTimeOfDay(SYSTEMTIME& date, int hour, int minute, int second) {
    date.wHour = static_cast<WORD>(hour);
    date.wMinute = static_cast<WORD>(minute);
    date.wSecond = static_cast<WORD>(second);
    date.wMilliseconds = 0;
}

void clearTimeOfDay(SYSTEMTIME& date) {
    setTimeOfDay(date, 0, 0, 0);
}

void addDays(SYSTEMTIME& date, LONGLONG days) {
    addTicks(date, days * OneDay);
}

void addMinutes(SYSTEMTIME& date, LONGLONG minutes) {
    addTicks(date, minutes * OneMinute);
}

void addMonthsToFirst(SYSTEMTIME& date, SHORT months) {
    int month = date.wMonth + months;
    int year = date.wYear;
    // One carry of a year is enough for steps of up to 11 months: November + 3 gives 14, so
    // February of the next year; January - 1 gives 0, so December of the year before.
    if (months > 0 && month > 12) {
        month %= 12;
        year += 1;
    } else if (months <= 0 && month < 1) {
        month += 12;
        year -= 1;
    }
    date.wMonth = static_cast<WORD>(month);
    date.wYear = static_cast<WORD>(year);
    // The first exists in every month, so no clamping is needed.
    date.wDay = 1;
    setDayOfWeek(date);
}

bool isSameDay(const SYSTEMTIME& date, DATE other) {
    SYSTEMTIME day{};
    if (!VariantTimeToSystemTime(other, &day))
        return false;
    return day.wYear == date.wYear && day.wMonth == date.wMonth && day.wDay == date.wDay;
}

int isoWeekNumber(const SYSTEMTIME& date) {
    // March becomes month 0 of the counted year, January and February months 10 and 11 of the year
    // before.
    long a = (14 - date.wMonth) / 12;
    long y = date.wYear + 4800 - a;
    long m = date.wMonth + 12 * a - 3;
    long julianDay = date.wDay + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
    long d4 = (((julianDay + 31741 - (julianDay % 7)) % 146097) % 36524) % 1461;
    // l is 1 only on the last day of a 1461-day cycle. For 1 January 2021 the Julian day is
    // 2459216, d4 is 1460, l is 1 and d1 is 364 + 1 = 365, giving week 53.
    long l = d4 / 1460;
    long d1 = ((d4 - l) % 365) + l;
    return static_cast<int>(d1 / 7 + 1);
}

DATE toOleDate(const SYSTEMTIME& date) {
    SYSTEMTIME copy = date;
    DATE value = 0;
    SystemTimeToVariantTime(&copy, &value);
    return value;
}

void fromOleDate(SYSTEMTIME& date, DATE value) {
    VariantTimeToSystemTime(value, &date);
}

int formatDate(const SYSTEMTIME& date, LPCWSTR pattern, LPWSTR buffer, int capacity) {
    // The flags must be 0 when a picture is passed; formatShortDate does the reverse, a flag and
    // no picture.
    return GetDateFormatW(LOCALE_SYSTEM_DEFAULT, 0, &date, pattern, buffer, capacity);
}

int formatShortDate(const SYSTEMTIME& date, LPWSTR buffer, int capacity) {
    return GetDateFormatW(LOCALE_SYSTEM_DEFAULT, DATE_SHORTDATE, &date, nullptr, buffer, capacity);
}

int formatTime(const SYSTEMTIME& date, LPCWSTR pattern, LPWSTR buffer, int capacity, DWORD flags) {
    return GetTimeFormatW(LOCALE_SYSTEM_DEFAULT, flags, &date, pattern, buffer, capacity);
}
