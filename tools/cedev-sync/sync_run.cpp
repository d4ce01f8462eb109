// cedev sync [NAME]: one sync run of an account, or of every account in the order they were added.
#include <ostream>

#include "command.h"
#include "device/device.h"
#include "store_access.h"
#include "sync/account_run.h"
#include "sync/sync_lock.h"
#include "sync_accounts.h"
#include "sync_commands.h"

namespace cedev {

namespace {

// Shown for runs with more items than this; a short run says only its summary.
constexpr std::size_t progressFrom = 200;

int syncAccounts(Context& context) {
    const auto& args = context.args();
    if (args.size() > 1)
        return context.usage("too many arguments");
    if (args.size() == 1)
        if (std::string bad = badAccountName(args[0]); !bad.empty())
            return context.usage(bad);
    PoomSession session;
    if (!session.open(context))
        return Failure;
    std::unique_ptr<calsync::SyncState> state = openSyncState(context);
    if (!state)
        return Failure;
    calsync::SyncLock lock(device::current()->root());
    if (!lock.held())
        return context.fail("another sync of this device is running");
    std::vector<calsync::Account> accounts = state->accounts();
    if (args.size() == 1) {
        std::erase_if(accounts, [&](const calsync::Account& a) { return a.name != args[0]; });
        if (accounts.empty())
            return context.fail("there is no account named '" + args[0] + "'");
    } else if (accounts.empty()) {
        return context.fail("there are no accounts; add one with cedev sync add");
    }
    int status = Ok;
    for (const calsync::Account& account : accounts) {
        calsync::SyncOptions options;
        options.progress = [&](const char* what, std::size_t done, std::size_t total) {
            if (total > progressFrom)
                context.err() << "cedev sync: " << account.name << ": " << done << " of " << total << ' '
                              << what << std::endl;
        };
        calsync::SyncSummary summary;
        std::string error;
        bool done = calsync::runAccount(*state, device::current()->root(), account, options, summary, error);
        for (const std::string& problem : summary.problems)
            context.err() << "cedev sync: " << account.name << ": " << problem << '\n';
        context.out() << account.name << ": " << calsync::summaryText(summary) << '\n';
        if (!done) {
            context.fail(account.name + ": " + error);
            status = Failure;
        }
    }
    return status;
}

Registration registration(syncRunCommand(syncAccounts));

} // namespace

} // namespace cedev
