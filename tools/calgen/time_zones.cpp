/*
 * Holds the table of zones and does the arithmetic between their wall times and UTC. A Placement
 * selects the form of a time and, when zoned, points to a table entry; timeName and timeValue turn
 * it into the two halves of a property, which writeTime joins. The VTIMEZONE rules and utcOffset
 * read the same ZoneChange entries, so an edit to a zone moves both together.
 */
#include "time_zones.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace calgen {

namespace {

using std::chrono::days;

// Offsets and rules as the zones have them since 2007 (New York) and 1996 (the European Union); the
// observances start in 1970 as Google's and Thunderbird's exports write them.
const std::array zones = std::to_array<TimeZone>({
    {"Europe/Berlin", 60, 120, "CET", "CEST", {3, -1, 120}, {10, -1, 180}, "1970", true},
    {"America/New_York", -300, -240, "EST", "EDT", {3, 2, 120}, {11, 1, 120}, "2007", true},
    {"Asia/Kolkata", 330, 330, "IST", "IST", {}, {}, "1970", true},
    {"Australia/Sydney", 600, 660, "AEST", "AEDT", {10, 1, 120}, {4, 1, 180}, "1970", true},
    {"Asia/Tokyo", 540, 540, "JST", "JST", {}, {}, "1970", true},
    {"Europe/London", 0, 60, "GMT", "BST", {3, -1, 60}, {10, -1, 120}, "1970", false},
    {"America/Los_Angeles", -480, -420, "PST", "PDT", {3, 2, 120}, {11, 1, 120}, "2007", false},
});

// A negative nth takes the last Sunday, otherwise it counts from 1; 0 names no Sunday. In March
// 2024, 2 gives the 10th and -1 the 31st.
Day nthSunday(int year, unsigned month, int nth) {
    using namespace std::chrono;
    if (nth < 0)
        return sys_days{std::chrono::year{year} / std::chrono::month{month} / Sunday[last]};
    return sys_days{std::chrono::year{year} / std::chrono::month{month} / Sunday[static_cast<unsigned>(nth)]};
}

// Has to be asked before a zone's changes are used: zones with equal offsets leave them empty, and
// their month 0 is no month for nthSunday.
bool hasDaylight(const TimeZone& zone) {
    return zone.daylightOffset != zone.standardOffset;
}

// Minutes since 1970 of a wall time, for comparing two of them.
long long wallMinutes(LocalTime at) {
    const LocalTime t = at.normalized();
    return static_cast<long long>(t.day.time_since_epoch().count()) * 24 * 60 + t.minute;
}

// The sign is taken off first, so that the remainder cannot bring a second one: 330 gives "+0530"
// and -300 gives "-0500".
std::string offsetText(int minutes) {
    char text[16];
    const int magnitude = minutes < 0 ? -minutes : minutes;
    std::snprintf(text, sizeof text, "%c%02d%02d", minutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    return text;
}

// Indexed by ZoneChange::sunday + 1, so -1 finds "-1SU" and 2 finds "2SU"; the empty entry stands
// for the unused 0.
const char* const sundayNames[] = {"-1SU", "", "1SU", "2SU", "3SU", "4SU"};

// DTSTART is computed from the same month and Sunday as the RRULE, so it is itself the rule's
// first occurrence. Berlin's DAYLIGHT goes from +0100 to +0200 and starts at 19700329T020000, on
// the clock in force before the change.
void writeObservance(ContentWriter& w, const TimeZone& zone, bool daylight) {
    const ZoneChange& change = daylight ? zone.daylightStarts : zone.daylightEnds;
    const int from = daylight ? zone.standardOffset : zone.daylightOffset;
    const int to = daylight ? zone.daylightOffset : zone.standardOffset;
    const int year = std::atoi(zone.observanceSince);
    w.raw("BEGIN", daylight ? "DAYLIGHT" : "STANDARD");
    w.raw("TZOFFSETFROM", offsetText(from));
    w.raw("TZOFFSETTO", offsetText(to));
    w.raw("TZNAME", daylight ? zone.daylightName : zone.standardName);
    w.raw("DTSTART", dateTimeText(LocalTime{nthSunday(year, change.month, change.sunday), change.minute}));
    w.raw("RRULE",
          "FREQ=YEARLY;BYMONTH=" + std::to_string(change.month) + ";BYDAY=" + sundayNames[change.sunday + 1]);
    w.raw("END", daylight ? "DAYLIGHT" : "STANDARD");
}

} // namespace

std::span<const TimeZone> timeZones() {
    return zones;
}

int utcOffset(const TimeZone& zone, LocalTime at) {
    if (!hasDaylight(zone))
        return zone.standardOffset;
    // The year is taken after normalizing, since minutes beyond the day can carry the time into
    // the next year.
    const int year = static_cast<int>(std::chrono::year_month_day{at.normalized().day}.year());
    const ZoneChange& on = zone.daylightStarts;
    const ZoneChange& off = zone.daylightEnds;
    const long long t = wallMinutes(at);
    // The autumn change is written on the summer clock; on the winter clock it is an hour earlier.
    const long long starts = wallMinutes(LocalTime{nthSunday(year, on.month, on.sunday), on.minute});
    const long long ends = wallMinutes(LocalTime{nthSunday(year, off.month, off.sunday), off.minute}) -
                           (zone.daylightOffset - zone.standardOffset);
    // North of the equator summer lies between the two changes of a year. In Sydney it starts in
    // October and ends in April, so it spans New Year: January passes by t < ends, July fails both
    // tests.
    const bool summer = on.month < off.month ? (t >= starts && t < ends) : (t >= starts || t < ends);
    return summer ? zone.daylightOffset : zone.standardOffset;
}

// The form is tested first because `zone` may be null for the other forms. In Berlin on 31 March
// 2024 the times from 02:00 to 02:59 move to 03:00 to 03:59, while 03:00 itself stays.
LocalTime existingTime(const Placement& where, LocalTime at) {
    if (where.form != TimeForm::Zoned || !hasDaylight(*where.zone))
        return at;
    const TimeZone& zone = *where.zone;
    const int year = static_cast<int>(std::chrono::year_month_day{at.normalized().day}.year());
    const ZoneChange& on = zone.daylightStarts;
    const long long starts = wallMinutes(LocalTime{nthSunday(year, on.month, on.sunday), on.minute});
    const int skipped = zone.daylightOffset - zone.standardOffset;
    const long long t = wallMinutes(at);
    return t >= starts && t < starts + skipped ? at.plusMinutes(skipped) : at;
}

// Does not look at writesBlock; leaving the block out is up to the caller.
void writeTimeZone(ContentWriter& w, const TimeZone& zone) {
    w.raw("BEGIN", "VTIMEZONE");
    w.raw("TZID", zone.name);
    w.raw("X-LIC-LOCATION", zone.name);
    if (hasDaylight(zone)) {
        writeObservance(w, zone, true);
        writeObservance(w, zone, false);
    } else {
        // A VTIMEZONE needs at least one observance, so a zone without daylight saving gets a
        // single STANDARD with equal offsets and no RRULE.
        w.raw("BEGIN", "STANDARD");
        w.raw("TZOFFSETFROM", offsetText(zone.standardOffset));
        w.raw("TZOFFSETTO", offsetText(zone.standardOffset));
        w.raw("TZNAME", zone.standardName);
        w.raw("DTSTART", std::string(zone.observanceSince) + "0101T000000");
        w.raw("END", "STANDARD");
    }
    w.raw("END", "VTIMEZONE");
}

// Overwrites the last two characters of dateTimeText, so `seconds` has to fit two digits. The UTC
// form takes the floating text and adds Z without converting, so `at` must already be in UTC.
std::string timeValue(const Placement& where, LocalTime at, int seconds) {
    char tail[16];
    std::snprintf(tail, sizeof tail, "%02d", seconds);
    if (where.form != TimeForm::Utc) {
        std::string text = dateTimeText(at);
        return text.replace(text.size() - 2, 2, tail);
    }
    return timeValue(Placement{}, at, seconds) + "Z";
}

// Subtracts the offset: 23:59 in Berlin on 30 June 2025 becomes 21:59 UTC. The result can fall on
// the day before, as 08:00 in Sydney in July does at 22:00, so plusMinutes has to carry negative
// minutes too.
std::string utcValue(const TimeZone& zone, LocalTime at, int seconds) {
    return timeValue(Placement{TimeForm::Utc, nullptr}, at.plusMinutes(-utcOffset(zone, at)), seconds);
}

std::string timeName(const char* name, const Placement& where) {
    if (where.form == TimeForm::Zoned)
        return std::string(name) + ";TZID=" + where.zone->name;
    return name;
}

void writeTime(ContentWriter& w, const char* name, const Placement& where, LocalTime at) {
    w.raw(timeName(name, where), timeValue(where, at));
}

} // namespace calgen
