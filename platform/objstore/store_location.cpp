/*
 * Asks the device layer on each call and keeps no path of its own.
 */
#include "objstore/store_location.h"

#include "device/device.h"

namespace objstore {

std::filesystem::path defaultStorePath() {
    std::optional<device::Layout> layout = device::current();
    if (!layout)
        return {};
    return layout->store();
}

} // namespace objstore
