/*
 * Keeps one lookup function and calls it to build a fresh solid brush for each handle value in
 * range.
 */
#include "gdi/system_brushes.h"

#include <cstdint>

namespace gdi {

namespace {
SystemColourLookup installed = nullptr;
}

void setSystemColourLookup(SystemColourLookup lookup) {
    installed = lookup;
}

std::shared_ptr<Brush> systemColourBrush(HBRUSH handle) {
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (!installed || value < 1 || value > 64) {
        return nullptr;
    }
    // Handle value 6 asks the lookup for index 5.
    return std::make_shared<Brush>(Brush::solid(installed(static_cast<int>(value) - 1)));
}

} // namespace gdi
