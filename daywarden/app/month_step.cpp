/*
 * Month lengths come from date arithmetic instead of a table, so leap years need no case of their
 * own.
 */
#include "app/month_step.h"

#include <algorithm>

#include "core/dates.h"

int lastDayOfMonth(const SYSTEMTIME& date) {
    SYSTEMTIME last = date;
    addMonthsToFirst(last, 1);
    clearTimeOfDay(last);
    addMinutes(last, -1);
    return last.wDay;
}

void clampDayToMonth(SYSTEMTIME& date) {
    int last = lastDayOfMonth(date);
    if (date.wDay > last) {
        setDayOfMonth(date, last);
    }
}

void stepMonth(SYSTEMTIME& date, int months) {
    // Saved first, because the move leaves the date on day 1.
    int day = date.wDay;
    addMonthsToFirst(date, static_cast<SHORT>(months));
    setDayOfMonth(date, std::min(day, lastDayOfMonth(date)));
}
