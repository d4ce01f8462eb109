// cedev [--device DIR] COMMAND ...: the device tool.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "command.h"

namespace {

void printHelp(std::ostream& out) {
    out << "usage: cedev [--device DIR] COMMAND [ARGUMENTS]\n"
           "\n"
           "Works on a device directory: DIR, else $DAYWARDEN_DEVICE, else\n"
           "$XDG_DATA_HOME/daywarden/device. A missing device is created.\n"
           "\n"
           "options:\n"
           "  --device DIR  the device directory\n"
           "  --help        this text; after a command, how to call it\n"
           "  --version     the version of cedev\n"
           "\n"
           "commands:\n";
    size_t width = 0;
    for (const cedev::Command* command : cedev::commands())
        width = std::max(width, command->name.size() + 1 + command->arguments.size());
    for (const cedev::Command* command : cedev::commands()) {
        std::string call = command->name + " " + command->arguments;
        out << "  " << call << std::string(width - call.size() + 2, ' ') << command->summary << '\n';
    }
    out << "\nexit status: 0 done, 1 failed (a missing key, an unreadable device), 2 bad arguments\n";
}

int badArguments(const std::string& reason) {
    std::cerr << "cedev: " << reason << " (see cedev --help)\n";
    return cedev::BadArguments;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<std::filesystem::path> device;
    size_t next = 0;
    for (; next < args.size() && args[next].starts_with("-"); ++next) {
        const std::string& option = args[next];
        if (option == "--help" || option == "-h") {
            printHelp(std::cout);
            return cedev::Ok;
        }
        if (option == "--version") {
            std::cout << "cedev " << DW_VERSION << '\n';
            return cedev::Ok;
        }
        if (option == "--device") {
            if (next + 1 >= args.size() || args[next + 1].empty())
                return badArguments("--device needs a directory");
            device = args[++next];
        } else if (option.starts_with("--device=") && option.size() > 9) {
            device = option.substr(9);
        } else if (option == "--") {
            ++next;
            break;
        } else {
            return badArguments("unknown option " + option);
        }
    }
    std::vector<std::string> words(args.begin() + static_cast<long>(next), args.end());
    if (words.empty())
        return badArguments("no command given");
    size_t used = 0;
    const cedev::Command* command = cedev::findCommand(words, used);
    if (!command)
        return badArguments("unknown command '" + words[0] + (words.size() > 1 ? " " + words[1] : "") + "'");
    std::vector<std::string> rest(words.begin() + static_cast<long>(used), words.end());
    if (rest.size() == 1 && (rest[0] == "--help" || rest[0] == "-h")) {
        std::cout << "usage: cedev [--device DIR] " << command->name << ' ' << command->arguments << '\n'
                  << command->summary << '\n';
        return cedev::Ok;
    }
    cedev::Context context(*command, std::move(rest), device, std::cout, std::cerr);
    return command->run(context);
}
