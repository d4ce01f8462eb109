// Command lines of the host programs (daywarden, cedev, calgen), read with the C library's
// getopt_long so that they follow the conventions of every other Linux program: -h and --help,
// --name=value and --name value, unambiguous abbreviations of long names, "--" before operands that
// look like options, and "-" as an ordinary operand (standard input or output where a file is taken).
//
//     const std::vector<cmdline::Option> options = {
//         {"device", 0, "DIR", "the device directory"},
//         {"help", 'h', "", "show this text"},
//     };
//     cmdline::Parsed parsed = cmdline::parse(args, options);
//     if (!parsed.error.empty()) ...                 // "unknown option '--bogus'"
//     if (auto dir = parsed.value("device")) ...
//
// A program adds an option by adding a line to its table; the help text is made from the same table
// (cmdline/help_text.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cmdline {

struct Option {
    std::string name;  // the long name, without the dashes: "device"
    char letter = 0;   // the short form ('h' for -h), or 0 for none
    std::string value; // what its value is called ("DIR"); empty for an option that takes none
    std::string help;  // what it does, one sentence for the help text
};

// Where operands may stand.
enum class Operands {
    Anywhere,  // among the options, kept in their order (a program's own arguments)
    EndOptions // the first operand ends the options: what follows is a command and its arguments
};

struct Parsed {
    std::vector<std::pair<std::string, std::string>> given; // long name and value, in command-line order
    std::vector<std::string> operands;
    std::string error; // why the command line is wrong; empty when it was read

    bool has(std::string_view name) const;
    // The value given last (a later option overrides an earlier one), or none.
    std::optional<std::string> value(std::string_view name) const;
};

// Reads `args` (without the program's name) against `options`.
Parsed parse(const std::vector<std::string>& args, const std::vector<Option>& options,
             Operands operands = Operands::Anywhere);

} // namespace cmdline
