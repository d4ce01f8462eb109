// A series' occurrences in a window of the device's time, computed from its rule when asked for:
// the rule runs in the series' own zone (so its wall-clock time holds across daylight-saving
// changes there), and each start is then converted into the zone the device shows it in. Nothing
// is written out ahead: a series without an end costs what the window holds, however far from its
// first start the window lies.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "poom/local_time.h"
#include "windbase.h"

namespace poom {

struct SeriesDefinition {
    CEOID oid = 0;
    std::string rule;
    LocalSeconds start = 0; // of the first occurrence, in the device's time
    LocalSeconds end = 0;
    bool allDay = false;
    std::string zone;       // where the rule runs: "" floating (the device's own time), "UTC" or a zone name
    std::string deviceZone; // the zone the device shows it in; "" the host's
    // The last start (device time) of a series ended by COUNT, as counted when it was saved: the
    // window then runs the rule up to it instead of counting from the first start.
    std::optional<LocalSeconds> countedLast;
};

// More starts than a window of a day, a week or a month can show of one series; a rule that gives
// more (FREQ=SECONDLY) is cut, in the stretches the store expands, to the first maxStartsPerDay
// of each day (one a minute).
constexpr std::size_t maxStartsPerWindow = 20000;
constexpr std::size_t maxStartsPerDay = 1440;
// A COUNT above this is taken as no end: counting it would mean running the rule from its first
// start for every window.
constexpr long long maxCountedOccurrences = 100000;

// Calls `each` with every original start in [from, to) (device time), in order, at most `limit`;
// `each` returns false to stop. False when the rule cannot be read.
bool expandSeries(const SeriesDefinition& series, LocalSeconds from, LocalSeconds to, std::size_t limit,
                  const std::function<bool(LocalSeconds)>& each);

// The last original start (device time), or null when the series has no end that can be counted.
std::optional<LocalSeconds> lastStart(const SeriesDefinition& series);

// Whether the rule gives any start besides the first (a rule that never occurs gives none, and a
// first start at the end of the calendar leaves no room for another).
bool repeats(const SeriesDefinition& series);

} // namespace poom
