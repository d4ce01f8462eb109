// The command lines of the programs a user runs: --help and --version answer on stdout, bad
// arguments end with status 2 and a reason on the first line of stderr, and neither creates the
// device they would have worked on.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "tool_paths.h"

namespace {

enum class Tool { Daywarden, Cedev, Calgen };

std::string pathOf(Tool tool) {
    switch (tool) {
    case Tool::Daywarden:
        return first_use::daywardenPath();
    case Tool::Cedev:
        return first_use::cedevPath();
    case Tool::Calgen:
        return first_use::calgenPath();
    }
    // Reached only by a value outside the enumerators. The empty path then fails the test's check
    // that the program exists.
    return {};
}

// One row of the table below: a command line and the answer it must get. `name` becomes the end of
// the test's name, so it has to be unique and made of letters, digits and underscores.
struct Call {
    const char* name;
    Tool tool;
    std::vector<std::string> args;
    int exitCode;
    std::string expected; // in stdout for status 0, in the first line of stderr otherwise
};

// Text without a newline comes back whole, since substr then runs to the end; empty text gives an
// empty line.
std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Call.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Call& call, std::ostream* out) {
    *out << call.name;
}

class CommandLineTest : public ::testing::TestWithParam<Call> {};

TEST_P(CommandLineTest, AnswersAndLeavesNoDevice) {
    const Call& call = GetParam();
    const std::string program = pathOf(call.tool);
    // Stops before the run, so a program that was not built is reported as such and not as a wrong
    // exit status.
    ASSERT_TRUE(std::filesystem::exists(program)) << program << " is not built";
    support::TempDir dir;
    // Only named here, never created, so if it exists after the run the program made it.
    const std::filesystem::path device = dir.path() / "device";
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), call.args.begin(), call.args.end());

    // The device goes in through the environment, which leaves the row's arguments exactly as the
    // table gives them.
    support::RunResult result = support::run(argv, {{"DAYWARDEN_DEVICE", device.string()}});

    EXPECT_EQ(result.exitCode, call.exitCode) << result.out << result.err;
    // The two streams exclude each other: an answer leaves stderr empty, a refusal leaves stdout
    // empty. The expected text may stand anywhere in an answer, but a refusal must have it on the
    // first line, so a usage text further down cannot satisfy the row.
    if (call.exitCode == 0) {
        EXPECT_NE(result.out.find(call.expected), std::string::npos) << result.out;
        EXPECT_EQ(result.err, "");
    } else {
        EXPECT_EQ(result.out, "");
        EXPECT_NE(firstLine(result.err).find(call.expected), std::string::npos) << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(device)) << "the call made a device";
}

// Each row becomes a test of its own, such as
// Tools/CommandLineTest.AnswersAndLeavesNoDevice/CedevHelp; without the function at the end the
// rows would carry numbers instead of names. `expected` is matched as a substring, so a row needs
// just the part of the message that tells its case from others.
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
        Call{"DaywardenShortHelp", Tool::Daywarden, {"-h"}, 0, "--scale N"},
        Call{"DaywardenScaleWithEquals", Tool::Daywarden, {"--scale=9"}, 2, "--scale wants 1 to 8, not '9'"},
        Call{"DaywardenScaleNotANumber", Tool::Daywarden, {"--scale", "2x"}, 2, "not '2x'"},
        Call{"DaywardenFlagWithValue", Tool::Daywarden, {"--headless=yes"}, 2, "--headless takes no value"},
        Call{"DaywardenAmbiguous", Tool::Daywarden, {"--s", "1"}, 2, "'--s' is ambiguous: --scale, --script"},
        Call{"DaywardenUnknownShort", Tool::Daywarden, {"-x"}, 2, "unknown option '-x'"},
        Call{"DaywardenEmptyDevice", Tool::Daywarden, {"--device="}, 2, "--device needs a directory"},
        Call{"DaywardenHelpAmongProgramArguments", Tool::Daywarden, {"note", "--help"}, 0, "--device DIR"},
        Call{"DaywardenHelpNamesOpen", Tool::Daywarden, {"--help"}, 0, "--open FILE"},
        Call{"DaywardenOpenWithoutFile", Tool::Daywarden, {"--open"}, 2, "--open needs a value"},
        Call{"DaywardenOpenWithReminders",
             Tool::Daywarden,
             {"--open", "a.ics", "--reminders"},
             2,
             "--open and --reminders cannot be used together"},
        Call{"CedevHelp", Tool::Cedev, {"--help"}, 0, "usage: cedev"},
        Call{"CedevVersion", Tool::Cedev, {"--version"}, 0, "cedev "},
        Call{"CedevCommandHelp", Tool::Cedev, {"import", "--help"}, 0, "import [--tz ZONE] FILE"},
        Call{"CedevUnknownOption", Tool::Cedev, {"--bogus"}, 2, "cedev: unknown option '--bogus'"},
        Call{"CedevNoCommand", Tool::Cedev, {}, 2, "no command"},
        Call{"CedevShortHelp", Tool::Cedev, {"-h"}, 0, "commands:"},
        Call{"CedevDeviceWithEquals",
             Tool::Cedev,
             {"--device=/nonexistent/device", "day", "-h"},
             0,
             "usage: cedev [--device DIR] day"},
        Call{"CedevEmptyDevice", Tool::Cedev, {"--device=", "tasks"}, 2, "--device needs a directory"},
        Call{"CedevCommandHelpAfterArguments", Tool::Cedev, {"import", "a.ics", "--help"}, 0, "--tz ZONE"},
        Call{"CedevOptionAfterCommandIsTheCommands",
             Tool::Cedev,
             {"tasks", "--device", "d"},
             2,
             "cedev tasks: unknown option '--device'"},
        Call{"CedevUnknownCommand", Tool::Cedev, {"frobnicate"}, 2, "'frobnicate'"},
        Call{"CedevDeviceWithoutDirectory", Tool::Cedev, {"--device"}, 2, "--device needs a value (DIR)"},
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
        Call{"CalgenShortHelp", Tool::Calgen, {"-h"}, 0, "--appointments N"},
        Call{"CalgenYearsWithEquals",
             Tool::Calgen,
             {"--years=101"},
             2,
             "--years 101 is out of range (1 to 100)"},
        Call{"CalgenUnknownOption", Tool::Calgen, {"--bogus"}, 2, "calgen: unknown option '--bogus'"},
        Call{"CalgenMissingValue", Tool::Calgen, {"--tasks"}, 2, "--tasks needs a value (N)"},
        Call{"CalgenTwoFiles", Tool::Calgen, {"a.ics", "b.ics"}, 2, "more than one output file"}),
    [](const ::testing::TestParamInfo<Call>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Lines over 80 columns, counted in characters.
std::vector<std::string> longLines(const std::string& text) {
    std::vector<std::string> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        size_t columns = 0;
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "é", the bytes C3
        // A9, adds one column. A tab or a double-width character also adds one.
        for (char c : line)
            columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        // A line of exactly 80 columns fits; one of 81 is returned.
        if (columns > 80)
            found.push_back(line);
    }
    return found;
}

