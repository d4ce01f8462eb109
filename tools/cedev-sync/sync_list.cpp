// cedev sync list: the device's sync accounts.
#include <ostream>

#include "command.h"
#include "sync_accounts.h"
#include "sync_commands.h"

namespace cedev {

namespace {

int listAccounts(Context& context) {
    if (!context.args().empty())
        return context.usage("sync list takes no arguments");
    std::unique_ptr<calsync::SyncState> state = openSyncState(context);
    if (!state)
        return Failure;
    for (const calsync::Account& a : state->accounts()) {
        context.out() << a.name << '\t' << (a.kind == calsync::AccountKind::CalDav ? "caldav" : "vdir")
                      << '\t' << a.url;
        if (!a.user.empty())
            context.out() << '\t' << a.user;
        context.out() << '\n';
    }
    return Ok;
}

Registration registration(syncListCommand(listAccounts));

} // namespace

} // namespace cedev
