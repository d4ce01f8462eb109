// The command-line reader the host programs share: how operands and options are told apart.
#include <gtest/gtest.h>

#include "cmdline/help_text.h"
#include "cmdline/parser.h"

namespace {

// Each entry has the long name, the short letter or 0 for none, the value's name, empty for a
// plain flag, and the help text. "device" and "demo" share "de" on purpose, for the ambiguity
// case.
const std::vector<cmdline::Option> options = {
    {"device", 0, "DIR", "the device"},
    {"demo", 0, "", "a demo"},
    {"verbose", 'v', "", "say more"},
    {"output", 'o', "FILE", "where to write"},
};

using Strings = std::vector<std::string>;

TEST(ParserTest, OperandsKeepTheirPlacesAmongOptionsAndADashIsOne) {
    struct Case {
        Strings args;
        Strings operands;
        // Options in the order given, under their long names even when typed short, with an empty
        // value for a flag. A repeated option is listed each time.
        std::vector<std::pair<std::string, std::string>> given;
    } cases[] = {
        {{"a", "--device", "d", "b", "-", "-v"}, {"a", "b", "-"}, {{"device", "d"}, {"verbose", ""}}},
        {{"--device=x=y", "-ofile", "-o", "-"}, {}, {{"device", "x=y"}, {"output", "file"}, {"output", "-"}}},
        {{"--dev", "d", "--demo"}, {}, {{"device", "d"}, {"demo", ""}}},
        {{"a", "--", "--device", "-v"}, {"a", "--device", "-v"}, {}},
        {{"--output", "--device"}, {}, {{"output", "--device"}}}, // a value may look like an option
    };
    // Among the cases, "--device=x=y" splits at the first equals sign only, "--dev" is enough
    // because "demo" differs at the third letter, and "--" is dropped while all that follows it
    // becomes operands.
    for (const Case& c : cases) {
        cmdline::Parsed parsed = cmdline::parse(c.args, options);
        EXPECT_EQ(parsed.error, "") << c.args[0];
        EXPECT_EQ(parsed.operands, c.operands) << c.args[0];
        EXPECT_EQ(parsed.given, c.given) << c.args[0];
    }
    // Of a repeated option, value() returns the last.
    EXPECT_EQ(cmdline::parse({"-o", "a", "-o", "b"}, options).value("output"), "b");
}

TEST(ParserTest, TheFirstOperandEndsTheOptionsBeforeACommand) {
    // "--tz" is not in the table, so it would be an error if parsing went on past "import".
    cmdline::Parsed parsed =
        cmdline::parse({"-v", "import", "--tz", "UTC", "-"}, options, cmdline::Operands::EndOptions);
    EXPECT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.has("verbose"));
    EXPECT_EQ(parsed.operands, (Strings{"import", "--tz", "UTC", "-"}));
}

TEST(ParserTest, BadCommandLinesAreNamed) {
    struct Case {
        Strings args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus=1'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--de"}, "'--de' is ambiguous: --device, --demo"},
        {{"--device"}, "--device needs a value (DIR)"},
        {{"-o"}, "--output needs a value (FILE)"},
        {{"--verbose=yes"}, "--verbose takes no value"},
    };
    // Unknown options are quoted as typed, value included, while a missing value is reported under
    // the long name even for "-o".
    for (const Case& c : cases)
        EXPECT_EQ(cmdline::parse(c.args, options).error, c.error) << c.args[0];
}

TEST(HelpTextTest, WrapsAtTheWidthUnderItsColumn) {
    // "three four" under the indent of 4 would take 14 characters, over the width of 12, so "four"
    // gets its own line.
    EXPECT_EQ(cmdline::wrap("one two three four", 4, 2, 12), "one two\n    three\n    four\n");
    // A word longer than the line stands alone; characters, not bytes, are counted.
    EXPECT_EQ(cmdline::wrap("a abcdefghijklmno b", 0, 0, 8), "a\nabcdefghijklmno\nb\n");
    // Seven characters but 13 bytes in UTF-8, so counting bytes would break this line.
    EXPECT_EQ(cmdline::wrap("ääää ää", 0, 0, 7), "ääää ää\n");
    EXPECT_EQ(cmdline::optionList({{"help", 'h', "", "show this text"}, {"scale", 0, "N", "how large"}}),
              "  -h, --help     show this text\n"
              "      --scale N  how large\n");
}

} // namespace
