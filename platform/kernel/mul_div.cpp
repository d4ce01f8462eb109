#include <cstdint>
#include <limits>

#include "winbase.h"

// number * numerator / denominator in 64 bits, rounded half away from zero; -1 when the
// denominator is zero or the result does not fit an int.
int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    std::int64_t d = denominator;
    bool negative = (product < 0) != (d < 0);
    std::uint64_t p =
        product < 0 ? 0 - static_cast<std::uint64_t>(product) : static_cast<std::uint64_t>(product);
    std::uint64_t q = d < 0 ? 0 - static_cast<std::uint64_t>(d) : static_cast<std::uint64_t>(d);
    std::uint64_t rounded = (p + q / 2) / q;
    if (rounded > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) + (negative ? 1 : 0))
        return -1;
    return negative ? static_cast<int>(0 - static_cast<std::int64_t>(rounded)) : static_cast<int>(rounded);
}
