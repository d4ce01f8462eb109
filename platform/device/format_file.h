// The device's format marker: a one-line file "daywarden-device N" naming the layout version.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace device {

bool writeFormatFile(const std::filesystem::path& path, int version, std::string& error);

// The version in the marker; nothing with `error` set when it is missing or unreadable.
std::optional<int> readFormatFile(const std::filesystem::path& path, std::string& error);

} // namespace device
