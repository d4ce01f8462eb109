// The date bars' titles, read from the user's locale and formatted in the system's, as the views'
// dateTitle operations give them.
#pragma once

#include <optional>
#include <string>

#include "windef.h"

// The agenda's picture made from a long date picture: "MMMM" shortened to "MMM" and the weekday
// ("dddd") dropped with the commas and spaces it leaves at the start. None when the picture holds
// quoted text, which could not be shortened safely: the short date is shown instead.
std::optional<std::u16string> agendaTitlePattern(const std::u16string& longDatePattern);

// The agenda's title: the shortened long date of the day, or its short date.
std::u16string agendaTitle(const SYSTEMTIME& date);

// The week and month views' title: the locale's year-and-month form of the date.
std::u16string yearMonthTitle(const SYSTEMTIME& date);
