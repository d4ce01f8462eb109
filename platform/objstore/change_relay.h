// Carries committed changes to the device's other processes over the device bus, and delivers
// theirs to this process's watchers.
#pragma once

#include <span>

#include "objstore/change_notifier.h"

namespace objstore {

void relayToOtherProcesses(std::span<const Change> changes);
// Starts listening for other processes' changes; called when the first watcher is registered.
void listenToOtherProcesses();

} // namespace objstore
