// How times that name a time zone become the device's local time. The device has no time zone:
// an imported time in UTC or with a TZID is converted, at the instant it names, into one target
// zone: the zone given by name (cedev import --tz), else the host's own local time zone. Floating
// times and dates are taken as they are written.
#pragma once

#include <optional>
#include <string>

#include "poom/local_time.h"
#include "poom/zone_clock.h"

struct _icaltimezone;
struct icaltimetype;

namespace poom {

class TimeZonePolicy {
public:
    // The host's local time zone (what localtime() uses, $TZ included).
    TimeZonePolicy() = default;
    // A zone of the time zone database ("Europe/Berlin", "UTC"); null when there is none such.
    static std::optional<TimeZonePolicy> named(const std::string& zone);

    // The name the store keeps for the zone the device shows times in: the zone's own name in
    // the zone database, or the host's; empty when the host's cannot be told.
    std::string deviceZoneName() const;

    // The device's local time of a libical time: converted when it has a zone (given, or UTC),
    // as written when floating or a date. Null when out of the store's range.
    std::optional<LocalSeconds> toLocal(const icaltimetype& time, _icaltimezone* zone) const;
    // The device's local time of a UTC instant given as seconds since 1970.
    std::optional<LocalSeconds> fromUtc(long long utcSeconds) const;

private:
    std::string name_;
    _icaltimezone* zone_ = nullptr; // libical's built-in zone, owned by libical
    // The same zone read from the database, as the store's series convert their times.
    std::optional<ZoneClock> clock_;
};

} // namespace poom
