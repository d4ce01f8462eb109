// A server's calendar as the sync engine sees it: items named by href, each with a version (ETag)
// that changes with every change of the item, read in bulk and written only on a condition, so
// that a change made meanwhile on the server is never overwritten.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace calsync {

struct RemoteItem {
    std::string href, etag, text;
};

// Why a run could not reach what it needed of the server, for the words a person is told.
enum class Failure {
    None,
    Unreachable, // no answer: no connection, no such host, a timeout
    Refused,     // 401: the user name or password
    Forbidden,   // 403
    NoCalendar,  // 404: nothing at the calendar's URL
    Certificate, // the server's certificate was not verified
    Server,      // another answer than the one asked for
    Other,       // the device's side (its store, its sync state), a stopped run, anything else
};

enum class WriteResult {
    Done,
    Changed, // the condition failed: the item was changed (or made, or deleted) meanwhile
    Failed,
};

class Remote {
public:
    virtual ~Remote() = default;

    // Every item's href and etag. `etags` comes with those of the last sync and `token` with the
    // server's token of it (empty for none); a server that can list only its changes since then
    // updates both, any other replaces `etags` whole. False with `error` set on a failure.
    virtual bool list(std::map<std::string, std::string>& etags, std::string& token, std::string& error) = 0;
    // The items named (those that are gone are left out).
    virtual bool fetch(const std::vector<std::string>& hrefs, std::vector<RemoteItem>& items,
                       std::string& error) = 0;
    // Writes an item: over the version `ifMatch`, or, when it is empty, only where none exists.
    // `etag` gets the new version (empty when the server did not tell).
    virtual WriteResult put(const std::string& href, const std::string& text, const std::string& ifMatch,
                            std::string& etag, std::string& error) = 0;
    virtual WriteResult remove(const std::string& href, const std::string& ifMatch, std::string& error) = 0;
    // The href for a new item of that UID.
    virtual std::string hrefFor(const std::string& uid) const = 0;
    // A stamp of the calendar's state, much cheaper to ask than a listing, that changes with every
    // change of its items after it was taken; empty where the remote has none it can vouch for. A
    // run takes it before listing and keeps it, so that a change made meanwhile gives another
    // stamp. Whether the server's stamp really follows its items is for the caller to learn.
    virtual std::string stamp() { return {}; }
    // What the last failed request met; Other where the remote cannot tell.
    virtual Failure lastFailure() const { return Failure::Other; }
};

} // namespace calsync
