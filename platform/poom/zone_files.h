// The system's zone database (the TZif files libical reads too): a zone's file is read the first
// time a process asks for its name and kept for the rest of the run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "poom/tzif_zone.h"

namespace poom {

// Whether a name can stand for a file of the database. Zone names come from calendar files, so
// only what zone names use passes: letters, digits, '_', '-' and '+' in parts split by single
// slashes, no leading or trailing slash, no dots (so no ".."), at most 255 characters. Nothing
// outside the database can be named.
bool isZoneFileName(std::string_view name);

// The zone of that name; null when the name is no file of the database or the file is no zone.
const TzifZone* zoneFile(std::string_view name);

// The zones the database's table of places lists (zone1970.tab: one zone for each stretch of the
// world whose clocks have agreed since 1970), in the table's order; empty when it has none.
std::vector<std::string> listedZoneNames();

} // namespace poom
