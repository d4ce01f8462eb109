// The formatter behind wsprintfW and _snwprintf: the whole result, without any buffer limit.
#pragma once

#include <cstdarg>
#include <string>

#include "windef.h"

namespace crt {

// Narrow string arguments (%S, %hs) and characters (%C, %hc) are read as UTF-8.
std::u16string formatWide(const WCHAR* format, va_list args);

} // namespace crt
