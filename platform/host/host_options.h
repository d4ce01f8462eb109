// daywarden's own command line: the host's options (the device, the window, the clock, a script)
// and the rest, which is the program's command line.
#pragma once

#include <optional>
#include <string>

#include "windows.h"

namespace host {

struct Options {
    std::optional<std::string> device;
    int scale = 0; // 0: fit the desktop
    bool headless = false;
    std::optional<SYSTEMTIME> clock;
    std::optional<std::string> script;
    bool reminders = false;          // only the device's reminder service, no program and no window
    std::optional<std::string> open; // a calendar file to import and show, in the running program if any
    std::u16string commandLine;      // the program's arguments, joined by spaces
};

// The options, or none when the process is to end at once with `exitCode`: 0 after --help or
// --version (their text on stdout), 2 for a bad command line (the reason on stderr).
std::optional<Options> parseHostOptions(int argc, char** argv, int& exitCode);

} // namespace host
