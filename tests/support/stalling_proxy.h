// A TCP proxy on 127.0.0.1 in front of a test's server, for a server that hangs: while it holds,
// each new connection has its request read and never answered, as a server stopped in the middle
// does; otherwise connections are passed through. A test waits for the state "a request is held"
// rather than for a time.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace support {

class StallingProxy {
public:
    // `target`: the server's origin, http://127.0.0.1:PORT.
    explicit StallingProxy(const std::string& target);
    ~StallingProxy();
    StallingProxy(const StallingProxy&) = delete;
    StallingProxy& operator=(const StallingProxy&) = delete;

    // http://127.0.0.1:PORT of the proxy.
    std::string origin() const;
    // Whether new connections hang (those open already go on as they were).
    void hold(bool on);
    // Until a request is held, for at most `timeout`: false when none came.
    bool waitForHeldRequest(std::chrono::milliseconds timeout);
    // Requests held so far.
    int held() const;

private:
    void accept();
    void serve(int client, bool hang);

    int targetPort_ = 0;
    int listener_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1}; // written at the end: every thread of the proxy stops
    std::atomic<bool> hold_{false};
    mutable std::mutex lock_;
    std::condition_variable changed_;
    int held_ = 0;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

} // namespace support