// Every help text fits a terminal; cedev lists each command on one line, and each listed command
// answers --help with its whole usage.
TEST(HelpTextTest, FitsEightyColumnsWithOneLinePerCedevCommand) {
    for (const std::string& program : {first_use::daywardenPath(), first_use::calgenPath()}) {
        support::RunResult help = support::run({program, "--help"});
        EXPECT_EQ(help.exitCode, 0) << program;
        // Comparing with an empty vector, rather than asking whether the result is empty, makes a
        // failure print the lines that are too long.
        EXPECT_EQ(longLines(help.out), std::vector<std::string>{}) << program;
    }
    support::RunResult help = support::run({first_use::cedevPath(), "--help"});
    // The rest of the test parses this output, so a failed run ends it here.
    ASSERT_EQ(help.exitCode, 0);
    EXPECT_EQ(longLines(help.out), std::vector<std::string>{});
    // 11 is the length of "\ncommands:\n", so reading starts at the first command's line. The loop
    // below takes the first blank line as the end of the list.
    std::istringstream lines(help.out.substr(help.out.find("\ncommands:\n") + 11));
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line) && !line.empty();) {
        // "  reg get     prints ...": the name ends at the first run of two spaces.
        ASSERT_TRUE(line.starts_with("  ")) << line;
        // The search starts at 2 to pass the indent. In "  reg get     prints" the gap is found at
        // 9, and the 7 characters from 2 are "reg get"; the single space inside the name does not
        // end it.
        size_t gap = line.find("  ", 2);
        ASSERT_NE(gap, std::string::npos) << line;
        names.push_back(line.substr(2, gap - 2));
    }
    // The loop below checks nothing when the list is empty, so this minimum keeps a misread help
    // text from passing. It is a lower bound, so adding a command needs no change here.
    EXPECT_GE(names.size(), 10u) << help.out;
    for (const std::string& name : names) {
        std::vector<std::string> argv{first_use::cedevPath()};
        // A name of two words has to reach cedev as two arguments, as a shell would pass them:
        // "reg get" gives the argument list cedev, reg, get, --help.
        std::istringstream words(name);
        for (std::string word; words >> word;)
            argv.push_back(word);
        argv.push_back("--help");
        support::RunResult usage = support::run(argv);
        EXPECT_EQ(usage.exitCode, 0) << name;
        // The usage must open with the name exactly as the list spells it, which ties the two help
        // texts together. The check after it looks for the options part, so a bare usage line is
        // not enough.
        EXPECT_TRUE(usage.out.starts_with("usage: cedev [--device DIR] " + name)) << usage.out;
        EXPECT_NE(usage.out.find("-h, --help"), std::string::npos) << usage.out;
        EXPECT_EQ(longLines(usage.out), std::vector<std::string>{}) << name;
    }
}

// "-" is standard output for calgen, as for cedev export.
TEST(HelpTextTest, CalgenWritesToStandardOutputForADash) {
    // One appointment and no series or tasks keep the output small. The counts are given in both
    // spellings, "--series=0" and "--tasks 0".
    support::RunResult written =
        support::run({first_use::calgenPath(), "--appointments", "1", "--series=0", "--tasks", "0", "-"});
    EXPECT_EQ(written.exitCode, 0) << written.err;
    // The calendar must be the very first thing on stdout, so that it can be piped on. The summary
    // is therefore looked for on stderr, where it also has to use the singular for one
    // appointment.
    EXPECT_TRUE(written.out.starts_with("BEGIN:VCALENDAR")) << written.out.substr(0, 80);
    EXPECT_NE(written.err.find("calgen: 1 appointment, 0 series"), std::string::npos) << written.err;
}

} // namespace
