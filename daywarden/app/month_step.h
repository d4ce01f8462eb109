// Month arithmetic shared by the month view and the month date bar: a step of whole months that
// keeps the day of the month where the new month has it, and the clamping behind it.
#pragma once

#include "windef.h"

// The last day of the date's month (28-31), found on the file-time scale: the first day of the
// month after, midnight, less one minute.
int lastDayOfMonth(const SYSTEMTIME& date);

// Lowers a day beyond the month's last day to that last day; the day of the week follows.
void clampDayToMonth(SYSTEMTIME& date);

// One month earlier (-1) or later (+1), the year carried, the day of the month kept unless the new
// month is shorter (31 January -> 28 or 29 February). The time of day stays.
void stepMonth(SYSTEMTIME& date, int months);
