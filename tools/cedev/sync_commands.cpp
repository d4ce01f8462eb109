/*
 * Builds the descriptions of the sync commands from fixed texts, filled in by position, and moves
 * the caller's run function into each, so that programs which run them differently still show the
 * same names, arguments and help.
 */
#include "sync_commands.h"

namespace cedev {

Command syncAddCommand(CommandRun run) {
    return {"sync add",
            "NAME URL [--user USER] [--allow-http]",
            "adds a sync account",
            std::move(run),
            {{"user", 0, "USER", "the user of a CalDAV account"},
             {"allow-http", 0, "", "lets a CalDAV account use plain HTTP to another host"}},
            "URL is a CalDAV calendar (https://...; http:// only to this machine or with "
            "--allow-http), whose password is read from standard input, or a vdir: a directory "
            "of one .ics file per item, as vdirsyncer and khal keep a calendar (a path or "
            "file://). NAME has letters, digits, '-', '_' and '.'."};
}

Command syncListCommand(CommandRun run) {
    return {"sync list", "", "lists the sync accounts: name, kind, URL, user", std::move(run)};
}

Command syncRemoveCommand(CommandRun run) {
    return {"sync remove", "NAME", "removes a sync account (the items stay)", std::move(run)};
}

// This name is also the first word of the other three, so `sync list` has to match the longer name
// before list can be taken as an account's NAME.
Command syncRunCommand(CommandRun run) {
    return {"sync", "[NAME]", "syncs an account (every account without NAME) both ways", std::move(run)};
}

} // namespace cedev
