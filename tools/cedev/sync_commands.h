// The sync commands as the user calls them: `cedev sync add NAME URL --user U`, `cedev sync list`,
// `cedev sync remove NAME`, `cedev sync [NAME]`. They run in cedev-sync, a program of their own
// installed beside cedev, so that cedev's other commands start without libcurl and libxml2 (and
// the shared ICU and C++ runtime libxml2 brings). cedev lists them, checks their command line and
// answers their --help from these same descriptions, then hands the command to cedev-sync; each
// function gives the command's description with the function that runs it in that program.
#pragma once

#include <functional>

#include "command.h"

namespace cedev {

using CommandRun = std::function<int(Context&)>;

Command syncAddCommand(CommandRun run);
Command syncListCommand(CommandRun run);
Command syncRemoveCommand(CommandRun run);
Command syncRunCommand(CommandRun run);

// The program that runs the sync commands, its name beside cedev's own executable.
inline constexpr const char* syncProgramName = "cedev-sync";

} // namespace cedev
