// Carrying the device's edits of an item into the server's text of it. The device keeps only some
// of an item's properties, and keeps its times in local time: sending its own text would drop the
// server's zones, the properties the device does not show and the parameters of those it does.
// So the text that goes out is the server's last text with only the device's changes applied: a
// property the device shows is replaced where the device's text of the item differs from its text
// at the last sync, every other property, parameter and component stays as the server wrote it.
#pragma once

#include <string>

#include "poom/time_zone_policy.h"

namespace calsync {

// `remote`: the server's text at the last sync; `deviceBefore`: the device's text of the item at
// that sync; `deviceNow`: its text now. Empty when a text cannot be read as iCalendar.
// `policy` converts the server's RECURRENCE-IDs to the device's local time, so that its changed
// occurrences are matched with the device's.
std::string mergeDeviceChanges(const std::string& remote, const std::string& deviceBefore,
                               const std::string& deviceNow, const poom::TimeZonePolicy& policy);

} // namespace calsync
