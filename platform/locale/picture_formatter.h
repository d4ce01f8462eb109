// Expands the device's date and time format pictures for a SYSTEMTIME in one locale.
#pragma once

#include <string>
#include <string_view>

#include "locale/locale_data.h"

namespace dw::locale {

// d dd ddd dddd M MM MMM MMMM y yy yyyy g gg; quoted text and every other character are copied.
// The weekday comes from the date itself, never from wDayOfWeek.
std::u16string formatDatePicture(const LocaleData& locale, const SYSTEMTIME& date,
                                 std::u16string_view picture);

// h hh H HH m mm s ss t tt; the TIME_ flags drop fields (with the text that leads up to them) or force
// the 24-hour clock.
std::u16string formatTimePicture(const LocaleData& locale, const SYSTEMTIME& time,
                                 std::u16string_view picture, DWORD flags);

} // namespace dw::locale
