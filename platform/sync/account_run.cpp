/*
 * Builds the remote an account's kind calls for and hands it to syncAccount together with the
 * device's state. A vdir account needs an existing directory, any other kind a stored password;
 * without them the run ends before syncing. The kind of failure is taken from the remote after the
 * run.
 */
#include "sync/account_run.h"

#include "sync/caldav_remote.h"
#include "sync/credentials.h"
#include "sync/vdir_remote.h"

namespace calsync {

std::unique_ptr<Remote> makeRemote(const Account& account, const std::filesystem::path& root,
                                   std::string& error, StopSignal* stop) {
    if (account.kind == AccountKind::Vdir) {
        std::error_code ec;
        // The error_code overload returns false for a path that cannot be examined instead of
        // throwing, so that case ends in the same message.
        if (!std::filesystem::is_directory(account.url, ec)) {
            error = account.url + ": not a directory";
            return nullptr;
        }
        return std::make_unique<VdirRemote>(account.url);
    }
    std::optional<std::string> password = loadPassword(root, account.name);
    if (!password) {
        error = "the password of '" + account.name + "' is not kept; add the account again";
        return nullptr;
    }
    return std::make_unique<CalDavRemote>(account.url, account.user, *password, account.allowHttp, stop);
}

std::string summaryText(const SyncSummary& s) {
    return std::to_string(s.in) + " in, " + std::to_string(s.out) + " out, " + std::to_string(s.deleted) +
           " deleted, " + std::to_string(s.conflicts) + " conflicts";
}

bool runAccount(SyncState& state, const std::filesystem::path& root, const Account& account,
                SyncOptions options, SyncSummary& summary, std::string& error, Failure* failure) {
    std::unique_ptr<Remote> remote = makeRemote(account, root, error, options.stop);
    if (!remote) {
        if (failure)
            *failure = Failure::Other;
        return false;
    }
    std::vector<Account> all = state.accounts();
    // Set here over whatever the caller passed: of accounts numbered 3 and 5, listed in that
    // order, only 3 takes new items.
    options.takesNewItems = !all.empty() && all.front().number == account.number;
    bool done = syncAccount(state, account, *remote, options, summary, error);
    if (!done && failure) {
        // A fault of the device's own (its store) comes with no failed request.
        *failure = remote->lastFailure() == Failure::None ? Failure::Other : remote->lastFailure();
    }
    return done;
}

} // namespace calsync
