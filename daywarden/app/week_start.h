// The first day of a week as the week view counts it: Sunday, or Monday with WeekStartsMonday.
#pragma once

#include "windef.h"

// Moves the date back to the first day of its week; the time of day stays.
void moveToWeekStart(SYSTEMTIME& date, bool weekStartsMonday);
