// What a new device holds before anything runs on it: the standard folders of its file system and
// the registry values the platform's own programs provide.
#pragma once

#include <string>

#include "device/layout.h"

namespace device {

// Makes the standard folders that are missing; false with `error` set on failure.
bool makeStandardFolders(const Layout& layout, std::string& error);

// Writes the default registry values into the attached registry, with `locale` as the device's
// user and system locale.
bool writeDefaultRegistry(const std::string& locale, std::string& error);

} // namespace device
