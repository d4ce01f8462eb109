// What the device's file functions report about a host file: attributes, size and times.
#pragma once

#include <filesystem>
#include <optional>

#include "winbase.h"

namespace kernel {

// Null when the path does not exist (or cannot be read). cFileName is left empty. Folders are
// FILE_ATTRIBUTE_DIRECTORY, files FILE_ATTRIBUTE_ARCHIVE, and either is also
// FILE_ATTRIBUTE_READONLY when the owner may not write it. Times are the host's local time, the
// device's only time.
std::optional<WIN32_FIND_DATAW> describeFile(const std::filesystem::path& path);

} // namespace kernel
