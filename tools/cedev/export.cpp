// cedev export [FILE]: the store's appointments and tasks as iCalendar, to FILE or standard output.
#include <fstream>
#include <ostream>

#include "command.h"
#include "poom/calendar_export.h"
#include "store_access.h"

namespace cedev {

namespace {

int exportCalendar(Context& context) {
    const auto& args = context.args();
    if (args.size() > 1)
        return context.usage("too many arguments");
    if (!args.empty() && args[0] != "-" && (args[0].empty() || std::filesystem::is_directory(args[0])))
        return context.usage("'" + args[0] + "' is not a file name");
    PoomSession session;
    if (!session.open(context))
        return Failure;
    std::string text, error;
    std::vector<std::string> unreadable;
    if (!poom::exportCalendar(text, error, unreadable))
        return context.fail(error);
    // What can be read is written all the same; what cannot is named, and the exit says so.
    for (const std::string& item : unreadable)
        context.err() << "cedev export: " << item << " cannot be read; it is left out\n";
    const int done = unreadable.empty() ? Ok : Failure;
    if (args.empty() || args[0] == "-") {
        context.out() << text;
        return context.out() ? done : Failure;
    }
    // Written beside the target and renamed, so that a failure leaves any old file whole.
    std::filesystem::path target = args[0], passing = target;
    passing += ".part";
    std::ofstream out(passing, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    std::error_code ec;
    if (!out || (std::filesystem::rename(passing, target, ec), ec)) {
        std::filesystem::remove(passing, ec);
        return context.fail(args[0] + ": cannot be written");
    }
    return done;
}

Registration registration({"export",
                           "[FILE]",
                           "writes the appointments and tasks as iCalendar",
                           exportCalendar,
                           {},
                           "To standard output without FILE, or with FILE -."});

} // namespace

} // namespace cedev
