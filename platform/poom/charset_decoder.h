// The text of a vCalendar 1.0 or vCard value in UTF-8, decoded from the character set its CHARSET=
// parameter names with ICU's converters (Windows code pages, Shift_JIS, Big5, KOI8-R, ...). Old
// handhelds and phones wrote their own code page; a file read as the wrong one shows control
// characters or replacement marks where names were.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "poom/content_lines.h"

namespace poom {

// Bytes in `charset` (empty: UTF-8 is expected) as UTF-8. What went wrong (a character set ICU does
// not know, bytes that are not of it) is said in `problem`, which stays empty otherwise. Text that
// cannot be decoded as named is kept as UTF-8 when it is valid UTF-8, else read as Latin-1.
std::string decodeCharset(std::string_view bytes, std::string_view charset, std::string& problem);

// A line's value with its transfer encoding and character set undone; a problem is added to
// `problems` as "line N: <kind>: <NAME>: ..." (the readers read each line once).
std::string charsetDecoded(const ContentLine& line, std::string_view kind,
                           std::vector<std::string>& problems);

} // namespace poom
