// An iCalendar text split into one VCALENDAR per UID, each with every VTIMEZONE of the text, as a
// vdir or a CalDAV collection keeps a calendar: what a test puts on a server to sync from.
#pragma once

#include <string>
#include <vector>

namespace support {

// In the order the UIDs first appear.
std::vector<std::string> splitCalendar(const std::string& text);

} // namespace support
