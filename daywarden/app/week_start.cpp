/*
 * Steps back by the weekday computed from the date: with Monday starts, Sunday (0) goes back 6
 * days and Wednesday (3) goes back 2.
 */
#include "app/week_start.h"

#include "core/dates.h"

void moveToWeekStart(SYSTEMTIME& date, bool weekStartsMonday) {
    int day = dayOfWeek(date);
    int back = weekStartsMonday ? (day == 0 ? 6 : day - 1) : day;
    addDays(date, -back);
}
