#include "poom/zone_match.h"

#include <algorithm>
#include <vector>

#include "poom/zone_clock.h"
#include "poom/zone_files.h"

namespace poom {

namespace {

constexpr long long secondsPerDay = 86400;

// A change of the file zone's offset: from `utc` on it is `after`, the second before `before`.
struct Change {
    long long utc;
    int before, after;
};

// The file zone's offset once a day over the stretch, and the second of each change between two
// such days. Real zones change at most a few times a year, never twice within a day.
struct Stretch {
    std::vector<long long> days;
    std::vector<int> offsets;
    std::vector<Change> changes;
};

Stretch sample(const OffsetAt& zone, long long from, long long to) {
    Stretch s;
    // The stretch's end first: libical works a zone's changes out up to the latest year asked
    // for, and from its first observance again each time a later year is asked.
    zone(to);
    for (long long t = from; t <= to; t += secondsPerDay) {
        s.days.push_back(t);
        s.offsets.push_back(zone(t));
    }
    for (std::size_t i = 1; i < s.days.size(); ++i) {
        if (s.offsets[i] == s.offsets[i - 1])
            continue;
        long long before = s.days[i - 1], after = s.days[i];
        while (after - before > 1) {
            long long middle = before + (after - before) / 2;
            (zone(middle) == s.offsets[i - 1] ? before : after) = middle;
        }
        s.changes.push_back({after, s.offsets[i - 1], zone(after)});
    }
    return s;
}

std::optional<int> offsetOf(const ZoneClock& clock, long long utc) {
    std::optional<LocalSeconds> wall = clock.fromUtc(utc);
    if (!wall)
        return std::nullopt;
    return static_cast<int>(*wall - utc);
}

// A few days spread over the stretch: most zones differ from the file's on one of them.
bool agreesOnSomeDays(const ZoneClock& clock, const Stretch& s) {
    const std::size_t step = s.days.size() / 24 + 1;
    for (std::size_t i = 0; i < s.days.size(); i += step)
        if (offsetOf(clock, s.days[i]) != s.offsets[i])
            return false;
    return true;
}

bool agreesEverywhere(const ZoneClock& clock, const Stretch& s) {
    for (std::size_t i = 0; i < s.days.size(); ++i)
        if (offsetOf(clock, s.days[i]) != s.offsets[i])
            return false;
    for (const Change& c : s.changes)
        if (offsetOf(clock, c.utc - 1) != c.before || offsetOf(clock, c.utc) != c.after)
            return false;
    return true;
}

// Where the file's name mentions the zone's place ("Europe/Rome": "Rome"; "America/New_York":
// "New York"), or npos.
std::size_t mentionOf(std::string_view fileName, const std::string& zone) {
    std::string place = zone.substr(zone.rfind('/') + 1);
    std::replace(place.begin(), place.end(), '_', ' ');
    return fileName.find(place);
}

} // namespace

std::optional<std::string> databaseZoneLike(const OffsetAt& fileZone, std::string_view fileName,
                                            long long from, long long to) {
    if (to < from)
        return std::nullopt;
    const Stretch stretch = sample(fileZone, from, to);
    std::vector<std::string> names = listedZoneNames();
    names.insert(names.begin(), "UTC");
    struct Candidate {
        std::size_t mention, order;
        ZoneClock clock;
    };
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::optional<ZoneClock> clock = ZoneClock::named(names[i]);
        if (clock && agreesOnSomeDays(*clock, stretch))
            candidates.push_back({mentionOf(fileName, names[i]), i, *clock});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.mention < b.mention; });
    for (const Candidate& c : candidates)
        if (agreesEverywhere(c.clock, stretch))
            return names[c.order];
    return std::nullopt;
}

} // namespace poom
