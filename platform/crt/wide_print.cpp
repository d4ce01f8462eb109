// The buffer-writing forms of the formatter.
#include <algorithm>
#include <string>

#include "crt/format.h"
#include "wcrt.h"

namespace {

// The device's wsprintfW buffer holds at most this many characters, terminator included.
constexpr size_t wsprintfCapacity = 1024;

} // namespace

int wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list args) {
    std::u16string text = crt::formatWide(format, args);
    size_t n = std::min(text.size(), wsprintfCapacity - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = 0;
    return static_cast<int>(n);
}

int wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
    va_list args;
    va_start(args, format);
    int n = wvsprintfW(buffer, format, args);
    va_end(args);
    return n;
}

// A result that does not fit with its terminator is cut short, terminated, and reported as -1.
int _vsnwprintf(WCHAR* buffer, size_t capacity, const WCHAR* format, va_list args) {
    std::u16string text = crt::formatWide(format, args);
    if (capacity == 0)
        return -1;
    size_t n = std::min(text.size(), capacity - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = 0;
    return n == text.size() ? static_cast<int>(n) : -1;
}

int _snwprintf(WCHAR* buffer, size_t capacity, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int n = _vsnwprintf(buffer, capacity, format, args);
    va_end(args);
    return n;
}
