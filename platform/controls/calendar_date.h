// Plain civil-date arithmetic for the month calendar: the control works on whole days only, and
// keeps its own arithmetic so that the grid can be computed and tested without a window.
#pragma once

#include "windef.h"

namespace controls {

struct Day {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31

    friend bool operator==(const Day&, const Day&) = default;
    friend auto operator<=>(const Day&, const Day&) = default;
};

bool isLeapYear(int year);
int daysInMonth(int year, int month);
// Days since 1601-01-01 (day 0), the epoch of FILETIME.
long daySerial(const Day& day);
Day dayFromSerial(long serial);
// 0 Sunday .. 6 Saturday, as in SYSTEMTIME.
int dayOfWeek(const Day& day);
Day addDays(const Day& day, long days);
// The same day of the month in a month n months away, lowered to that month's last day.
Day addMonths(const Day& day, int months);
// The first of the month n months away.
Day firstOfMonth(int year, int month, int monthsAway = 0);
// The ISO 8601 week number (weeks start on Monday; week 1 holds the year's first Thursday).
int isoWeek(const Day& day);

bool isValidSystemTime(const SYSTEMTIME& time);
Day dayOf(const SYSTEMTIME& time);
// Midnight of the day, with its day-of-week field filled in.
SYSTEMTIME systemTimeOf(const Day& day);

} // namespace controls
