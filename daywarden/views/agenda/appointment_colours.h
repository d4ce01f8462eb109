// The time colours of the agenda's timed appointments: grey once over, green while in progress,
// red when a row overlaps the row above or below it (unless it is over), else the list's colour.
#pragma once

#include <windef.h>

struct AppointmentEntry;

enum class TimeColour {
    Normal,
    Past,
    InProgress,
    Clash,
};

// The entry's start and end as they fall on the shown day: an occurrence of a series carries its
// series' first date, so its date is replaced by the day's (an exception carries its own).
struct EffectiveTimes {
    FILETIME start{};
    FILETIME end{};
};
EffectiveTimes effectiveTimes(const AppointmentEntry& entry, const SYSTEMTIME& shownDay);

// `above` and `below` are the entries of the neighbouring rows, null where there is none.
TimeColour timeColour(const AppointmentEntry& entry, const AppointmentEntry* above,
                      const AppointmentEntry* below, const SYSTEMTIME& now, const SYSTEMTIME& shownDay);
