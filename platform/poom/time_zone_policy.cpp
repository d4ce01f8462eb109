/*
 * Converts UTC instants and libical times into local seconds in one target zone. toLocal() turns a
 * zoned time into a UTC instant and hands it to fromUtc(), which tries the database clock, then
 * libical's zone, then the host's local time. A policy from named() has a libical zone and perhaps
 * a clock; a default one has neither and so ends at the host's time.
 */
#include "poom/time_zone_policy.h"

#include <ctime>
#include <libical/ical.h>

#include "poom/zone_clock.h"

namespace poom {

std::optional<TimeZonePolicy> TimeZonePolicy::named(const std::string& zone) {
    icaltimezone* found = zone == "UTC" || zone == "Etc/UTC"
                              ? icaltimezone_get_utc_timezone()
                              : icaltimezone_get_builtin_timezone(zone.c_str());
    // libical's error state is global, so a failed lookup must not leave an error for later calls
    // to find.
    icalerror_clear_errno();
    if (!found)
        return std::nullopt;
    TimeZonePolicy policy;
    policy.name_ = zone;
    policy.zone_ = found;
    // May be empty although libical knows the zone; fromUtc() then converts with zone_.
    policy.clock_ = ZoneClock::named(zone);
    return policy;
}

std::string TimeZonePolicy::deviceZoneName() const {
    if (name_.empty())
        return hostZoneName();
    std::optional<ZoneClock> clock = ZoneClock::named(name_);
    return clock ? clock->name() : std::string();
}

std::optional<LocalSeconds> TimeZonePolicy::fromUtc(long long utcSeconds) const {
    if (clock_) {
        if (std::optional<LocalSeconds> wall = clock_->fromUtc(utcSeconds))
            return wall;
    }
    if (zone_) {
        icaltimetype local = icaltime_from_timet_with_zone(static_cast<time_t>(utcSeconds), 0, zone_);
        return secondsFromCivil({local.year, local.month, local.day, local.hour, local.minute, local.second});
    }
    time_t when = static_cast<time_t>(utcSeconds);
    std::tm parts{};
    if (!localtime_r(&when, &parts))
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2.
    return secondsFromCivil(
        {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec});
}

std::optional<LocalSeconds> TimeZonePolicy::toLocal(const icaltimetype& time, icaltimezone* zone) const {
    // A date becomes its own midnight and is never shifted, even when a zone is given.
    if (time.is_date)
        return secondsFromCivil({time.year, time.month, time.day, 0, 0, 0});
    // A time marked as UTC overrides the zone passed in.
    if (icaltime_is_utc(time))
        zone = icaltimezone_get_utc_timezone();
    if (!zone)
        return secondsFromCivil({time.year, time.month, time.day, time.hour, time.minute, time.second});
    // Outside the years libical converts reliably the instant is meaningless; refuse it.
    if (time.year < 1800 || time.year > 9000)
        return std::nullopt;
    // A zone of the database converts as the store's series do, so that a series' first start
    // and its occurrences agree where libical's reading of the zone goes wrong.
    if (const char* location = icaltimezone_get_location(zone)) {
        std::optional<ZoneClock> clock = ZoneClock::named(location);
        std::optional<LocalSeconds> wall =
            secondsFromCivil({time.year, time.month, time.day, time.hour, time.minute, time.second});
        // The clock serves only if it stands for the very zone object given. Another zone with the
        // same location name may carry different rules, and is converted by libical below.
        if (clock && wall && clock->zone() == zone) {
            if (std::optional<long long> utc = clock->toUtc(*wall))
                return fromUtc(*utc);
        }
    }
    time_t utc = icaltime_as_timet_with_zone(time, zone);
    icalerror_clear_errno();
    return fromUtc(static_cast<long long>(utc));
}

} // namespace poom
