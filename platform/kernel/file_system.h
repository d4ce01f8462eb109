// The device file system: backslash paths, case-insensitive, inside one host directory (the
// device's fs/ folder, which the device module sets at start-up). Nothing outside it is ever
// reached: a path with "." or ".." components, a drive or stream colon, or one that a symbolic
// link would lead out of the root resolves to nothing.
#pragma once

#include <filesystem>
#include <optional>

#include "windef.h"

namespace kernel {

// An empty path (or one that cannot be resolved) means no root: every device path then resolves
// to nothing, as while no device is open.
void setFileSystemRoot(const std::filesystem::path& root);

// The host path of a device path. Each component is matched case-insensitively against what
// exists (an exact match first); components that do not exist yet are kept as written, so the
// result may name something to be created. Null without a root or for a path that would leave it.
std::optional<std::filesystem::path> hostPath(const WCHAR* devicePath);

// The error the platform gives for a path that does not resolve to anything that exists:
// ERROR_PATH_NOT_FOUND when its folder is missing, ERROR_FILE_NOT_FOUND when only the last part is.
DWORD missingPathError(const std::filesystem::path& hostPath);

} // namespace kernel
