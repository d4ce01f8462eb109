/*
 * Chooses a timed appointment's colour by comparing its start and end with the current time and
 * with the neighbouring rows. The times involved are first put on the shown day where needed and
 * turned into FILETIME, which compares as one number.
 */
#include "views/agenda/appointment_colours.h"

#include <winbase.h>

#include "pim/appointment_entry.h"

namespace {

FILETIME onDay(SYSTEMTIME time, const SYSTEMTIME& day, bool moveToDay) {
    if (moveToDay) {
        time.wYear = day.wYear;
        time.wMonth = day.wMonth;
        time.wDay = day.wDay;
        time.wDayOfWeek = day.wDayOfWeek;
    }
    FILETIME result{};
    SystemTimeToFileTime(&time, &result);
    return result;
}

} // namespace

EffectiveTimes effectiveTimes(const AppointmentEntry& entry, const SYSTEMTIME& shownDay) {
    // An occurrence at 9:00 of a series begun weeks ago would otherwise count as past at any hour.
    const bool moveToDay = entry.recurring && !entry.exceptionInstance;
    return EffectiveTimes{onDay(entry.start, shownDay, moveToDay), onDay(entry.end, shownDay, moveToDay)};
}

TimeColour timeColour(const AppointmentEntry& entry, const AppointmentEntry* above,
                      const AppointmentEntry* below, const SYSTEMTIME& now, const SYSTEMTIME& shownDay) {
    FILETIME nowTime{};
    SystemTimeToFileTime(&now, &nowTime);
    const EffectiveTimes times = effectiveTimes(entry, shownDay);
    TimeColour colour = TimeColour::Normal;
    // At 10:00, an entry from 9:00 to 9:30 is past and returns at once, so no clash can recolour
    // it. One from 9:00 to 11:00 is in progress, which a clash below still overrides.
    if (CompareFileTime(&times.start, &nowTime) < 0) {
        if (CompareFileTime(&times.end, &nowTime) < 0)
            return TimeColour::Past;
        colour = TimeColour::InProgress;
    }
    if (above != nullptr) {
        const EffectiveTimes other = effectiveTimes(*above, shownDay);
        // The comparison is strict: a row above that ends at 10:00 does not clash with a start at
        // 10:00, but one ending at 10:01 does.
        if (CompareFileTime(&other.end, &times.start) > 0)
            colour = TimeColour::Clash;
    }
    if (below != nullptr) {
        const EffectiveTimes other = effectiveTimes(*below, shownDay);
        if (CompareFileTime(&other.start, &times.end) < 0)
            colour = TimeColour::Clash;
    }
    return colour;
}
