// iCalendar (RFC 5545) VEVENT and VTODO, read with libical.
#pragma once

#include "poom/content_lines.h"
#include "poom/parsed_calendar.h"
#include "poom/time_zone_policy.h"

namespace poom {

// Reads every VEVENT and VTODO of the file's VCALENDAR blocks into `out`.
void readICalendar(const ContentFile& file, const TimeZonePolicy& policy, ParsedCalendar& out);

} // namespace poom
