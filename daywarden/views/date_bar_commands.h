// The date bars' command identifiers and the date arithmetic behind their menus, apart from the
// windows so that it can be checked directly.
#pragma once

#include <array>

#include "windef.h"

enum DateBarCommand : int {
    ID_DATEBAR_NEXT = 101,
    ID_DATEBAR_PREVIOUS = 102,
    ID_DATEBAR_TODAY = 103,
    // The weekday menu: 1700 + the locale's day-name number (Monday 1 ... Sunday 7).
    ID_WEEKDAY_FIRST = 1701,
    ID_WEEKDAY_LAST = 1707,
    // The month-and-year menu: 3099 + month; 3200 is the shown year.
    ID_MONTH_FIRST = 3100,
    ID_MONTH_LAST = 3112,
    ID_YEAR_FIRST = 3197,
    ID_YEAR_SHOWN = 3200,
    ID_YEAR_LAST = 3204,
};

// The weekday menu's commands from top to bottom: Monday first, or Sunday first.
std::array<int, 7> weekdayMenuCommands(bool weekStartsMonday);

// Days to move from `current` for a weekday command: always forward to a day from the Monday after
// the last Sunday (the current day when it is a Sunday) through the Sunday after it.
int weekdayJumpDays(int command, const SYSTEMTIME& current);

// The date a month command (3100-3112) or a year command (3197-3204) goes to from `current`: the
// month or year changed, the day lowered to the new month's last day where needed, the day of the
// week recomputed. A month outside 1-12 leaves the month as it is.
SYSTEMTIME monthChoiceDate(int command, const SYSTEMTIME& current);
SYSTEMTIME yearChoiceDate(int command, const SYSTEMTIME& current);
