#include "objstore/change_relay.h"

#include <vector>

#include "device/bus.h"
#include "device/device.h"
#include "objstore/store.h"

namespace objstore {

namespace {

constexpr const char* channel = "objstore";

// Only the device's own store is shared with its processes; a store a process attached from
// elsewhere (a test's, an import's scratch store) has no one else to tell.
bool attachedToDeviceStore() {
    std::optional<device::Layout> layout = device::current();
    if (!layout || !Store::isAttached())
        return false;
    std::error_code ec;
    return std::filesystem::equivalent(Store::path(), layout->store(), ec);
}

} // namespace

void relayToOtherProcesses(std::span<const Change> changes) {
    if (changes.empty() || !attachedToDeviceStore())
        return;
    std::vector<std::uint8_t> message = notifier::encodeChanges(changes);
    device::bus::broadcast(channel, message);
}

void listenToOtherProcesses() {
    if (!device::current())
        return;
    device::bus::listen(channel, [](DWORD, std::span<const std::uint8_t> message) {
        if (attachedToDeviceStore())
            for (const Change& change : notifier::decodeChanges(message))
                notifier::deliver(change);
        return device::bus::Bytes{};
    });
}

} // namespace objstore
