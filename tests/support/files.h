// Files a test reads back or builds: a file's bytes, and a shared object compiled from C source.
#pragma once

#include <filesystem>
#include <string>

namespace support {

// The file's bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// Compiles C `source` into a shared object at `target` (its folders are made) with the C compiler
// the build used; fails the test when the compiler does.
void buildSharedObject(const std::string& source, const std::filesystem::path& target);

} // namespace support
