/*
 * Sends one request at a time over a libcurl easy handle driven by a private multi handle, and
 * collects the answer in an HttpResponse. Each request resets the easy handle, sets its options
 * anew, attaches it to the multi handle for the length of the transfer and detaches it afterwards,
 * so the same pair serves the next request and can reuse its connection. The client's handles are
 * shared by its requests, so two threads must not call one client at once.
 */
#include "sync/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace calsync {

namespace {

constexpr long connectSeconds = 10;
// Bounds the whole request, connecting included.
constexpr long requestSeconds = 120;
// A transfer slower than this many bytes a second for this long has stalled.
constexpr long stallBytes = 1;
constexpr long stallSeconds = 30;

// libcurl takes a return value other than the number of bytes it offered as a failure and ends the
// transfer, so the full size goes back. The data has no terminating zero.
size_t takeBody(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// Called once for each header line. The status line, as in "HTTP/1.1 200 OK", and the blank line
// at the end have no colon and are passed over. A header that comes twice keeps its last value.
size_t takeHeader(char* data, size_t size, size_t count, void* out) {
    std::string line(data, size * count);
    std::size_t colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon), value = line.substr(colon + 1);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        value.erase(0, value.find_first_not_of(" \t"));
        // The line still ends in CR LF. For a value of blanks only, find_last_not_of gives npos,
        // npos + 1 is 0, and the value becomes empty.
        value.erase(value.find_last_not_of(" \t\r\n") + 1);
        (*static_cast<std::map<std::string, std::string>*>(out))[name] = value;
    }
    return size * count;
}

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace

// A request runs in a multi handle of its own, which the stop signal can wake from its wait.
struct HttpClient::Handle {
    // Either may be null when libcurl could not make it; request checks both before use.
    CURL* curl = nullptr;
    CURLM* multi = nullptr;
    ~Handle() {
        if (curl)
            curl_easy_cleanup(curl);
        if (multi)
            curl_multi_cleanup(multi);
    }
};

