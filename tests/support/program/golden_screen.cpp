/*
 * Saves a screenshot, then either copies it over the golden picture or decodes both files and
 * compares them as surfaces. Failures come back as text, with an empty string for success.
 */
#include "support/program/golden_screen.h"

#include <cstdlib>
#include <optional>

#include "gdi/png_codec.h"
#include "gdi/surface.h"
#include "host/automation.h"

namespace support {

std::string screenAgainstGolden(const std::filesystem::path& goldenDir, const char* name) {
    namespace fs = std::filesystem;
    const fs::path golden = goldenDir / name;
    const fs::path actual = fs::path(DW_BINARY_DIR) / name;
    if (!host::automation::shot(actual))
        return "no screenshot";
    // The variable's presence counts, not its value. A folder that cannot be made shows up as the
    // failure of the copy below.
    if (std::getenv("DW_UPDATE_GOLDEN") != nullptr) {
        std::error_code error;
        fs::create_directories(goldenDir, error);
        if (!fs::copy_file(actual, golden, fs::copy_options::overwrite_existing, error))
            return "cannot write " + golden.string() + ": " + error.message();
        return {};
    }
    std::optional<gdi::Surface> expected = gdi::readPng(golden);
    if (!expected)
        return "no golden " + golden.string() + "; run with DW_UPDATE_GOLDEN=1";
    std::optional<gdi::Surface> shown = gdi::readPng(actual);
    if (!shown)
        return "the screenshot " + actual.string() + " cannot be read";
    // Decoded surfaces are compared, not file bytes, so a different PNG encoding of the same
    // picture still matches.
    if (!(*expected == *shown))
        return "the screen differs from " + golden.string() + "; see " + actual.string();
    return {};
}

std::filesystem::path goldenDirOf(const char* testFolder) {
    return std::filesystem::path(DW_SOURCE_DIR) / testFolder / "golden";
}

} // namespace support
