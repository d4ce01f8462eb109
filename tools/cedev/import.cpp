// cedev import [--tz ZONE] FILE...: iCalendar, vCalendar 1.0 and vCard files into the store; "-"
// reads standard input.
#include <filesystem>
#include <iostream>
#include <iterator>
#include <ostream>

#include "command.h"
#include "poom/calendar_import.h"
#include "store_access.h"

namespace cedev {

namespace {

// Adds a plain "s" for any count but 1: "0 tasks", "1 task", "2 tasks". `what` must be a noun that
// forms its plural that way.
std::string counted(int count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// Checks the zone and every file name before the store is opened, so one bad name stops the whole
// command with nothing imported. After that the files are taken in order, and one that fails does
// not stop the rest.
int import(Context& context) {
    // The default policy stands unless --tz is given. It is optional only to catch an unknown
    // zone, so past this block it holds a value and can be dereferenced.
    std::optional<poom::TimeZonePolicy> policy = poom::TimeZonePolicy();
    if (std::optional<std::string> zone = context.option("tz")) {
        policy = poom::TimeZonePolicy::named(*zone);
        if (!policy)
            return context.usage("'" + *zone + "' is not a time zone of the time zone database");
    }
    const std::vector<std::string>& files = context.args();
    if (files.empty())
        return context.usage("no FILE given");
    for (const std::string& file : files)
        if (file != "-" && !std::filesystem::is_regular_file(file))
            return context.usage("'" + file + "' is not a readable file");
    PoomSession session;
    if (!session.open(context))
        return Failure;
    int status = Ok;
    for (const std::string& file : files) {
        poom::ImportResult result =
            file == "-" ? poom::importStream(std::cin, "stdin", *policy) : poom::importFile(file, *policy);
        // Printed before the refusal test, so that a refused file's problems are shown too.
        for (const std::string& problem : result.problems)
            context.err() << "cedev import: " << problem << '\n';
        if (result.refused) {
            // Only the message is wanted here; the returned code is dropped and `status` carries
            // the failure past later files that succeed.
            context.fail(result.message);
            status = Failure;
            continue;
        }
        const std::string name = file == "-" ? "stdin" : file;
        int saved = result.appointments + result.tasks + result.contacts;
        // Builds a line such as "a.ics: 2 appointments, 1 task, 0 contacts (1 replaced by UID); 3
        // problems", leaving out the last two parts when they are zero.
        context.out() << name << ": " << counted(result.appointments, "appointment") << ", "
                      << counted(result.tasks, "task") << ", " << counted(result.contacts, "contact");
        if (result.replaced)
            context.out() << " (" << result.replaced << " replaced by UID)";
        if (!result.problems.empty())
            context.out() << "; " << counted(static_cast<int>(result.problems.size()), "problem");
        context.out() << '\n';
        // A file that gave nothing has failed, whatever it held.
        if (saved == 0) {
            context.fail(name + ": nothing was imported");
            status = Failure;
        }
    }
    return status;
}

Registration registration(
    {"import",
     "[--tz ZONE] FILE...",
     "imports iCalendar, vCalendar and vCard files",
     import,
     {{"tz", 0, "ZONE", "the time zone the items' times are converted to (default: the host's)"}},
     "FILE - reads standard input. Zoned times become ZONE's local time. An item that cannot be read is "
     "left out and named with its file and line on stderr; the others are imported. Items whose UID the "
     "store has replace it. The exit status is 1 when nothing could be imported from a file."});

} // namespace

} // namespace cedev