namespace {

// While it lives, the easy handle is the multi handle's transfer.
class Transfer {
public:
    Transfer(CURLM* multi, CURL* curl) : multi_(multi), curl_(curl) {
        added_ = curl_multi_add_handle(multi, curl) == CURLM_OK;
    }
    // Detaching on each way out of perform, errors and stops included, is what lets the next
    // request add the same easy handle again.
    ~Transfer() {
        if (added_)
            curl_multi_remove_handle(multi_, curl_);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    bool added() const { return added_; }

private:
    CURLM* multi_;
    CURL* curl_;
    bool added_ = false;
};

// Runs the transfer to its end; CURLE_ABORTED_BY_CALLBACK when `stop` was set meanwhile.
CURLcode perform(CURLM* multi, CURL* curl, StopSignal* stop) {
    Transfer transfer(multi, curl);
    if (!transfer.added())
        return CURLE_FAILED_INIT;
    // Registered before the loop looks at the signal: a wakeup sent between that look and the poll
    // is not lost, as curl_multi_poll then returns at once.
    StopSignal::Watch watch(stop, [multi] { curl_multi_wakeup(multi); });
    for (;;) {
        if (stop && stop->stopped())
            return CURLE_ABORTED_BY_CALLBACK;
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            return CURLE_FAILED_INIT;
        // Zero means that the transfer has ended, well or badly; which of the two is told by the
        // message read below.
        if (running == 0)
            break;
        // The timeouts set on the transfer bound this wait; the stop signal ends it early.
        if (curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK)
            return CURLE_FAILED_INIT;
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl)
            return message->data.result;
    return CURLE_FAILED_INIT;
}

} // namespace

HttpClient::HttpClient(std::string user, std::string password, bool allowHttp, StopSignal* stop)
    : handle_(std::make_unique<Handle>()), user_(std::move(user)), password_(std::move(password)),
      allowHttp_(allowHttp), stop_(stop) {
    static std::once_flag once;
    // libcurl's global state is set up once for the process, however many clients are made and on
    // whichever threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    handle_->curl = curl_easy_init();
    handle_->multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    // The password's bytes do not outlive the client.
    std::fill(password_.begin(), password_.end(), '\0');
}

std::optional<long long> httpDate(const std::string& text) {
    time_t t = curl_getdate(text.c_str(), nullptr);
    if (t == -1)
        return std::nullopt;
    return static_cast<long long>(t);
}

bool isLoopbackUrl(const std::string& url) {
    std::size_t start = url.find("://");
    if (start == std::string::npos)
        return false;
    start += 3;
    std::size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.find('@') != std::string::npos)
        return false; // credentials in a URL are refused anyway
    std::string host;
    // An IPv6 host is in brackets because it has colons itself: in "[::1]:8080" the bracket closes
    // at 4, so 3 characters from 1 give "::1". Otherwise the first colon starts the port, and
    // "localhost:5232" gives "localhost".
    if (authority.starts_with("[")) {
        host = authority.substr(1, authority.find(']') - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    return host == "localhost" || host == "::1" || host.starts_with("127.");
}

HttpResponse HttpClient::request(const std::string& method, const std::string& url,
                                 const std::vector<std::string>& headers, const std::string& body) {
    HttpResponse response;
    CURL* curl = handle_->curl;
    if (!curl || !handle_->multi) {
        response.error = "the HTTP library cannot be started";
        return response;
    }
    bool https = url.starts_with("https://");
    // Tested before the user name and password are set on the handle. The scheme must be in lower
    // case, and a refusal leaves noAnswer at NotMade.
    if (!https && !(url.starts_with("http://") && allowHttp_)) {
        response.error = "plain HTTP is allowed only to this machine or with --allow-http";
        return response;
    }
    // Clears the options of the request before, among them pointers to its local variables, but
    // keeps open connections.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, allowHttp_ ? "http,https" : "https");
    // A redirect thus comes back to the caller as an answer with its 3xx status.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, requestSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, stallBytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    if (!user_.empty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(curl, CURLOPT_USERNAME, user_.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password_.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    // The POST options are used to attach a body to whatever method is named above. libcurl does
    // not copy the bytes, so body must last until perform returns; the explicit size lets it hold
    // zero bytes. PUT comes this way even when empty, so that a length of 0 is sent.
    if (!body.empty() || method == "PUT") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    } else if (method == "GET" || method == "DELETE") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    // Appending returns the head of the list, which is usually the head passed in; release keeps
    // reset from freeing the list just extended. libcurl only borrows it, so it has to live past
    // perform.
    std::unique_ptr<curl_slist, SlistDeleter> list;
    for (const std::string& header : headers)
        list.reset(curl_slist_append(list.release(), header.c_str()));
    // libcurl adds "Expect: 100-continue" to larger bodies, a round trip for nothing.
    list.reset(curl_slist_append(list.release(), "Expect:"));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list.get());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, takeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, takeHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response.headers);
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    CURLcode code = perform(handle_->multi, curl, stop_);
    if (code != CURLE_OK) {
        // Only a transfer that failed comes here. An HTTP error such as 401 or 404 is CURLE_OK and
        // goes back with its status, so callers tell the two apart by status, which stays 0 here.
        response.noAnswer = code == CURLE_PEER_FAILED_VERIFICATION ? HttpResponse::NoAnswer::Certificate
                            : code == CURLE_ABORTED_BY_CALLBACK    ? HttpResponse::NoAnswer::Stopped
                                                                   : HttpResponse::NoAnswer::Network;
        if (code == CURLE_ABORTED_BY_CALLBACK)
            response.error = stoppedError;
        else
            response.error = message[0] ? message : curl_easy_strerror(code);
        // Part of a body may have arrived before the failure; it must not be taken for an answer.
        response.body.clear();
        return response;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    return response;
}

} // namespace calsync
