// vCard 2.1, 3.0 and 4.0 contacts: names, company, phones, e-mail, web page, dates, notes.
#pragma once

#include "poom/content_lines.h"
#include "poom/parsed_calendar.h"

namespace poom {

void readVCards(const ContentFile& file, ParsedCalendar& out);

} // namespace poom
