// The device of this process: a directory holding the registry, the object store, the device file
// system and the sockets of its running processes. Finding it, creating it with the platform's
// defaults on first use, and opening it for the other modules.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "device/layout.h"

namespace device {

// The layout version this build writes and reads; a device of a later version is refused.
constexpr int formatVersion = 1;

// The device directory: `explicitDirectory` (--device) when given, else $DAYWARDEN_DEVICE, else
// $XDG_DATA_HOME/daywarden/device, else ~/.local/share/daywarden/device.
std::filesystem::path locate(const std::optional<std::filesystem::path>& explicitDirectory = std::nullopt);

// Opens the device in `directory`, creating it when the directory is missing or empty: attaches
// its registry and roots the device file system in it. A directory that exists but is not a
// readable device is reported (the message names the path and the fault) and left untouched.
// Returns nothing on success. Any device open before is closed first.
std::optional<std::string> open(const std::filesystem::path& directory);

// Closes the open device: the bus stops, the registry is detached.
void close();

// The open device's layout, nothing while none is open.
std::optional<Layout> current();

} // namespace device
