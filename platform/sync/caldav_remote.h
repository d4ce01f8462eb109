// A CalDAV calendar collection (RFC 4791) as a remote. The listing is the server's sync-collection
// report (RFC 6578), which after the first run gives only what changed since its token; a server
// without it is listed whole with a calendar-query for the ETags. Items are read with
// calendar-multiget, a hundred a request, and written with If-Match / If-None-Match.
#pragma once

#include <string>

#include "sync/http_client.h"
#include "sync/remote.h"

namespace calsync {

class CalDavRemote : public Remote {
public:
    // `collection`: the calendar's URL. The password is used for this remote's requests only. Its
    // requests fail at once when `stop` is set.
    CalDavRemote(std::string collection, const std::string& user, const std::string& password, bool allowHttp,
                 StopSignal* stop = nullptr);

    // Whether the URL is a calendar collection the user may read: false with `error` set (a wrong
    // password, no calendar there, no server).
    bool check(std::string& error);

    bool list(std::map<std::string, std::string>& etags, std::string& token, std::string& error) override;
    bool fetch(const std::vector<std::string>& hrefs, std::vector<RemoteItem>& items,
               std::string& error) override;
    WriteResult put(const std::string& href, const std::string& text, const std::string& ifMatch,
                    std::string& etag, std::string& error) override;
    WriteResult remove(const std::string& href, const std::string& ifMatch, std::string& error) override;
    std::string hrefFor(const std::string& uid) const override;
    // The collection's DAV:getlastmodified, where it is a second before the server's Date: any
    // change after it then gives a later one (a second is its grain).
    std::string stamp() override;
    Failure lastFailure() const override { return failure_; }

private:
    std::string urlOf(const std::string& href) const;
    bool failed(const HttpResponse& response, const char* what, std::string& error);
    bool listChanges(std::map<std::string, std::string>& etags, std::string& token, bool& unsupported,
                     std::string& error);
    std::string currentToken();
    bool listWhole(std::map<std::string, std::string>& etags, std::string& error);

    std::string collection_; // with a trailing slash
    std::string origin_;     // scheme://host[:port]
    std::string path_;       // the collection's path, as hrefs begin
    HttpClient http_;
    Failure failure_ = Failure::None;
    bool stamped_ = false; // a stamp that counts was given since the last listing
};

} // namespace calsync
