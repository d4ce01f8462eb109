/*
 * Writes and reads the one-line marker that tells a device directory from any other folder; both
 * functions report failure through `error`.
 */
#include "device/format_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace device {

namespace {

constexpr const char* tag = "daywarden-device";

} // namespace

bool writeFormatFile(const std::filesystem::path& path, int version, std::string& error) {
    std::ofstream out(path, std::ios::trunc);
    out << tag << ' ' << version << '\n';
    // Closed before the test, because buffered text may reach the disk only now and a full disk
    // shows up here.
    out.close();
    if (!out) {
        error = path.string() + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    return true;
}

std::optional<int> readFormatFile(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = errno == ENOENT ? "not a device (no " + path.filename().string() + " marker)"
                                : path.string() + ": cannot be read: " + std::strerror(errno);
        return std::nullopt;
    }
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line);
    std::string word;
    int version = 0;
    // Only the first line counts. "daywarden-device 1" gives 1; an empty file, another word, a
    // missing number or version 0 is refused.
    if (!(fields >> word >> version) || word != tag || version < 1) {
        error = path.string() + ": not a device format marker";
        return std::nullopt;
    }
    return version;
}

} // namespace device
