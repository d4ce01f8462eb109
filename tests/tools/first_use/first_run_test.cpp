// The README's first command (scripts/run, on a build made already) as a newcomer meets it: in a
// home of its own, with no display, then under a virtual X display on the first and a second start.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/child_process.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "tool_paths.h"

namespace {

namespace fs = std::filesystem;

class FirstRunTest : public ::testing::Test {
protected:
    // A newcomer's environment: a fresh home, no device chosen, the programs of this build.
    support::Environment environment(bool display) const {
        support::Environment env{{"HOME", home.path().string()},
                                 {"XDG_DATA_HOME", ""},
                                 {"DAYWARDEN_DEVICE", ""},
                                 {"DAYWARDEN_CLOCK", ""},
                                 {"DW_BUILD_DIR", first_use::binaryDir().string()}};
        if (!display) {
            env.insert(env.end(), {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
        } else {
            // The display stack SDL loads (libdbus and the X libraries, not built with the
            // sanitizers) keeps a few blocks to the end; the program's own code is leak-checked by
            // the headless runs.
            env.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
        }
        return env;
    }
    fs::path defaultDevice() const { return home.path() / ".local/share/daywarden/device"; }
    std::string run() const { return (first_use::sourceDir() / "scripts/run").string(); }

    support::TempDir home;
};

TEST_F(FirstRunTest, WithoutADisplayItSaysHowToRunHeadlessAndLeavesNoDevice) {
    support::RunResult result = support::run({run()}, environment(false));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("no display"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("--headless --script"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("shot "), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(defaultDevice()));
}

// xvfb-run's default screen, without server resets: a resetting Xvfb signals xvfb-run when the
// program's connection closes, and a signal during xvfb-run's clean-up makes it fail after the
// program itself succeeded.
constexpr const char* kNoReset = "-screen 0 1280x1024x24 -noreset";

TEST_F(FirstRunTest, TheFirstStartShowsTheDemoWeekInAWindow) {
    const std::string xvfb = first_use::hostProgram("xvfb-run");
    if (!fs::exists(xvfb))
        GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path script = home.path() / "script", shot = home.path() / "week.png",
                   dump = home.path() / "dump.txt";
    std::ofstream(script) << "shot " << shot.string() << "\ndump " << dump.string() << '\n';

    support::RunResult first = support::run(
        {xvfb, "-a", "-s", kNoReset, run(), "--clock", "2026-12-22T09:00", "--script", script.string()},
        environment(true));
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    EXPECT_NE(first.err.find("first start"), std::string::npos) << first.err;
    // The demo around the frozen day, on the default device.
    support::RunResult day =
        support::run({first_use::cedevPath(), "--device", defaultDevice().string(), "day", "2026-12-22"});
    EXPECT_NE(day.out.find("Team meeting"), std::string::npos) << day.out << day.err;
    // The week view in a window: the picture of a screen with text and bars, not one colour.
    EXPECT_NE(support::readFile(dump).find("DWWEEKCAL id=0 text=\"\" rect=(0,48)-(240,294) visible"),
              std::string::npos)
        << support::readFile(dump);
    EXPECT_GT(fs::file_size(shot), 2000u);

    // A second start keeps the device as it is.
    ASSERT_EQ(support::run({first_use::cedevPath(), "--device", defaultDevice().string(), "delete",
                            day.out.substr(0, day.out.find('\t'))})
                  .exitCode,
              0);
    support::RunResult second =
        support::run({xvfb, "-a", "-s", kNoReset, run(), "--script", script.string()}, environment(true));
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.err.find("first start"), std::string::npos) << second.err;
    support::RunResult after =
        support::run({first_use::cedevPath(), "--device", defaultDevice().string(), "day", "2026-12-22"});
    EXPECT_LT(after.out.size(), day.out.size()) << "the demo was made again";
}

} // namespace
