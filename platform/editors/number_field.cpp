/*
 * Turns whole numbers into field text and back, taking unsigned decimal digits within the caller's
 * range.
 */
#include "editors/number_field.h"

namespace editors {

std::u16string numberText(long value) {
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::optional<long> parseNumber(const std::u16string& text, long low, long high) {
    auto first = text.find_first_not_of(u' ');
    auto last = text.find_last_not_of(u' ');
    // At most nine characters pass, so the largest value is 999999999 and the sum below cannot
    // overflow a 32-bit long.
    if (first == std::u16string::npos || last - first > 8) {
        return std::nullopt;
    }
    long value = 0;
    for (auto i = first; i <= last; ++i) {
        if (text[i] < u'0' || text[i] > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - u'0');
    }
    if (value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

} // namespace editors
