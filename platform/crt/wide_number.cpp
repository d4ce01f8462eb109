// Number parsing and printing. The device's long is 32 bits, so results are clamped to that range
// whatever the host's long is: a value that overflows on the device overflows here too.
#include <cerrno>
#include <cstdint>
#include <limits>

#include "wcrt.h"

namespace {

constexpr std::int64_t deviceLongMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t deviceLongMin = std::numeric_limits<std::int32_t>::min();
constexpr std::uint64_t deviceULongMax = std::numeric_limits<std::uint32_t>::max();

int digitValue(WCHAR c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 10;
    return 99;
}

struct Parsed {
    bool negative = false;
    bool overflow = false;
    std::uint64_t magnitude = 0; // saturates just above the unsigned device range
};

// Whitespace, a sign, the base's prefix (0x for 16, a leading 0 for octal when base is 0) and digits.
// Without digits *end is s, as in the C library.
Parsed parse(const WCHAR* s, WCHAR** end, int base) {
    Parsed result;
    const WCHAR* p = s;
    if (end != nullptr)
        *end = const_cast<WCHAR*>(s);
    if (base != 0 && (base < 2 || base > 36)) {
        errno = EINVAL;
        return result;
    }
    while (iswspace(*p))
        ++p;
    if (*p == u'+' || *p == u'-') {
        result.negative = *p == u'-';
        ++p;
    }
    if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') &&
        digitValue(p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        base = p[0] == u'0' ? 8 : 10;
    }
    const WCHAR* digits = p;
    for (int d; (d = digitValue(*p)) < base; ++p) {
        if (result.magnitude <= deviceULongMax + 1)
            result.magnitude = result.magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        if (result.magnitude > deviceULongMax + 1) {
            result.magnitude = deviceULongMax + 2;
            result.overflow = true;
        }
    }
    if (p != digits && end != nullptr)
        *end = const_cast<WCHAR*>(p);
    return result;
}

} // namespace

long wcstol(const WCHAR* s, WCHAR** end, int base) {
    Parsed parsed = parse(s, end, base);
    auto limit = static_cast<std::uint64_t>(parsed.negative ? -deviceLongMin : deviceLongMax);
    if (parsed.magnitude > limit) {
        errno = ERANGE;
        return parsed.negative ? static_cast<long>(deviceLongMin) : static_cast<long>(deviceLongMax);
    }
    auto value = static_cast<std::int64_t>(parsed.magnitude);
    return static_cast<long>(parsed.negative ? -value : value);
}

unsigned long wcstoul(const WCHAR* s, WCHAR** end, int base) {
    Parsed parsed = parse(s, end, base);
    if (parsed.overflow || parsed.magnitude > deviceULongMax) {
        errno = ERANGE;
        return static_cast<unsigned long>(deviceULongMax);
    }
    // A negative number is negated in the unsigned range, as in the C library.
    auto value = static_cast<std::uint32_t>(parsed.magnitude);
    return parsed.negative ? static_cast<std::uint32_t>(0u - value) : value;
}

int _wtoi(const WCHAR* s) {
    return static_cast<int>(wcstol(s, nullptr, 10));
}

long _wtol(const WCHAR* s) {
    return wcstol(s, nullptr, 10);
}

// Only base 10 shows a sign; other bases print the value's 32-bit pattern.
WCHAR* _itow(int value, WCHAR* buffer, int radix) {
    if (radix < 2 || radix > 36) {
        buffer[0] = 0;
        return buffer;
    }
    bool negative = radix == 10 && value < 0;
    auto magnitude = static_cast<std::uint32_t>(value);
    if (negative)
        magnitude = 0u - magnitude;
    WCHAR digits[33];
    int n = 0;
    do {
        unsigned d = magnitude % static_cast<unsigned>(radix);
        digits[n++] = static_cast<WCHAR>(d < 10 ? u'0' + d : u'a' + d - 10);
        magnitude /= static_cast<unsigned>(radix);
    } while (magnitude != 0);
    WCHAR* out = buffer;
    if (negative)
        *out++ = u'-';
    while (n > 0)
        *out++ = digits[--n];
    *out = 0;
    return buffer;
}
