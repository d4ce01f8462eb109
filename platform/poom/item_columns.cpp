/*
 * Builds the text of numbered SQL parameters.
 */
#include "poom/item_columns.h"

namespace poom::items {

std::string parameterList(int first, std::size_t count) {
    std::string out;
    // With first 3, a count of 2 gives "?3, ?4"; a count of 0 gives an empty string.
    for (std::size_t i = 0; i < count; ++i)
        out += (i == 0 ? "?" : ", ?") + std::to_string(first + static_cast<int>(i));
    return out;
}

} // namespace poom::items
