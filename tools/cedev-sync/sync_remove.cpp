// cedev sync remove NAME: forgets a sync account; the items on the device and on the server stay.
#include <ostream>

#include "command.h"
#include "device/device.h"
#include "sync/credentials.h"
#include "sync_accounts.h"
#include "sync_commands.h"

namespace cedev {

namespace {

int removeAccount(Context& context) {
    const auto& args = context.args();
    if (args.size() != 1)
        return context.usage(args.empty() ? "NAME is needed" : "too many arguments");
    if (std::string bad = badAccountName(args[0]); !bad.empty())
        return context.usage(bad);
    std::unique_ptr<calsync::SyncState> state = openSyncState(context);
    if (!state)
        return Failure;
    if (!state->account(args[0]))
        return context.fail("there is no account named '" + args[0] + "'");
    if (!state->removeAccount(args[0]))
        return context.fail("the account cannot be removed: " + state->lastError());
    calsync::forgetPassword(device::current()->root(), args[0]);
    return Ok;
}

Registration registration(syncRemoveCommand(removeAccount));

} // namespace

} // namespace cedev
