/*
 * Turns date-bar menu commands into dates by their distance from a base number; month and year
 * choices work on a copy, so the caller's date stays unchanged.
 */
#include "views/date_bar_commands.h"

#include "app/month_step.h"
#include "core/dates.h"

std::array<int, 7> weekdayMenuCommands(bool weekStartsMonday) {
    if (weekStartsMonday) {
        return {1701, 1702, 1703, 1704, 1705, 1706, 1707};
    }
    return {1707, 1701, 1702, 1703, 1704, 1705, 1706};
}

int weekdayJumpDays(int command, const SYSTEMTIME& current) {
    // From a Wednesday (3), 1701 gives -2 and 1707 gives 4; from a Sunday (0), 1707 gives 7.
    return (command - 1700) - current.wDayOfWeek;
}

SYSTEMTIME monthChoiceDate(int command, const SYSTEMTIME& current) {
    SYSTEMTIME date = current;
    int month = command - 3099;
    if (month >= 1 && month <= 12) {
        date.wMonth = static_cast<WORD>(month);
    }
    // The day is clamped before the weekday is computed, because the weekday depends on it.
    clampDayToMonth(date);
    date.wDayOfWeek = static_cast<WORD>(dayOfWeek(date));
    return date;
}

SYSTEMTIME yearChoiceDate(int command, const SYSTEMTIME& current) {
    SYSTEMTIME date = current;
    date.wYear = static_cast<WORD>(date.wYear + (command - ID_YEAR_SHOWN));
    clampDayToMonth(date);
    date.wDayOfWeek = static_cast<WORD>(dayOfWeek(date));
    return date;
}
