// Dates and times as the user types them: the system default locale's short date and its time
// without seconds, the forms GetDateFormatW and GetTimeFormatW give.
#pragma once

#include <optional>
#include <string>

#include "poom/local_time.h"

namespace editors {

std::u16string dateText(poom::LocalSeconds seconds);
std::u16string timeText(poom::LocalSeconds seconds);

// Midnight of the day a date text names; nullopt when it names none.
std::optional<poom::LocalSeconds> parseDate(const std::u16string& text);
// The moment a date and a time text name together; nullopt when the time is not one.
std::optional<poom::LocalSeconds> parseDateAndTime(const std::u16string& date, const std::u16string& time);

} // namespace editors
