// cedev [--device DIR] COMMAND ...: the device tool.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "cmdline/help_text.h"
#include "cmdline/parser.h"
#include "command.h"

namespace {

const std::vector<cmdline::Option> options = {
    {"device", 0, "DIR", "the device directory"},
    {"help", 'h', "", "show this text; after a command, how to call it"},
    {"version", 0, "", "show the version of cedev"},
};

void printHelp(std::ostream& out) {
    out << "usage: cedev [--device DIR] COMMAND [ARGUMENTS]\n"
           "\n"
        << cmdline::wrap("Works on a device directory: DIR, else $DAYWARDEN_DEVICE, else "
                         "$XDG_DATA_HOME/daywarden/device. A missing device is created.",
                         0)
        << "\noptions:\n"
        << cmdline::optionList(options) << "\ncommands:\n";
    size_t width = 0;
    for (const cedev::Command* command : cedev::commands())
        width = std::max(width, command->name.size());
    for (const cedev::Command* command : cedev::commands())
        out << "  " << command->name << std::string(width - command->name.size() + 2, ' ') << command->summary
            << '\n';
    out << "\n"
        << cmdline::wrap("'cedev COMMAND --help' shows a command's arguments and options. Exit status: 0 "
                         "done, 1 failed (nothing imported, a missing key, an unreadable device), 2 bad "
                         "arguments.",
                         0);
}

// SQLite's process-wide settings for a run of one command, made before its first connection.
// By default every page cache (the registry's, the store's, its temporary tables') starts with a
// block of twenty page slots, each written at once: fresh memory the kernel must fault in, of
// which a short command reads a few pages. And the memory statistics, which nothing here reads,
// take a lock and a size lookup on every allocation.
void setUpSqlite() {
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

int badArguments(const std::string& reason) {
    std::cerr << "cedev: " << reason << " (see cedev --help)\n";
    return cedev::BadArguments;
}

} // namespace

int main(int argc, char** argv) {
    setUpSqlite();
    std::vector<std::string> commandLine(argv + 1, argv + argc);
    cmdline::Parsed parsed = cmdline::parse(commandLine, options, cmdline::Operands::EndOptions);
    if (!parsed.error.empty())
        return badArguments(parsed.error);
    if (parsed.has("help")) {
        printHelp(std::cout);
        return cedev::Ok;
    }
    if (parsed.has("version")) {
        std::cout << "cedev " << DW_VERSION << '\n';
        return cedev::Ok;
    }
    std::optional<std::filesystem::path> device;
    if (std::optional<std::string> dir = parsed.value("device")) {
        if (dir->empty())
            return badArguments("--device needs a directory");
        device = *dir;
    }
    const std::vector<std::string>& words = parsed.operands;
    if (words.empty())
        return badArguments("no command given");
    size_t used = 0;
    const cedev::Command* command = cedev::findCommand(words, used);
    if (!command)
        return badArguments("unknown command '" + words[0] + (words.size() > 1 ? " " + words[1] : "") + "'");
    std::vector<std::string> rest(words.begin() + static_cast<long>(used), words.end());
    cmdline::Parsed arguments = cmdline::parse(rest, cedev::optionsOf(*command));
    if (!arguments.error.empty()) {
        std::cerr << "cedev " << command->name << ": " << arguments.error << '\n' << cedev::usageOf(*command);
        return cedev::BadArguments;
    }
    if (arguments.has("help")) {
        std::cout << cedev::helpOf(*command);
        return cedev::Ok;
    }
    cedev::Context context(*command, std::move(arguments), device, std::move(commandLine), std::cout,
                           std::cerr);
    return command->run(context);
}
