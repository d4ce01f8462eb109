// One zone of the system's zone database, read from its TZif file (RFC 8536): the changes of its
// offset from UTC it lists, and the rule its footer gives for the years after them.
//
// libical's built-in zones are made from the same files, and the conversions answer as they do
// wherever libical reads its file right (what a time that is skipped or repeated means, the
// offsets before the first change); where libical's own rules, rebuilt from the listed changes,
// go wrong (some of Dublin's years between 1930 and 1978, São Paulo's 2014, Newfoundland's from
// 1937 to 1950, its and Lord Howe's summers after 2037) the file is what counts.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "poom/posix_zone_rule.h"

namespace poom {

class TzifZone {
public:
    // A zone that never changes its offset of zero: UTC.
    TzifZone() = default;
    // Null when the bytes are not a well-formed zone file.
    static std::optional<TzifZone> parse(std::string_view bytes);

    // The wall-clock time (seconds since 1970 in the zone's own time) of an instant.
    long long fromUtc(long long utc) const;
    // The instant of a wall-clock time. A time the zone skips reads in the offset after the
    // change; a time that occurs twice reads in standard time, or, where both readings are
    // standard or both daylight time, in the offset after the change.
    long long toUtc(long long wall) const;

private:
    struct Change {
        long long utc;
        int offset, previous;
        bool daylight;
    };
    // The last two listed changes and the footer's of three years.
    struct Nearby {
        std::array<Change, 8> at;
        std::size_t count = 0;
    };
    // The changes that can decide a time within a day of `seconds` (an instant or a wall-clock
    // time): the listed ones, or for a time past them the last listed ones and the footer's
    // changes of the years around it, gathered in `nearby`.
    std::span<const Change> changesNear(long long seconds, Nearby& nearby) const;

    int initial_ = 0; // the offset before the first change
    std::vector<Change> changes_;
    std::optional<PosixZoneRule> rule_;
};

} // namespace poom
