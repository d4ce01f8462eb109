/*
 * Turns local seconds into a libical time by way of their civil fields.
 */
#include "poom/ical_time.h"

namespace poom {

icaltimetype floatingIcalTime(LocalSeconds seconds) {
    CivilTime c = civilFromSeconds(seconds);
    // The null time has no zone, and leaving it unset keeps the result floating.
    icaltimetype t = icaltime_null_time();
    t.year = c.year;
    t.month = c.month;
    t.day = c.day;
    t.hour = c.hour;
    t.minute = c.minute;
    t.second = c.second;
    t.is_date = 0;
    return t;
}

} // namespace poom
