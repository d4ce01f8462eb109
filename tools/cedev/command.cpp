#include "command.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <iostream>
#include <sstream>

#include "cmdline/help_text.h"
#include "device/device.h"

namespace cedev {

namespace {

// Built on first use: registrations run during static initialisation, in no fixed order.
std::deque<Command>& table() {
    static std::deque<Command> commands;
    return commands;
}

// How many of `words`, from the first, spell the command's `name` ("reg get"): 0 when they do not
// begin with it. Every run looks through the whole table before its command starts, so this reads
// the names in place instead of making a stream and strings for each.
size_t wordsMatched(std::string_view name, const std::vector<std::string>& words) {
    constexpr std::string_view blanks = " \t\n\v\f\r";
    size_t used = 0;
    for (size_t at = name.find_first_not_of(blanks); at != std::string_view::npos;
         at = name.find_first_not_of(blanks, at)) {
        size_t end = std::min(name.find_first_of(blanks, at), name.size());
        if (used == words.size() || words[used] != name.substr(at, end - at))
            return 0;
        ++used;
        at = end;
    }
    return used;
}

} // namespace

Registration::Registration(Command command) {
    table().push_back(std::move(command));
}

std::string usageOf(const Command& command) {
    std::string out;
    std::istringstream forms(command.arguments);
    bool first = true;
    for (std::string form; std::getline(forms, form); first = false) {
        std::string head =
            std::string(first ? "usage: " : "       ") + "cedev [--device DIR] " + command.name;
        // The form's own words wrap a little to the right of the program's name.
        out += head + (form.empty() ? "\n" : " " + cmdline::wrap(form, 11, head.size() + 1));
    }
    if (first)
        out = "usage: cedev [--device DIR] " + command.name + '\n';
    return out;
}

std::vector<cmdline::Option> optionsOf(const Command& command) {
    std::vector<cmdline::Option> options = command.options;
    options.push_back({"help", 'h', "", "show this text"});
    return options;
}

std::string helpOf(const Command& command) {
    std::string text = command.summary + '.';
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (!command.description.empty())
        text += ' ' + command.description;
    return usageOf(command) + '\n' + cmdline::wrap(text, 0) + "\noptions:\n" +
           cmdline::optionList(optionsOf(command));
}

std::vector<const Command*> commands() {
    std::vector<const Command*> sorted;
    for (const Command& command : table())
        sorted.push_back(&command);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return sorted;
}

const Command* findCommand(const std::vector<std::string>& words, size_t& used) {
    const Command* best = nullptr;
    used = 0;
    for (const Command& command : table()) {
        if (size_t matched = wordsMatched(command.name, words); matched > used) {
            best = &command;
            used = matched;
        }
    }
    return best;
}

Context::Context(const Command& command, cmdline::Parsed parsed, std::optional<std::filesystem::path> device,
                 std::vector<std::string> commandLine, std::ostream& out, std::ostream& err)
    : command_(command), parsed_(std::move(parsed)), device_(std::move(device)),
      commandLine_(std::move(commandLine)), out_(out), err_(err) {}

Context::~Context() {
    if (opened_)
        device::close();
}

bool Context::openDevice() {
    if (opened_)
        return true;
    if (std::optional<std::string> error = device::open(device::locate(device_))) {
        fail(*error);
        return false;
    }
    opened_ = true;
    return true;
}

int Context::usage(std::string_view reason) {
    err_ << "cedev " << command_.name << ": " << reason << '\n' << usageOf(command_);
    return BadArguments;
}

int Context::fail(std::string_view reason) {
    err_ << "cedev " << command_.name << ": " << reason << '\n';
    return Failure;
}

} // namespace cedev
