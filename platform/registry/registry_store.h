// Which registry database the registry functions of this process work on.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace registry {

enum class IfMissing { Create, Fail };

// Opens the registry database of a device (registry.db in its directory) for every registry call
// of this process, replacing any attached before. A file that is not a registry (not SQLite, or
// SQLite without the registry's tables) is refused and left as it was. Returns nothing on success,
// else a message naming the path and what is wrong with it.
std::optional<std::string> attach(const std::filesystem::path& database,
                                  IfMissing ifMissing = IfMissing::Create);

// Closes the attached database. Open key handles become invalid; until the next attach every
// registry call fails with ERROR_CANTOPEN.
void detach();

bool isAttached();

} // namespace registry
