// A zone of the system's database that keeps the same offsets from UTC as a zone a calendar file
// defines only by itself: a VTIMEZONE under a name the database does not know, as older Exchange
// and Notes exports write them ("(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna").
// A series in such a zone can then repeat in the database's zone, where its wall-clock time
// stays put across daylight-saving changes, instead of in the device's.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace poom {

// The offset (seconds east of UTC) of the file's zone at an instant (seconds since 1970 UTC).
using OffsetAt = std::function<int(long long utc)>;

// The database zone whose offset equals the file zone's at every instant from `from` to `to`
// (both seconds since 1970 UTC): equal on every day of the stretch, and changing at the same
// second wherever the file's zone changes. Of several such zones, the one whose place the file's
// name mentions first (Berlin in "(UTC+01:00) Amsterdam, Berlin, ..."), else the first in the
// database's table of zones. Null when no zone has those offsets.
std::optional<std::string> databaseZoneLike(const OffsetAt& fileZone, std::string_view fileName,
                                            long long from, long long to);

} // namespace poom
