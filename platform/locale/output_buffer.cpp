/*
 * Implements the shared size-query and copy protocol for returned text; the arguments are checked
 * before the buffer is touched.
 */
#include "locale/output_buffer.h"

#include <algorithm>

#include "winbase.h"

namespace dw::locale {

bool validOutput(LPWSTR buffer, int capacity) {
    return capacity == 0 || (capacity > 0 && buffer != nullptr);
}

int copyOut(std::u16string_view text, LPWSTR buffer, int capacity) {
    if (!validOutput(buffer, capacity)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The terminator counts: "9:05" needs 5, so a capacity of 4 fails.
    int needed = static_cast<int>(text.size()) + 1;
    if (capacity == 0)
        return needed;
    if (capacity < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return needed;
}

} // namespace dw::locale
