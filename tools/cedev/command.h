// cedev's commands. Each command is a file of its own that registers itself with a static
// Registration object; main() finds it by its words ("reg get") and runs it:
//
//     static cedev::Registration add({"add", "KIND FIELDS...", "adds an item", [](cedev::Context& c) {...}});
//
// A command checks its arguments first (Context::usage for bad ones) and then opens the device with
// Context::openDevice, so that a mistyped command line never creates a device.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cedev {

// The exit codes of every command.
enum Exit : int { Ok = 0, Failure = 1, BadArguments = 2 };

struct Command;

class Context {
public:
    Context(const Command& command, std::vector<std::string> args,
            std::optional<std::filesystem::path> device, std::ostream& out, std::ostream& err);
    ~Context();

    const std::vector<std::string>& args() const { return args_; }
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
    std::vector<std::string> args_;
    std::optional<std::filesystem::path> device_;
    std::ostream& out_;
    std::ostream& err_;
    bool opened_ = false;
};

struct Command {
    std::string name;      // one or more words: "reg get"
    std::string arguments; // how its arguments read: "KEY [VALUE]"
    std::string summary;   // one line for --help
    std::function<int(Context&)> run;
};

class Registration {
public:
    explicit Registration(Command command);
};

// Every registered command, sorted by name.
std::vector<const Command*> commands();

// The command named by the first words of `words` (the longest match), with how many words its
// name took; null when none matches.
const Command* findCommand(const std::vector<std::string>& words, size_t& used);

} // namespace cedev
