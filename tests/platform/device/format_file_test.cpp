// The device's format marker: what reads as a version and what is refused.
#include <fstream>

#include <gtest/gtest.h>

#include "device/format_file.h"
#include "support/temp_dir.h"

namespace {

// The accepted form is the tag at the start of the first line after optional blanks, then blanks,
// then a positive number. Reading stops at the first character that is no digit, so "3x" gives 3.
// A number on the second line is refused, and so are zero, negatives and 99999999999, which is too
// large for a 32-bit int.
TEST(FormatFile, ReadsTheVersionAfterTheTagAndRefusesEverythingElse) {
    support::TempDir dir;
    const auto path = dir.path() / "device-format";
    struct Case {
        const char* text;
        std::optional<int> version;
    };
    const Case cases[] = {
        {"daywarden-device 1\n", 1},
        {"daywarden-device 1", 1},
        {"  daywarden-device\t 12 and more\nsecond line\n", 12},
        {"daywarden-device 3x\n", 3},
        {"daywarden-device +2\n", 2},
        {"", std::nullopt},
        {"\n", std::nullopt},
        {"daywarden-device\n", std::nullopt},
        {"daywarden-device\n1\n", std::nullopt},
        {"daywarden-device x\n", std::nullopt},
        {"daywarden-device 0\n", std::nullopt},
        {"daywarden-device -3\n", std::nullopt},
        {"daywarden-device 99999999999\n", std::nullopt},
        {"daywarden-devices 1\n", std::nullopt},
        {"other-device 1\n", std::nullopt},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the read.
        std::ofstream(path, std::ios::trunc) << c.text;
        std::string error;
        std::optional<int> version = device::readFormatFile(path, error);
        EXPECT_EQ(version, c.version) << '"' << c.text << '"';
        if (!c.version) {
            EXPECT_EQ(error, path.string() + ": not a device format marker") << '"' << c.text << '"';
        }
    }

    std::string error;
    // An absent file has its own message, built from the bare file name instead of the full path.
    EXPECT_FALSE(device::readFormatFile(dir.path() / "missing", error));
    EXPECT_EQ(error, "not a device (no missing marker)");
}

} // namespace
