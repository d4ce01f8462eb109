// The resource compiler refuses bad scripts with the file and line of the mistake.
#include <gtest/gtest.h>

#include <fstream>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

// Each stream is a temporary that closes at the end of its statement, so both files are complete
// before the compiler starts. The text file posing as a picture is there for every script, though
// only the BITMAP case names it.
support::RunResult compile(const support::TempDir& dir, const std::string& script) {
    std::ofstream(dir.path() / "bad.rc") << script;
    std::ofstream(dir.path() / "text.png") << "not a png";
    return support::run({DW_BINARY_DIR "/tools/resource_compiler/dw_resource_compiler", "--names",
                         DW_BINARY_DIR "/resources/platform_names.txt", "--base", dir.path().string(),
                         "--output", (dir.path() / "out.cpp").string(), (dir.path() / "bad.rc").string()});
}

TEST(ResourceCompiler, NamesTheLineAndTheMistake) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"1 MENU\nBEGIN\n  MENUITEM \"Quit\", ID_QUIT\nEND\n", "bad.rc:3: unknown name 'ID_QUIT'"},
        {"STRINGTABLE\nBEGIN\n 1 \"open\nEND\n", "bad.rc:3: unterminated string"},
        {"STRINGTABLE BEGIN 1 \"a\" END\nSTRINGTABLE BEGIN\n1 \"b\" END\n",
         "bad.rc:3: string 1 is already defined"},
        {"\n5 ICON \"missing.png\"\n", "bad.rc:2: cannot read"},
        {"5 BITMAP \"text.png\"\n", "bad.rc:1: text.png is not a PNG file"},
        {"9 ACCELERATORS BEGIN \"q\", 1, CONTROL END\n", "bad.rc:1: SHIFT, CONTROL and ALT need VIRTKEY"},
        {"1 RCDATA BEGIN 70000 END\n", "bad.rc:1: 70000 does not fit a word"},
        {"# 40 \"daywarden.rc\"\n1 MENU BEGIN END\n",
         "daywarden.rc:40: a menu level needs at least one item"},
        {"1 MENU BEGIN POPUP \"x\" END\n", "bad.rc:1: expected BEGIN to open a menu's items"},
    };
    // A new folder for each case, so that an out.cpp found afterwards can only come from this
    // script.
    for (const Case& c : cases) {
        support::TempDir dir;
        auto result = compile(dir, c.script);
        EXPECT_EQ(result.exitCode, 1) << c.script;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.script << "\ngot: " << result.err;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.cpp"))
            << "nothing is written for a bad script";
    }
}

} // namespace
