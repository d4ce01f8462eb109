#include "objstore/change_relay.h"

namespace objstore {

void relayToOtherProcesses(std::span<const Change>) {}

void listenToOtherProcesses() {}

} // namespace objstore
