// cedev import [--tz ZONE] FILE...: iCalendar, vCalendar 1.0 and vCard files into the store.
#include <filesystem>
#include <ostream>

#include "command.h"
#include "poom/calendar_import.h"
#include "store_access.h"

namespace cedev {

namespace {

int import(Context& context) {
    std::vector<std::string> files;
    std::optional<poom::TimeZonePolicy> policy = poom::TimeZonePolicy();
    const auto& args = context.args();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--tz") {
            if (i + 1 >= args.size())
                return context.usage("--tz needs a time zone such as Europe/Berlin");
            policy = poom::TimeZonePolicy::named(args[++i]);
            if (!policy)
                return context.usage("'" + args[i] + "' is not a time zone of the time zone database");
        } else if (args[i].starts_with("--")) {
            return context.usage("unknown option " + args[i]);
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.empty())
        return context.usage("no FILE given");
    for (const std::string& file : files)
        if (!std::filesystem::is_regular_file(file))
            return context.usage("'" + file + "' is not a readable file");
    PoomSession session;
    if (!session.open(context))
        return Failure;
    int status = Ok;
    for (const std::string& file : files) {
        poom::ImportResult result = poom::importFile(file, *policy);
        for (const std::string& problem : result.problems)
            context.err() << "cedev import: " << problem << '\n';
        if (result.refused) {
            context.fail(result.message);
            status = Failure;
            continue;
        }
        context.out() << file << ": " << result.appointments << " appointments, " << result.tasks
                      << " tasks, " << result.contacts << " contacts";
        if (result.replaced)
            context.out() << " (" << result.replaced << " replaced by UID)";
        if (!result.problems.empty())
            context.out() << "; " << result.problems.size() << " problems";
        context.out() << '\n';
    }
    return status;
}

Registration
    registration({"import", "[--tz ZONE] FILE...",
                  "imports iCalendar, vCalendar and vCard files; zoned times become ZONE's local time "
                  "(the host's by default)",
                  import});

} // namespace

} // namespace cedev
