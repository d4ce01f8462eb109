/*
 * Reads files whole and compiles C source into shared objects by running the compiler through the
 * shell.
 */
#include "support/files.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace support {

namespace {

// The C compiler the build used, from the build's cache; "cc" when the cache names none.
std::string cCompiler() {
    std::ifstream cache(std::filesystem::path(DW_BINARY_DIR) / "CMakeCache.txt");
    std::string line;
    const std::string key = "CMAKE_C_COMPILER:";
    // The colon in the key keeps out longer names such as CMAKE_C_COMPILER_AR.
    // "CMAKE_C_COMPILER:FILEPATH=/usr/bin/gcc" gives "/usr/bin/gcc".
    while (std::getline(cache, line))
        if (line.rfind(key, 0) == 0)
            return line.substr(line.find('=') + 1);
    return "cc";
}

} // namespace

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void buildSharedObject(const std::string& source, const std::filesystem::path& target) {
    std::filesystem::create_directories(target.parent_path());
    const std::filesystem::path file = target.string() + ".c";
    // The temporary stream closes at the end of this statement, so the source is on disk before
    // the compiler starts.
    std::ofstream(file) << source;
    const std::string command =
        cCompiler() + " -shared -fPIC -o '" + target.string() + "' '" + file.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

} // namespace support
