// How the locale functions hand text back: a size query, a copy, or a buffer that is too small.
#pragma once

#include <string_view>

#include "windef.h"

namespace dw::locale {

// capacity 0: the characters needed with the terminator. Otherwise the text and its terminator
// are copied and their count returned; a buffer too small (nothing written) or a null or negative
// one gives 0 with ERROR_INSUFFICIENT_BUFFER or ERROR_INVALID_PARAMETER.
int copyOut(std::u16string_view text, LPWSTR buffer, int capacity);

// The common argument check: a negative capacity, or a null buffer with room, is invalid.
bool validOutput(LPWSTR buffer, int capacity);

} // namespace dw::locale
