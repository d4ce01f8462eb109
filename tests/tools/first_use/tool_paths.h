// Where the built programs and the sources are, for tests that run them as a user would.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace first_use {

inline std::filesystem::path binaryDir() {
    const char* dir = std::getenv("DW_BINARY_DIR");
    return dir ? dir : DW_BINARY_DIR;
}

inline std::string cedevPath() {
    return (binaryDir() / "tools" / "cedev").string();
}
inline std::string daywardenPath() {
    return (binaryDir() / "daywarden" / "daywarden").string();
}
inline std::string calgenPath() {
    return (binaryDir() / "tools" / "calgen").string();
}

// A program of the host found on $PATH (the test support starts programs by their path); the
// bare name when it is on none of them, so that starting it fails with that name.
inline std::string hostProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / name;
        if (end > start && std::filesystem::exists(candidate))
            return candidate.string();
        start = end + 1;
    }
    return name;
}

inline std::filesystem::path sourceDir() {
    return DW_SOURCE_DIR;
}

} // namespace first_use
