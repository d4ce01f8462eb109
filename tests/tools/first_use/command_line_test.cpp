// The command lines of the programs a user runs: --help and --version answer on stdout, bad
// arguments end with status 2 and a reason on the first line of stderr, and neither creates the
// device they would have worked on.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "tool_paths.h"

namespace {

enum class Tool { Daywarden, Cedev, Calgen };

// The switch names each enumerator and has no default, so a compiler that warns about unhandled
// cases points at a Tool added without a path. The empty string at the end is for a value outside
// the enum.
std::string pathOf(Tool tool) {
    switch (tool) {
    case Tool::Daywarden:
        return first_use::daywardenPath();
    case Tool::Cedev:
        return first_use::cedevPath();
    case Tool::Calgen:
        return first_use::calgenPath();
    }
    return {};
}

struct Call {
    // Becomes the last part of the gtest name, so it must be unique in the table and hold nothing
    // but ASCII letters, digits and underscores.
    const char* name;
    Tool tool;
    std::vector<std::string> args;
    int exitCode;
    std::string expected; // in stdout for status 0, in the first line of stderr otherwise
};

// Without a newline find gives npos and substr returns the whole text, so an empty or unterminated
// message works too.
std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Call;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const Call& call, std::ostream* out) {
    *out << call.name;
}

class CommandLineTest : public ::testing::TestWithParam<Call> {};

TEST_P(CommandLineTest, AnswersAndLeavesNoDevice) {
    const Call& call = GetParam();
    const std::string program = pathOf(call.tool);
    ASSERT_TRUE(std::filesystem::exists(program)) << program << " is not built";
    support::TempDir dir;
    // Just a name at this point: nothing here creates the directory, so finding it at the end
    // means the program did.
    const std::filesystem::path device = dir.path() / "device";
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), call.args.begin(), call.args.end());

    // The device goes in through the environment, which keeps the arguments exactly as the table
    // has them; CedevNoCommand really runs with none.
    support::RunResult result = support::run(argv, {{"DAYWARDEN_DEVICE", device.string()}});

    EXPECT_EQ(result.exitCode, call.exitCode) << result.out << result.err;
    // Each outcome has one stream and the other must stay empty: a warning beside a good --help
    // fails the test, as does usage text on stdout beside an error.
    if (call.exitCode == 0) {
        EXPECT_NE(result.out.find(call.expected), std::string::npos) << result.out;
        EXPECT_EQ(result.err, "");
    } else {
        EXPECT_EQ(result.out, "");
        EXPECT_NE(firstLine(result.err).find(call.expected), std::string::npos) << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(device)) << "the call made a device";
}

// The expected texts are searched for as substrings, so "cedev " leaves the version number open
// and "'someday'" leaves the rest of the message free.
INSTANTIATE_TEST_SUITE_P(
    Tools, CommandLineTest,
    ::testing::Values(
        Call{"DaywardenHelp", Tool::Daywarden, {"--help"}, 0, "--device DIR"},
        Call{"DaywardenScaleZero", Tool::Daywarden, {"--scale", "0"}, 2, "daywarden: --scale"},
        Call{"DaywardenBadClock", Tool::Daywarden, {"--clock", "tomorrow"}, 2, "'tomorrow'"},
        Call{"DaywardenScriptWithoutFile", Tool::Daywarden, {"--script"}, 2, "--script needs a value"},
        Call{"DaywardenVersion", Tool::Daywarden, {"--version"}, 0, "daywarden "},
        Call{
            "DaywardenUnknownOption", Tool::Daywarden, {"--bogus"}, 2, "daywarden: unknown option '--bogus'"},
        Call{"CedevHelp", Tool::Cedev, {"--help"}, 0, "usage: cedev"},
        Call{"CedevVersion", Tool::Cedev, {"--version"}, 0, "cedev "},
        Call{"CedevCommandHelp", Tool::Cedev, {"import", "--help"}, 0, "import [--tz ZONE] FILE"},
        Call{"CedevUnknownOption", Tool::Cedev, {"--bogus"}, 2, "cedev: unknown option --bogus"},
        Call{"CedevNoCommand", Tool::Cedev, {}, 2, "no command"},
        Call{"CedevUnknownCommand", Tool::Cedev, {"frobnicate"}, 2, "'frobnicate'"},
        Call{"CedevDeviceWithoutDirectory", Tool::Cedev, {"--device"}, 2, "--device needs a directory"},
        Call{"CedevImportWithoutFile", Tool::Cedev, {"import"}, 2, "no FILE"},
        Call{"CedevImportMissingFile",
             Tool::Cedev,
             {"import", "/nonexistent/calendar.ics"},
             2,
             "/nonexistent/calendar.ics"},
        Call{"CedevImportUnknownZone",
             Tool::Cedev,
             {"import", "--tz", "Mars/Olympus", "x.ics"},
             2,
             "Mars/Olympus"},
        Call{"CedevDayNotADate", Tool::Cedev, {"day", "someday"}, 2, "'someday'"},
        Call{"CalgenHelp", Tool::Calgen, {"--help"}, 0, "usage: calgen"},
        Call{"CalgenVersion", Tool::Calgen, {"--version"}, 0, "calgen "},
        Call{"CalgenBadSeed", Tool::Calgen, {"--seed", "x"}, 2, "--seed"},
        Call{"CalgenTwoFiles", Tool::Calgen, {"a.ics", "b.ics"}, 2, "more than one output file"}),
    [](const ::testing::TestParamInfo<Call>& info) { return std::string(info.param.name); });

} // namespace
