#include "command.h"

#include <algorithm>
#include <deque>
#include <iostream>
#include <sstream>

#include "device/device.h"

namespace cedev {

namespace {

// Built on first use: registrations run during static initialisation, in no fixed order.
std::deque<Command>& table() {
    static std::deque<Command> commands;
    return commands;
}

std::vector<std::string> wordsOf(const std::string& name) {
    std::istringstream in(name);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

} // namespace

Registration::Registration(Command command) {
    table().push_back(std::move(command));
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
        std::vector<std::string> name = wordsOf(command.name);
        if (name.size() > used && name.size() <= words.size() &&
            std::equal(name.begin(), name.end(), words.begin())) {
            best = &command;
            used = name.size();
        }
    }
    return best;
}

Context::Context(const Command& command, std::vector<std::string> args,
                 std::optional<std::filesystem::path> device, std::ostream& out, std::ostream& err)
    : command_(command), args_(std::move(args)), device_(std::move(device)), out_(out), err_(err) {}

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
    err_ << "cedev " << command_.name << ": " << reason << "\nusage: cedev [--device DIR] " << command_.name
         << ' ' << command_.arguments << '\n';
    return BadArguments;
}

int Context::fail(std::string_view reason) {
    err_ << "cedev " << command_.name << ": " << reason << '\n';
    return Failure;
}

} // namespace cedev
