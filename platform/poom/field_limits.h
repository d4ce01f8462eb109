// How long an imported text may be. The store keeps any length, but a subject of megabytes is no
// subject: it only makes every list that shows it slow. Longer texts are cut, and each cut is
// reported with the item's line.
#pragma once

#include <cstddef>

#include "poom/parsed_calendar.h"

namespace poom {

// In UTF-16 code units: subjects, locations, categories and every contact field; a note (the
// body) may be longer.
inline constexpr std::size_t maxFieldLength = 4096;
inline constexpr std::size_t maxNoteLength = 64 * 1024;

// Cuts every over-long text of the parsed items and overrides, adding "line N: KIND: FIELD of
// LENGTH characters cut to LIMIT" to the problems for each.
void cutLongFields(ParsedCalendar& parsed);

} // namespace poom
