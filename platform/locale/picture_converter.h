// Turns ICU date and time patterns into the device's format pictures.
#pragma once

#include <string>
#include <string_view>

namespace dw::locale {

// The picture that formats like the ICU pattern: fields become d dd ddd dddd M MM MMM MMMM y yy yyyy
// gg h hh H HH m mm s ss tt; ICU's quoted text stays quoted; fields the device has no picture for
// (time zones, fractions of a second, quarters, week numbers) are left out with the text before them.
// No-break spaces become plain spaces: the device's fonts and parsers expect the ASCII space.
std::u16string pictureFromIcuPattern(std::u16string_view pattern);

} // namespace dw::locale
