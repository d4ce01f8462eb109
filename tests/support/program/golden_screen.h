// The screen against a golden PNG. With DW_UPDATE_GOLDEN set in the environment the screen is
// written as the new golden instead (look at it before committing it).
#pragma once

#include <filesystem>
#include <string>

namespace support {

// Takes a screenshot into the build directory (kept there for a look) and compares its pixels
// with `goldenDir / name`. Returns what went wrong, empty when the screen is the golden one or was
// written as it. Free of test assertions, so that a driver thread may call it.
std::string screenAgainstGolden(const std::filesystem::path& goldenDir, const char* name);

// The folder of the golden pictures of a test folder, e.g. "tests/daywarden/views".
std::filesystem::path goldenDirOf(const char* testFolder);

} // namespace support
