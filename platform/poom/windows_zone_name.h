// Outlook and Exchange name time zones by Windows' own names ("W. Europe Standard Time") and
// write a VTIMEZONE for each; the zone database knows the same zones by other names.
#pragma once

#include <optional>
#include <string>

namespace poom {

// The zone database's name of a Windows zone name ("W. Europe Standard Time" is
// "Europe/Berlin"), as ICU's table of them gives it; null for a name that is not one.
std::optional<std::string> zoneOfWindowsName(const std::string& windowsName);

} // namespace poom
