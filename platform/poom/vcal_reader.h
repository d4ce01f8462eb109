// vCalendar 1.0 VEVENT and VTODO (what older handhelds and phones beam), read from content
// lines: times in UTC ("Z") are converted by the policy, others taken as local; the 1.0
// recurrence grammar ("W1 MO WE #10") becomes the store's RRULE.
#pragma once

#include <optional>
#include <string>

#include "poom/content_lines.h"
#include "poom/parsed_calendar.h"
#include "poom/time_zone_policy.h"

namespace poom {

void readVCalendar(const ContentFile& file, const TimeZonePolicy& policy, ParsedCalendar& out);

// A vCalendar 1.0 rule as an iCalendar RRULE; null when it does not parse.
std::optional<std::string> ruleFromVCalendar(std::string_view rule);

} // namespace poom
