#include <chrono>

#include "winbase.h"

// Milliseconds of the host's monotonic clock, wrapping at 2^32 as the device's counter does. It
// never stands still with a frozen device clock: the program measures intervals with it.
DWORD GetTickCount() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}
