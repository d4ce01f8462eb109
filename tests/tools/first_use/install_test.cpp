// `cmake --install` into a fresh prefix: both programs, a desktop entry that names the installed
// program and an icon of each size the entry's theme lookup can find.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "support/child_process.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "tool_paths.h"

namespace {

namespace fs = std::filesystem;

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> desktopEntry(const std::string& text) {
    // A line that opens with '[' switches collecting on or off, so keys of other groups cannot
    // overwrite those of the entry. The split is at the first '=', which lets a value contain more
    // of them; a repeated key keeps its last value.
    std::map<std::string, std::string> keys;
    std::istringstream lines(text);
    bool inEntry = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with('['))
            inEntry = line == "[Desktop Entry]";
        else if (auto equals = line.find('='); inEntry && equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

TEST(InstallTest, PutsTheProgramsTheDesktopEntryAndTheIconUnderThePrefix) {
    support::TempDir prefix;
    support::RunResult installed =
        support::run({first_use::hostProgram("cmake"), "--install", first_use::binaryDir().string(),
                      "--prefix", prefix.path().string()});
    ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;

    for (const char* program : {"daywarden", "cedev", "cedev-sync"}) {
        const fs::path path = prefix.path() / "bin" / program;
        ASSERT_TRUE(fs::exists(path)) << path;
        EXPECT_NE(fs::status(path).permissions() & fs::perms::owner_exec, fs::perms::none) << path;
    }
    // Installed stripped: no symbol table, no debugging information.
    for (const char* program : {"daywarden", "cedev", "cedev-sync"}) {
        support::RunResult sections = support::run({first_use::hostProgram("readelf"), "--section-headers",
                                                    "--wide", (prefix.path() / "bin" / program).string()});
        ASSERT_EQ(sections.exitCode, 0) << sections.err;
        EXPECT_EQ(sections.out.find(".symtab"), std::string::npos) << program;
        EXPECT_EQ(sections.out.find(".debug_"), std::string::npos) << program;
    }
    support::RunResult version = support::run({(prefix.path() / "bin/cedev").string(), "--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.starts_with("cedev ")) << version.out;

    // The installed programs work away from the build and the sources, on a device of their own.
    const fs::path device = prefix.path() / "device", shot = prefix.path() / "week.png";
    std::ofstream(prefix.path() / "script") << "shot " << shot.string() << '\n';
    ASSERT_EQ(
        support::run({(prefix.path() / "bin/cedev").string(), "--device", device.string(), "demo"}).exitCode,
        0);
    // The sync commands run in the cedev-sync installed beside cedev.
    support::RunResult accounts =
        support::run({(prefix.path() / "bin/cedev").string(), "--device", device.string(), "sync", "list"});
    EXPECT_EQ(accounts.exitCode, 0) << accounts.err;
    EXPECT_EQ(accounts.out, "");
    support::RunResult shown =
        support::run({(prefix.path() / "bin/daywarden").string(), "--device", device.string(), "--headless",
                      "--script", (prefix.path() / "script").string()});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_GT(fs::exists(shot) ? fs::file_size(shot) : 0, 2000u);

    auto entry = desktopEntry(support::readFile(prefix.path() / "share/applications/daywarden.desktop"));
    EXPECT_EQ(entry["Type"], "Application");
    EXPECT_EQ(entry["Name"], "Daywarden");
    EXPECT_EQ(entry["Exec"], (prefix.path() / "bin/daywarden").string() + " --open=%f");
    EXPECT_EQ(entry["Icon"], "daywarden");
    EXPECT_NE(entry["Categories"].find("Calendar;"), std::string::npos) << entry["Categories"];

    // The reminders without the window, as a systemd user service that starts the installed program.
    std::map<std::string, std::string> unit;
    std::istringstream unitLines(
        support::readFile(prefix.path() / "share/systemd/user/daywarden-reminders.service"));
    for (std::string line; std::getline(unitLines, line);)
        if (auto equals = line.find('='); !line.starts_with('#') && equals != std::string::npos)
            unit[line.substr(0, equals)] = line.substr(equals + 1);
    EXPECT_EQ(unit["ExecStart"], (prefix.path() / "bin/daywarden").string() + " --reminders");
    EXPECT_EQ(unit["WantedBy"], "graphical-session.target");

    for (unsigned size : {48u, 128u}) {
        const std::string side = std::to_string(size);
        const std::string png = support::readFile(prefix.path() / "share/icons/hicolor" /
                                                  (side + "x" + side) / "apps/daywarden.png");
        ASSERT_GT(png.size(), 33u) << side;
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
        // IHDR's width and height, big-endian, right after the chunk's length and type.
        auto number = [&](size_t at) {
            return (unsigned(uint8_t(png[at])) << 24) | (unsigned(uint8_t(png[at + 1])) << 16) |
                   (unsigned(uint8_t(png[at + 2])) << 8) | unsigned(uint8_t(png[at + 3]));
        };
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        EXPECT_EQ(number(16), size);
        EXPECT_EQ(number(20), size);
    }
}

} // namespace
