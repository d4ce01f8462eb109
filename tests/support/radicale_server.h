// A real Radicale CalDAV server for a test: started on 127.0.0.1 at a free port over a temporary
// collection root, with one user and password (plain htpasswd); stopped and removed at the end.
// Requests go over plain HTTP/1.1 sockets so that a test needs no client library of its own.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace support {

struct HttpReply {
    int status = 0; // 0: no answer (the server is down)
    std::string body;
};

class RadicaleServer {
public:
    RadicaleServer();
    ~RadicaleServer();

    // False (with the test failed) when the server did not come up.
    bool running() const { return running_; }
    static constexpr const char* user = "ann";
    static constexpr const char* password = "correct horse";

    // http://127.0.0.1:PORT
    std::string origin() const;
    // Makes a calendar collection /ann/NAME/ and gives its URL.
    std::string makeCalendar(const std::string& name);
    // A request as the user; `path` from the origin.
    HttpReply request(const std::string& method, const std::string& path, const std::string& body = {},
                      const std::string& contentType = "text/calendar; charset=utf-8");

    // Stops the server (a crash, for the client) and starts it again on the same port and root.
    void stop();
    void start();

private:
    TempDir dir_;
    std::filesystem::path collections_;
    int port_ = 0;
    std::unique_ptr<ChildProcess> process_;
    bool running_ = false;
};

} // namespace support
