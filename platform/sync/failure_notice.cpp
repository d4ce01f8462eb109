/*
 * Turns the kind of a failed sync run into one message for the screen, choosing a sentence by the
 * failure and adding the same closing line to each. The raw error text is used for the kinds None
 * and Other and left out of the rest.
 */
#include "sync/failure_notice.h"

#include "crt/utf.h"

namespace calsync {

namespace {

// "cal.example.org" of "https://cal.example.org/dav/ann/work/".
std::string hostOf(const std::string& url) {
    // A port stays in the result. Without a slash after the host, npos - start is still larger
    // than what remains, so substr takes everything to the end.
    std::size_t start = url.find("://");
    if (start == std::string::npos)
        return url;
    start += 3;
    return url.substr(start, url.find('/', start) - start);
}

} // namespace

std::u16string failureNotice(const Account& account, Failure failure, const std::string& error) {
    std::string name = "\"" + account.name + "\"";
    std::string what;
    // There is no default case: a Failure value added without a case here would leave only the
    // closing line in the notice.
    switch (failure) {
    case Failure::Unreachable:
        what = "Could not reach the server of the account " + name + " (" + hostOf(account.url) + ").";
        break;
    case Failure::Refused:
        what = "The server of the account " + name +
               " refused the user name or password. If the password has changed, add the account again "
               "with the new one.";
        break;
    case Failure::Forbidden:
        what = "The server of the account " + name + " does not let its user sync this calendar.";
        break;
    case Failure::NoCalendar:
        what = "The server of the account " + name + " has no calendar at the account's address.";
        break;
    case Failure::Certificate:
        what = "The certificate of the server of the account " + name + " (" + hostOf(account.url) +
               ") could not be verified, so nothing was sent to it.";
        break;
    case Failure::Server:
        what = "The server of the account " + name + " did not answer as a calendar server does.";
        break;
    case Failure::None:
    case Failure::Other:
        // With no account name there is nothing to put between the quotes, so the sentence leaves
        // the account out.
        what = account.name.empty() ? "The sync failed: " + error + "."
                                    : "The sync of the account " + name + " failed: " + error + ".";
        break;
    }
    // The text is put together as UTF-8 and converted once, here.
    return crt::fromUtf8(what + "\n\nSync tries again later; nothing on the device is lost.");
}

} // namespace calsync
