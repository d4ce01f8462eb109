// The time zones the generated calendar writes its times in, as people's exports carry them: a few
// zones of the time zone database with the VTIMEZONE blocks exporters write (yearly daylight-saving
// rules), two that are named by TZID without a block (some exporters leave it to the reader's
// database), UTC and floating times.
#pragma once

#include <span>
#include <string>

#include "content_writer.h"
#include "local_time.h"

namespace calgen {

// A change between standard and daylight time: the nth Sunday of a month (-1 the last) at a wall
// time of the clock in force before the change.
struct ZoneChange {
    unsigned month = 0;
    int sunday = 0;
    int minute = 0;
};

struct TimeZone {
    const char* name;            // the TZID, a name of the time zone database
    int standardOffset;          // minutes east of UTC
    int daylightOffset;          // the same in summer; equal to standardOffset without daylight saving
    const char* standardName;    // TZNAME
    const char* daylightName;    //
    ZoneChange daylightStarts;   // unused without daylight saving
    ZoneChange daylightEnds;     //
    const char* observanceSince; // DTSTART of the observances, as exporters write them
    bool writesBlock;            // false: the file names the zone without a VTIMEZONE
};

// How a timed item's times are written.
enum class TimeForm { Floating, Utc, Zoned };

struct Placement {
    TimeForm form = TimeForm::Floating;
    const TimeZone* zone = nullptr; // for Zoned
};

std::span<const TimeZone> timeZones();

// Minutes east of UTC of a wall time in the zone. A time in the spring gap counts as summer time
// and one in the autumn overlap as winter time; the generated times avoid the gap.
int utcOffset(const TimeZone& zone, LocalTime at);

// A wall time that the spring change skips moved on by the change (02:30 becomes 03:30), so that
// every generated time exists; other times as they are.
LocalTime existingTime(const Placement& where, LocalTime at);

// The zone's VTIMEZONE block.
void writeTimeZone(ContentWriter& w, const TimeZone& zone);

// A property of a time in the placement: "NAME:20250616T090000", "NAME:20250616T090000Z" (the time
// is then one of UTC's own) or "NAME;TZID=Europe/Berlin:20250616T090000".
void writeTime(ContentWriter& w, const char* name, const Placement& where, LocalTime at);
// The value part alone, for lists (EXDATE); `seconds` is appended to the minute.
std::string timeValue(const Placement& where, LocalTime at, int seconds = 0);
// A wall time of the zone as a UTC value ("20250630T215959Z"), as rule ends of zoned series are.
std::string utcValue(const TimeZone& zone, LocalTime at, int seconds = 0);
// The property name with its TZID parameter when zoned.
std::string timeName(const char* name, const Placement& where);

} // namespace calgen
