// HTTP requests for the CalDAV client, on libcurl: HTTPS verified against the system's
// certificates, plain HTTP only where the caller allowed it, no redirects, bounded waits, and a
// stop signal that ends a request at once however long the server keeps it waiting. The password
// goes to libcurl alone: it is never part of a URL, a message or an error text.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sync/stop_signal.h"

namespace calsync {

struct HttpResponse {
    long status = 0;                            // 0 when no answer came
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;
    std::string error; // why no answer came (connection refused, timeout, certificate)
    // Why there is no answer: the network, the server's certificate (not verified), the stop
    // signal, or a request not made at all (plain HTTP not allowed, no HTTP library).
    enum class NoAnswer { Network, Certificate, Stopped, NotMade } noAnswer = NoAnswer::NotMade;
};

class HttpClient {
public:
    // `allowHttp`: whether a plain http:// URL may be used at all. A request made or waiting when
    // `stop` is set fails at once (no answer, `stoppedError`).
    HttpClient(std::string user, std::string password, bool allowHttp, StopSignal* stop = nullptr);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpResponse request(const std::string& method, const std::string& url,
                         const std::vector<std::string>& headers, const std::string& body);

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::string user_, password_;
    bool allowHttp_;
    StopSignal* stop_;
};

// The error of a request ended by the stop signal.
inline constexpr const char* stoppedError = "the run was stopped";

// Seconds since 1970 of an HTTP date ("Fri, 01 Jan 2027 02:32:58 GMT"); nothing for another text.
std::optional<long long> httpDate(const std::string& text);

// Whether a URL's host is this machine (127.0.0.0/8, ::1, localhost), where plain HTTP carries
// nothing over a network.
bool isLoopbackUrl(const std::string& url);

} // namespace calsync
