// Wall-clock times of named time zones and the instants they stand for. A series is repeated in
// its own zone (where its wall-clock time stays put across daylight-saving changes) and each
// occurrence is then shown in the device's zone; both are zones of the system's zone database
// (the TZif files libical's built-in zones come from), "UTC", or the host's local time.
#pragma once

#include <optional>
#include <string>

#include "poom/local_time.h"

struct _icaltimezone;

namespace poom {

class TzifZone;

class ZoneClock {
public:
    // The host's local time (localtime(), so $TZ counts).
    ZoneClock() = default;
    // "UTC" or a zone of the database ("Europe/Berlin", or as libical names its built-in zones,
    // "/freeassociation.sourceforge.net/Europe/Berlin"); null when the database has no such zone.
    static std::optional<ZoneClock> named(const std::string& name);
    // The zone the store keeps for a name: the database's own name, "UTC", or the host's zone
    // for an empty name.
    static ZoneClock forStored(const std::string& name);

    bool isHost() const { return zone_ == nullptr; }
    const std::string& name() const { return name_; } // empty for the host's zone
    // libical's built-in zone of the same name, for what libical itself must be handed (a
    // file's zone definitions); null for the host's zone. Owned by libical.
    _icaltimezone* zone() const;

    // The instant (seconds since 1970 UTC) of a wall-clock time of this zone. In the host's zone
    // a time that the zone skips (the hour clocks spring forward) counts as the offset before it
    // (mktime's reading: 2:30 on the day New York springs forward is 7:30 UTC). A named zone
    // reads it as libical does, in the offset after the change, so that it falls before the
    // change (6:30 UTC, 1:30 standard time); a time it repeats (the clocks fall back) is read in
    // standard time, or in the later offset where both readings are of one kind.
    std::optional<long long> toUtc(LocalSeconds wall) const;
    std::optional<LocalSeconds> fromUtc(long long utc) const;

    bool sameZone(const ZoneClock& other) const { return zone_ == other.zone_; }

private:
    std::string name_;
    const TzifZone* zone_ = nullptr; // kept by the zone database for the whole run
};

// The same instant's wall-clock time in another zone.
std::optional<LocalSeconds> convertWallClock(LocalSeconds wall, const ZoneClock& from, const ZoneClock& to);

// The name of the host's zone as the database knows it ($TZ, else what /etc/localtime links
// to); empty when it cannot be told.
std::string hostZoneName();

} // namespace poom
