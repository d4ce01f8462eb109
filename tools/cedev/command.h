// cedev's commands. Each command is a file of its own that registers itself with a static
// Registration object; main() finds it by its words ("reg get"), reads its options and runs it:
//
//     static cedev::Registration add({"add", "KIND SUBJECT [OPTIONS]", "adds an item",
//                                     [](cedev::Context& c) {...},
//                                     {{"notes", 0, "TEXT", "the item's notes"}}});
//
// Every command takes -h/--help; its other options are its table's (cmdline/parser.h), and an
// option that is not in it is a bad command line before the command runs. Context::args() holds
// the operands, Context::option() and flag() what was given. A command checks its arguments first
// (Context::usage for bad ones) and then opens the device with Context::openDevice, so that a
// mistyped command line never creates a device.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/parser.h"

namespace cedev {

// The exit codes of every command.
enum Exit : int { Ok = 0, Failure = 1, BadArguments = 2 };

struct Command;

class Context {
public:
    // `commandLine` is the program's arguments as given, after the program's name.
    Context(const Command& command, cmdline::Parsed parsed, std::optional<std::filesystem::path> device,
            std::vector<std::string> commandLine, std::ostream& out, std::ostream& err);
    ~Context();

    const std::vector<std::string>& args() const { return parsed_.operands; }
    // The value given for an option of the command's table (the last one when given twice).
    std::optional<std::string> option(std::string_view name) const { return parsed_.value(name); }
    bool flag(std::string_view name) const { return parsed_.has(name); }
    const cmdline::Parsed& parsed() const { return parsed_; }
    // Every argument the program was started with, for handing the command on to another program.
    const std::vector<std::string>& commandLine() const { return commandLine_; }
    std::ostream& out() { return out_; }
    std::ostream& err() { return err_; }

    // Opens the device named on the command line (or the default one), creating it when missing.
    // False, with the reason reported, when it cannot be read; nothing in it is changed then.
    bool openDevice();

    // Report a bad command line (with the command's usage) or a failure; each returns its exit code.
    int usage(std::string_view reason);
    int fail(std::string_view reason);

private:
    const Command& command_;
    cmdline::Parsed parsed_;
    std::optional<std::filesystem::path> device_;
    std::vector<std::string> commandLine_;
    std::ostream& out_;
    std::ostream& err_;
    bool opened_ = false;
};

struct Command {
    std::string name;      // one or more words: "reg get"
    std::string arguments; // how its arguments read: "KEY [VALUE]"; other forms after a "\n"
    std::string summary;   // a few words for the list of commands (one line of `cedev --help`)
    std::function<int(Context&)> run;
    std::vector<cmdline::Option> options = {}; // besides -h/--help
    std::string description = {};              // more, for `cedev COMMAND --help`
};

class Registration {
public:
    explicit Registration(Command command);
};

// The command's usage, "usage: cedev [--device DIR] NAME ARGUMENTS", one entry per form, wrapped.
std::string usageOf(const Command& command);
// Everything `cedev COMMAND --help` shows.
std::string helpOf(const Command& command);
// The command's options with --help, as parse() reads them.
std::vector<cmdline::Option> optionsOf(const Command& command);

// Every registered command, sorted by name.
std::vector<const Command*> commands();

// The command named by the first words of `words` (the longest match), with how many words its
// name took; null when none matches.
const Command* findCommand(const std::vector<std::string>& words, size_t& used);

} // namespace cedev
