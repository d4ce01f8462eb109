/*
 * Turns civil dates into a serial day count and back, and derives weekdays, day offsets and week
 * numbers from that count. Month steps use a year-and-month index instead. There is no shared
 * state, and the conversions take their dates as already valid; isValidSystemTime is the test for
 * outside input.
 */
#include "controls/calendar_date.h"

namespace controls {

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from civil (proleptic Gregorian), shifted so that 1601-01-01 is day 0.
long daySerial(const Day& d) {
    // January and February count as the end of the previous year, so a leap day is the last day of
    // its counted year.
    const long y = d.year - (d.month <= 2 ? 1 : 0);
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long mp = (d.month + 9) % 12;
    // Months run from March as 0: 1 March gives 0, and 1 January, with mp 10, gives 306.
    const long doy = (153 * mp + 2) / 5 + d.day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    constexpr long kEpoch1601 = -134774; // 1601-01-01 counted from 1970-01-01
    return era * 146097 + doe - 719468 - kEpoch1601;
}

Day dayFromSerial(long serial) {
    const long z = serial - 134774 + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    // The corrections take out leap days before dividing: doe 1460 gives 1459 / 365 = 3, so 29
    // February stays in year 3.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

int dayOfWeek(const Day& day) {
    // 1601-01-01 was a Monday.
    const long s = daySerial(day);
    // Adding 7 again keeps days before 1601 in range: serial -2 gives -1, then 6, Saturday.
    return static_cast<int>(((s + 1) % 7 + 7) % 7);
}

Day addDays(const Day& day, long days) {
    return dayFromSerial(daySerial(day) + days);
}

Day firstOfMonth(int year, int month, int monthsAway) {
    // December 2023 plus one month is index 24288, which splits into 2024 and month 1.
    const int index = year * 12 + (month - 1) + monthsAway;
    return {index / 12, index % 12 + 1, 1};
}

Day addMonths(const Day& day, int months) {
    Day result = firstOfMonth(day.year, day.month, months);
    const int last = daysInMonth(result.year, result.month);
    result.day = day.day < last ? day.day : last;
    return result;
}

int isoWeek(const Day& day) {
    // The week's Thursday decides the year the week belongs to.
    const int mondayBased = (dayOfWeek(day) + 6) % 7;
    // Sunday 1 January 2023 goes back three days to 29 December 2022, and so falls in week 52.
    const Day thursday = addDays(day, 3 - mondayBased);
    const long firstOfYear = daySerial({thursday.year, 1, 1});
    return static_cast<int>((daySerial(thursday) - firstOfYear) / 7 + 1);
}

bool isValidSystemTime(const SYSTEMTIME& time) {
    return time.wYear >= 1601 && time.wYear <= 30827 && time.wMonth >= 1 && time.wMonth <= 12 &&
           time.wDay >= 1 && time.wDay <= daysInMonth(time.wYear, time.wMonth);
}

Day dayOf(const SYSTEMTIME& time) {
    return {time.wYear, time.wMonth, time.wDay};
}

SYSTEMTIME systemTimeOf(const Day& day) {
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(day.year);
    time.wMonth = static_cast<WORD>(day.month);
    time.wDay = static_cast<WORD>(day.day);
    time.wDayOfWeek = static_cast<WORD>(dayOfWeek(day));
    return time;
}

} // namespace controls
