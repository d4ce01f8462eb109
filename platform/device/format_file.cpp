#include "device/format_file.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string_view>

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
    // Every process of the device reads the marker: a C stream and the two words picked out by hand
    // cost a fraction of C++ streams and their locale.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "r"), std::fclose);
    if (!in) {
        error = errno == ENOENT ? "not a device (no " + path.filename().string() + " marker)"
                                : path.string() + ": cannot be read: " + std::strerror(errno);
        return std::nullopt;
    }
    // The tag, then the version as a whole number; what follows it on the line does not count.
    char line[256] = {};
    const char* p = std::fgets(line, sizeof line, in.get()) ? line : "";
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const char* word = p;
    while (*p && !std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const std::string_view found(word, static_cast<size_t>(p - word));
    char* end = nullptr;
    errno = 0;
    long version = std::strtol(p, &end, 10);
    if (found != tag || end == p || errno == ERANGE || version < 1 || version > INT_MAX) {
        error = path.string() + ": not a device format marker";
        return std::nullopt;
    }
    return static_cast<int>(version);
}

} // namespace device
