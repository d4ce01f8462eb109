/*
 * Talks to one CalDAV collection over HTTP: it lists the items as a map of href to etag, reads
 * them in batches, and writes or deletes them one at a time. Listings and reads are parsed into
 * DavResponse records whose hrefs are brought to one spelling, because they become keys compared
 * across runs. A listing tries the sync token first and falls back to a query over the whole
 * collection. A usable stamp leaves a flag that the next listing consumes, so a caller using both
 * asks for the stamp first.
 */
#include "sync/caldav_remote.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <functional>
#include <memory>

namespace calsync {

namespace {

// Elements are matched by these namespace names, so the prefixes a server picks play no part.
constexpr const char* dav = "DAV:";
constexpr const char* caldav = "urn:ietf:params:xml:ns:caldav";
// Hrefs per request in fetch: 250 hrefs go out as 100, 100 and 50.
constexpr std::size_t multigetSize = 100;

struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocDeleter>;

Doc parseXml(const std::string& body) {
    // NONET keeps the parser off the network. A body that is not well-formed gives a null Doc,
    // which callers test before use.
    return Doc(xmlReadMemory(body.data(), static_cast<int>(body.size()), "response.xml", nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS));
}

bool is(const xmlNode* n, const char* ns, const char* name) {
    return n && n->type == XML_ELEMENT_NODE && n->ns && n->ns->href &&
           std::strcmp(reinterpret_cast<const char*>(n->ns->href), ns) == 0 &&
           std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

std::string textOf(const xmlNode* n) {
    // A null node gives null content, so a missing element reads as empty text. The content is a
    // copy that has to be freed here.
    xmlChar* content = xmlNodeGetContent(n);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

const xmlNode* child(const xmlNode* n, const char* ns, const char* name) {
    // A null n finds nothing, so lookups can be chained without a check between them.
    for (const xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (is(c, ns, name))
            return c;
    return nullptr;
}

// Every element of that name under `n`, at any depth.
void forEach(const xmlNode* n, const char* ns, const char* name,
             const std::function<void(const xmlNode*)>& f) {
    for (const xmlNode* c = n ? n->children : nullptr; c; c = c->next) {
        // A match is not searched further: an element nested inside one of the same name is not
        // reported.
        if (is(c, ns, name))
            f(c);
        else
            forEach(c, ns, name, f);
    }
}

// "HTTP/1.1 404 Not Found" → 404
int statusCode(const std::string& line) {
    // Without a space the result is 0, which no caller takes for success or for a deleted item.
    std::size_t space = line.find(' ');
    return space == std::string::npos ? 0 : std::atoi(line.c_str() + space + 1);
}

// Sync tokens and hrefs may hold an ampersand or angle bracket, which would break the XML of a
// request.
std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// One spelling of a path: servers escape differently ("@" or "%40", "%3a" or "%3A"), and an item
// must keep one href from run to run. Every byte but the unreserved ones and "/" is escaped, in
// upper case.
std::string canonicalPath(const std::string& path) {
    // Decoding first and escaping afterwards gives both spellings one result: /a@b and /a%40b
    // become /a%40b. A path already in this form comes out unchanged.
    std::string decoded;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // A percent sign without two hex digits after it is kept as a plain character and comes
        // out as %25.
        if (path[i] == '%' && i + 2 < path.size() && std::isxdigit(static_cast<unsigned char>(path[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(path[i + 2]))) {
            decoded += static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += path[i];
        }
    }
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that a byte from 0x80 up stays within the 16 hex digits and is a valid argument
    // for isalnum.
    for (unsigned char c : decoded) {
        if (std::isalnum(c) || std::strchr("-._~/", c))
            out += static_cast<char>(c);
        else
            out += {'%', hex[c >> 4], hex[c & 15]};
    }
    return out;
}

// A response's href as the path the server names its items by.
std::string pathOf(const std::string& href, const std::string& origin) {
    // An href may come as a full URL or as a path; with or without the origin in front, the item
    // is named /cal/a.ics.
    return canonicalPath(href.starts_with(origin) ? href.substr(origin.size()) : href);
}

// Per <D:response>: its href, status (of the response or of the propstat with the props) and props.
struct DavResponse {
    std::string href;
    int status = 0;
    std::string etag;
    std::string data;
};

std::vector<DavResponse> responsesOf(const xmlNode* root, const std::string& origin) {
    std::vector<DavResponse> out;
    forEach(root, dav, "response", [&](const xmlNode* r) {
        DavResponse response;
        if (const xmlNode* href = child(r, dav, "href"))
            response.href = pathOf(textOf(href), origin);
        // A status directly under the response speaks for the whole item, such as the 404 a sync
        // report gives for a deleted one.
        if (const xmlNode* status = child(r, dav, "status"))
            response.status = statusCode(textOf(status));
        for (const xmlNode* p = r->children; p; p = p->next) {
            if (!is(p, dav, "propstat"))
                continue;
            // Properties come grouped by status, and a group other than 200 holds those the server
            // did not supply. A missing status reads as 0 and is skipped too.
            int status = statusCode(textOf(child(p, dav, "status")));
            if (status != 200)
                continue;
            response.status = 200;
            const xmlNode* prop = child(p, dav, "prop");
            if (const xmlNode* etag = child(prop, dav, "getetag"))
                response.etag = textOf(etag);
            if (const xmlNode* data = child(prop, caldav, "calendar-data"))
                response.data = textOf(data);
        }
        out.push_back(std::move(response));
    });
    return out;
}

} // namespace

// The loopback test reads collection_ because the parameter has been moved from by then, so
// collection_ has to be declared before http_.
CalDavRemote::CalDavRemote(std::string collection, const std::string& user, const std::string& password,
                           bool allowHttp, StopSignal* stop)
    : collection_(std::move(collection)),
      http_(user, password, allowHttp || isLoopbackUrl(collection_), stop) {
    // Added before the split, so that a bare host has a slash to cut at and a relative href can
    // simply be appended.
    if (!collection_.ends_with("/"))
        collection_ += '/';
    std::size_t scheme = collection_.find("://");
    // Starting past the scheme skips its own two slashes. For scheme https, host "host" and path
    // /cal/, the search starts at 8 and finds 12, where the path begins.
    std::size_t slash = collection_.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    origin_ = collection_.substr(0, slash);
    path_ = canonicalPath(collection_.substr(slash));
}

std::string CalDavRemote::urlOf(const std::string& href) const {
    return href.starts_with("/") ? origin_ + href : collection_ + href;
}

// The result is false in every case, so a caller can record the error and leave in one statement.
// Status 0 stands for no answer, and only then does noAnswer decide the failure. A 207 whose XML
// does not parse lands in the last branch, as Failure::Server.
bool CalDavRemote::failed(const HttpResponse& r, const char* what, std::string& error) {
    if (r.status == 0) {
        error = collection_ + ": " + r.error;
        failure_ = r.noAnswer == HttpResponse::NoAnswer::Network       ? Failure::Unreachable
                   : r.noAnswer == HttpResponse::NoAnswer::Certificate ? Failure::Certificate
                                                                       : Failure::Other;
    } else if (r.status == 401) {
        error = collection_ + ": the server refused the user name or password (401)";
        failure_ = Failure::Refused;
    } else if (r.status == 403) {
        error = collection_ + ": the server does not allow " + what + " (403)";
        failure_ = Failure::Forbidden;
    } else if (r.status == 404) {
        error = collection_ + ": there is no calendar at this URL (404)";
        failure_ = Failure::NoCalendar;
    } else {
        error = collection_ + ": " + what + " failed with HTTP status " + std::to_string(r.status);
        failure_ = Failure::Server;
    }
    return false;
}

// With a token the report holds only differences, which are applied to the etags passed in; with
// an empty token it covers the whole collection. A true result with unsupported set means nothing
// was listed, and etags and token are untouched.
bool CalDavRemote::listChanges(std::map<std::string, std::string>& etags, std::string& token,
                               bool& unsupported, std::string& error) {
    unsupported = false;
    std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<D:sync-collection xmlns:D=\"DAV:\"><D:sync-token>" +
                       escapeXml(token) +
                       "</D:sync-token><D:sync-level>1</D:sync-level><D:prop><D:getetag/></D:prop>"
                       "</D:sync-collection>";
    HttpResponse r =
        http_.request("REPORT", collection_, {"Content-Type: application/xml; charset=utf-8"}, body);
    if (r.status == 207) {
        Doc doc = parseXml(r.body);
        if (!doc)
            return failed(r, "the sync report's answer", error);
        // A full report replaces the map; items deleted since the last run would otherwise stay in
        // it, as no 404 names them.
        if (token.empty())
            etags.clear();
        for (const DavResponse& item : responsesOf(xmlDocGetRootElement(doc.get()), origin_)) {
            // The collection itself and anything ending in a slash, such as a nested collection,
            // are not items.
            if (item.href == path_ || item.href.ends_with("/"))
                continue;
            if (item.status == 404)
                etags.erase(item.href);
            else if (item.status == 200 && !item.etag.empty())
                etags[item.href] = item.etag;
        }
        // The token describes the etags just applied, so the two have to be kept together. If the
        // answer has none, the empty token makes the next report a full one.
        const xmlNode* next = child(xmlDocGetRootElement(doc.get()), dav, "sync-token");
        token = next ? textOf(next) : std::string();
        return true;
    }
    // A fallback is not tried for these. Other statuses, 500 among them, are left to the next
    // request that list makes, which succeeds or reports its own error.
    if (r.status == 0 || r.status == 401 || r.status == 404)
        return failed(r, "listing", error);
    // A token the server no longer knows (403/409 valid-sync-token), or no such report at all.
    unsupported = true;
    return true;
}

bool CalDavRemote::listWhole(std::map<std::string, std::string>& etags, std::string& error) {
    std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<C:calendar-query xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
                       "<D:prop><D:getetag/></D:prop><C:filter><C:comp-filter name=\"VCALENDAR\"/></C:filter>"
                       "</C:calendar-query>";
    HttpResponse r = http_.request("REPORT", collection_,
                                   {"Content-Type: application/xml; charset=utf-8", "Depth: 1"}, body);
    if (r.status != 207)
        return failed(r, "listing", error);
    Doc doc = parseXml(r.body);
    if (!doc)
        return failed(r, "the listing's answer", error);
    // Cleared only once the answer has parsed, so a failed listing leaves the old map in place.
    etags.clear();
    for (const DavResponse& item : responsesOf(xmlDocGetRootElement(doc.get()), origin_))
        if (item.status == 200 && !item.etag.empty() && item.href != path_ && !item.href.ends_with("/"))
            etags[item.href] = item.etag;
    return true;
}

bool CalDavRemote::check(std::string& error) {
    std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:resourcetype/></D:prop></D:propfind>";
    // Depth 0 asks about the collection alone and not its items.
    HttpResponse r = http_.request("PROPFIND", collection_,
                                   {"Content-Type: application/xml; charset=utf-8", "Depth: 0"}, body);
    if (r.status != 207)
        return failed(r, "reading the collection", error);
    Doc doc = parseXml(r.body);
    bool calendar = false;
    // The calendar element sits inside resourcetype, hence the search at any depth. A body that
    // does not parse leaves the flag false and gets the same error.
    if (doc)
        forEach(xmlDocGetRootElement(doc.get()), caldav, "calendar",
                [&](const xmlNode*) { calendar = true; });
    if (!calendar) {
        error = collection_ + ": not a calendar collection";
        return false;
    }
    return true;
}

// The collection's own sync token (RFC 6578 names it a property too): where it is the token of
// the last run nothing changed, and one small request says so.
std::string CalDavRemote::currentToken() {
    std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:sync-token/></D:prop></D:propfind>";
    HttpResponse r = http_.request("PROPFIND", collection_,
                                   {"Content-Type: application/xml; charset=utf-8", "Depth: 0"}, body);
    // Not reported as a failure: an empty result never equals the token list holds, so the
    // ordinary listing follows and reports its own errors.
    if (r.status != 207)
        return {};
    Doc doc = parseXml(r.body);
    std::string token;
    if (doc)
        forEach(xmlDocGetRootElement(doc.get()), dav, "sync-token",
                [&](const xmlNode* n) { token = textOf(n); });
    return token;
}

// Radicale answers this from its files' times alone, in a tenth of the time its sync token or
// ctag takes (both read every item).
std::string CalDavRemote::stamp() {
    std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:getlastmodified/></D:prop></D:propfind>";
    HttpResponse r = http_.request("PROPFIND", collection_,
                                   {"Content-Type: application/xml; charset=utf-8", "Depth: 0"}, body);
    if (r.status != 207)
        return {};
    Doc doc = parseXml(r.body);
    std::string modified;
    if (doc)
        forEach(xmlDocGetRootElement(doc.get()), dav, "getlastmodified",
                [&](const xmlNode* n) { modified = textOf(n); });
    // The change is compared with the server's Date and not the device's clock, so a difference
    // between the two clocks does not matter.
    auto date = r.headers.find("date");
    std::optional<long long> at = httpDate(modified);
    std::optional<long long> now = date == r.headers.end() ? std::nullopt : httpDate(date->second);
    // A change later in the same second as the stamp would not move it.
    if (!at || !now || *at >= *now)
        return {};
    stamped_ = true;
    return modified;
}

bool CalDavRemote::list(std::map<std::string, std::string>& etags, std::string& token, std::string& error) {
    // Listed after a stamp that counts, the run already knows the stamp moved (or is due a listing
    // by age): asking the token first would only double the server's walk over its items.
    bool stamped = stamped_;
    // Cleared before any request, so a stamp affects one listing only, even if that listing fails.
    stamped_ = false;
    // An empty token must not be compared: currentToken returns empty text on failure, and the two
    // would pass for an unchanged collection.
    if (!token.empty() && !stamped && currentToken() == token)
        return true;
    bool unsupported = false;
    if (!listChanges(etags, token, unsupported, error))
        return false;
    if (!unsupported)
        return true;
    // With an empty token the first report was already a full one, so asking again would only
    // repeat it.
    if (!token.empty()) {
        // The token is stale: the whole collection again.
        token.clear();
        if (!listChanges(etags, token, unsupported, error))
            return false;
        if (!unsupported)
            return true;
    }
    token.clear();
    // This query yields no token, so the next run starts with an empty one and tries the full sync
    // report again.
    return listWhole(etags, error);
}

// Items are appended batch by batch, so a failure in a later batch leaves the earlier ones in
// place. An href that comes back without status 200 or without data is left out and is no error;
// results have to be matched by href, not by position.
bool CalDavRemote::fetch(const std::vector<std::string>& hrefs, std::vector<RemoteItem>& items,
                         std::string& error) {
    for (std::size_t first = 0; first < hrefs.size(); first += multigetSize) {
        std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                           "<C:calendar-multiget xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
                           "<D:prop><D:getetag/><C:calendar-data/></D:prop>";
        for (std::size_t i = first; i < hrefs.size() && i < first + multigetSize; ++i)
            body +=
                "<D:href>" + escapeXml(hrefs[i].starts_with("/") ? hrefs[i] : path_ + hrefs[i]) + "</D:href>";
        body += "</C:calendar-multiget>";
        HttpResponse r = http_.request("REPORT", collection_,
                                       {"Content-Type: application/xml; charset=utf-8", "Depth: 1"}, body);
        if (r.status != 207)
            return failed(r, "reading items", error);
        Doc doc = parseXml(r.body);
        if (!doc)
            return failed(r, "the items' answer", error);
        for (DavResponse& item : responsesOf(xmlDocGetRootElement(doc.get()), origin_))
            if (item.status == 200 && !item.data.empty())
                items.push_back({item.href, item.etag, std::move(item.data)});
    }
    return true;
}

// An empty ifMatch means a new item: the write succeeds only if nothing exists at href. Otherwise
// it replaces only the version with that etag. A 412 says the condition did not hold and nothing
// was written.
WriteResult CalDavRemote::put(const std::string& href, const std::string& text, const std::string& ifMatch,
                              std::string& etag, std::string& error) {
    std::vector<std::string> headers = {"Content-Type: text/calendar; charset=utf-8",
                                        ifMatch.empty() ? "If-None-Match: *" : "If-Match: " + ifMatch};
    HttpResponse r = http_.request("PUT", urlOf(href), headers, text);
    if (r.status == 412)
        return WriteResult::Changed;
    if (r.status != 200 && r.status != 201 && r.status != 204) {
        failed(r, "writing an item", error);
        // The start of the server's own explanation is added for a 4xx answer; a 401 keeps its
        // plain message.
        if (r.status >= 400 && r.status < 500 && r.status != 401 && !r.body.empty())
            error += ": " + r.body.substr(0, 200);
        return WriteResult::Failed;
    }
    auto found = r.headers.find("etag");
    etag = found == r.headers.end() ? std::string() : found->second;
    if (etag.empty()) {
        // The server did not tell: the listing gives it.
        std::map<std::string, std::string> etags;
        std::vector<RemoteItem> items;
        // Reads the item back for its etag. The write itself has succeeded, so the result is Done
        // even if the etag stays empty.
        if (fetch({href}, items, error) && !items.empty())
            etag = items.front().etag;
    }
    return WriteResult::Done;
}

WriteResult CalDavRemote::remove(const std::string& href, const std::string& ifMatch, std::string& error) {
    HttpResponse r = http_.request("DELETE", urlOf(href), {"If-Match: " + ifMatch}, "");
    if (r.status == 412)
        return WriteResult::Changed;
    // 404 means the item is already gone, which is the state asked for.
    if (r.status == 200 || r.status == 204 || r.status == 404)
        return WriteResult::Done;
    failed(r, "deleting an item", error);
    return WriteResult::Failed;
}

std::string CalDavRemote::hrefFor(const std::string& uid) const {
    std::string name;
    // A UID of up to 200 such characters serves as the file name as it stands; an empty one does
    // not count as plain.
    bool plain = !uid.empty() && uid.size() <= 200;
    for (char c : uid)
        plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || std::strchr("@._-", c));
    if (plain) {
        name = uid;
    } else {
        static const char hex[] = "0123456789abcdef";
        // Two digits a byte keep the name to 200 characters: the UID "a b" becomes 612062.
        for (unsigned char c : uid.substr(0, 100))
            name += {hex[c >> 4], hex[c & 15]};
    }
    // Spelled like the hrefs of a listing, so the new item matches its key there: abc@x under
    // /cal/ gives /cal/abc%40x.ics.
    return canonicalPath(path_ + name + ".ics");
}

} // namespace calsync
