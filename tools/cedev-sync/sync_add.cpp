// cedev sync add NAME URL [--user U] [--allow-http]: a sync account of the device. A CalDAV
// account's password comes from standard input and is kept apart from the account.
#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <ostream>

#include "command.h"
#include "device/device.h"
#include "sync/caldav_remote.h"
#include "sync/credentials.h"
#include "sync_accounts.h"
#include "sync_commands.h"

namespace cedev {

namespace {

// The first line of standard input; on a terminal asked for without echo.
std::string readPassword(Context& context, const std::string& user) {
    bool terminal = ::isatty(STDIN_FILENO);
    termios before{};
    if (terminal && ::tcgetattr(STDIN_FILENO, &before) == 0) {
        context.err() << "Password for " << user << ": " << std::flush;
        termios quiet = before;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string password;
    std::getline(std::cin, password);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &before);
        context.err() << '\n';
    }
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    return password;
}

int addVdir(Context& context, calsync::Account& account, const std::string& url) {
    if (!account.user.empty())
        return context.usage("--user is for CalDAV accounts; a vdir has none");
    std::error_code ec;
    std::filesystem::path directory = std::filesystem::absolute(url, ec);
    if (ec || !std::filesystem::is_directory(directory, ec))
        return context.usage("'" + url + "' is not a directory");
    account.kind = calsync::AccountKind::Vdir;
    account.url = directory.lexically_normal().string();
    std::unique_ptr<calsync::SyncState> state = openSyncState(context);
    if (!state)
        return Failure;
    if (state->account(account.name))
        return context.fail("an account named '" + account.name + "' exists already");
    if (!state->addAccount(account))
        return context.fail("the account cannot be saved: " + state->lastError());
    return Ok;
}

int addCalDav(Context& context, calsync::Account& account, const std::string& url) {
    if (account.user.empty())
        return context.usage("a CalDAV account needs --user");
    std::size_t host = url.find("://") + 3;
    std::string authority = url.substr(host, url.find('/', host) - host);
    if (authority.empty() || authority.find('@') != std::string::npos)
        return context.usage("'" + url +
                             "' is not a calendar's URL (a user goes in --user, never in the URL)");
    if (url.starts_with("http://") && !account.allowHttp && !calsync::isLoopbackUrl(url))
        return context.usage(
            "plain HTTP sends the password readable on the way; use https:// or --allow-http");
    account.kind = calsync::AccountKind::CalDav;
    account.url = url.ends_with("/") ? url : url + "/";
    std::unique_ptr<calsync::SyncState> state = openSyncState(context);
    if (!state)
        return Failure;
    if (state->account(account.name))
        return context.fail("an account named '" + account.name + "' exists already");
    std::string password = readPassword(context, account.user);
    if (password.empty())
        return context.fail("no password on standard input");
    std::string error;
    calsync::CalDavRemote remote(account.url, account.user, password, account.allowHttp);
    if (!remote.check(error))
        return context.fail(error + "; the account is not added");
    std::filesystem::path root = device::current()->root();
    calsync::SecretPlace place;
    if (!calsync::storePassword(root, account.name, password, place, error))
        return context.fail(error + "; the account is not added");
    std::fill(password.begin(), password.end(), '\0');
    if (!state->addAccount(account)) {
        calsync::forgetPassword(root, account.name);
        return context.fail("the account cannot be saved: " + state->lastError());
    }
    context.err() << "cedev sync add: the password is kept "
                  << (place == calsync::SecretPlace::SecretService ? "in the Secret Service"
                                                                   : "in a file only you can read")
                  << '\n';
    return Ok;
}

int addAccount(Context& context) {
    const std::vector<std::string>& words = context.args();
    calsync::Account account;
    if (std::optional<std::string> user = context.option("user")) {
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
        return addCalDav(context, account, url);
    if (url.starts_with("file://"))
        url = url.substr(7);
    if (url.empty() || url.find("://") != std::string::npos)
        return context.usage("'" + words[1] + "' is neither a directory nor an http(s) URL");
    return addVdir(context, account, url);
}

Registration registration(syncAddCommand(addAccount));

} // namespace

} // namespace cedev
