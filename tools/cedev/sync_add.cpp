// cedev sync add NAME URL [--user U] [--allow-http]: a sync account of the device.
#include <ostream>

#include "command.h"
#include "sync_accounts.h"

namespace cedev {

namespace {

// Checks the whole command line before it opens the sync state, so a refused command leaves that
// state unopened. Only an existing directory gets as far as being saved.
int addAccount(Context& context) {
    const std::vector<std::string>& words = context.args();
    calsync::Account account;
    if (std::optional<std::string> user = context.option("user")) {
        // An empty name is refused here because the later check reads an empty user as no --user
        // at all.
        if (user->empty())
            return context.usage("--user needs a user name");
        account.user = *user;
    }
    account.allowHttp = context.flag("allow-http");
    if (words.size() != 2)
        return context.usage(words.size() < 2 ? "NAME and URL are needed" : "too many arguments");
    account.name = words[0];
    if (std::string bad = badAccountName(account.name); !bad.empty())
        return context.usage(bad);
    std::string url = words[1];
    if (url.starts_with("http://") || url.starts_with("https://"))
        return context.fail("CalDAV accounts cannot be added by this build; a vdir (a directory) can");
    if (url.starts_with("file://"))
        url = url.substr(7);
    if (url.empty() || url.find("://") != std::string::npos)
        return context.usage("'" + words[1] + "' is neither a directory nor an http(s) URL");
    if (!account.user.empty())
        return context.usage("--user is for CalDAV accounts; a vdir has none");
    std::error_code ec;
    // A relative path is resolved against the directory the command runs in, so that the saved
    // account does not depend on where a later sync starts.
    std::filesystem::path directory = std::filesystem::absolute(url, ec);
    if (ec || !std::filesystem::is_directory(directory, ec))
        return context.usage("'" + url + "' is not a directory");
    account.kind = calsync::AccountKind::Vdir;
    account.url = directory.lexically_normal().string();
    std::unique_ptr<calsync::SyncState> state = openSyncState(context);
    if (!state)
        return Failure;
    // Looked up first so that a taken name gets its own message instead of the general one for a
    // failed save.
    if (state->account(account.name))
        return context.fail("an account named '" + account.name + "' exists already");
    if (!state->addAccount(account))
        return context.fail("the account cannot be saved: " + state->lastError());
    return Ok;
}

Registration registration(
    {"sync add",
     "NAME URL [--user USER] [--allow-http]",
     "adds a sync account",
     addAccount,
     {{"user", 0, "USER", "the user of a CalDAV account"},
      {"allow-http", 0, "", "lets a CalDAV account use plain HTTP to a host other than this one"}},
     "URL is a vdir: a directory of one .ics file per item, as vdirsyncer and khal keep a "
     "calendar (a path or file://). NAME has letters, digits, '-', '_' and '.'."});

} // namespace

} // namespace cedev
