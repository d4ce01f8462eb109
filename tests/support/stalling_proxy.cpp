/*
 * Passes TCP connections on to a local server, or takes them in and leaves them unanswered. One
 * accepting thread starts a thread for each connection and settles, as it accepts, whether that
 * connection hangs. The threads share the read end of a pipe, whose hangup ends their loops, and a
 * count of held requests that a waiting test is told about through a condition variable.
 */
#include "support/stalling_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace support {

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// One send may take only part of the data, hence the loop. MSG_NOSIGNAL turns writing to a closed
// peer into an error return, where SIGPIPE would end the whole test process.
void sendAll(int fd, const char* data, std::size_t size) {
    for (std::size_t sent = 0; sent < size;) {
        ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

} // namespace

StallingProxy::StallingProxy(const std::string& target) {
    targetPort_ = std::atoi(target.c_str() + target.rfind(':') + 1);
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel pick a free one, which getsockname then reads back; port_ stays 0
    // when any step fails.
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(listener_, 16) == 0 &&
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port_ = ntohs(address.sin_port);
    // Close-on-exec matters for the write end: a child process that inherited it would keep the
    // pipe open, and closing it in the destructor would wake no thread.
    if (::pipe2(wake_, O_CLOEXEC) != 0)
        wake_[0] = wake_[1] = -1;
    acceptor_ = std::thread([this] { accept(); });
}

StallingProxy::~StallingProxy() {
    if (wake_[1] >= 0)
        ::close(wake_[1]); // every poll on the other end sees it
    // The acceptor goes first, as it alone adds to connections_; once it has ended the vector can
    // be walked without a lock.
    acceptor_.join();
    for (std::thread& t : connections_)
        t.join();
    ::close(listener_);
    if (wake_[0] >= 0)
        ::close(wake_[0]);
}

std::string StallingProxy::origin() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void StallingProxy::hold(bool on) {
    hold_ = on;
}

bool StallingProxy::waitForHeldRequest(std::chrono::milliseconds timeout) {
    std::unique_lock guard(lock_);
    // Counts from the moment of the call: with 2 held already, only a third gives true.
    int before = held_;
    return changed_.wait_for(guard, timeout, [&] { return held_ > before; });
}

int StallingProxy::held() const {
    std::lock_guard guard(lock_);
    return held_;
}

void StallingProxy::accept() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 || fds[1].revents)
            return;
        int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        bool hang = hold_;
        connections_.emplace_back([this, client, hang] { serve(client, hang); });
    }
}

void StallingProxy::serve(int client, bool hang) {
    int server = -1;
    if (!hang) {
        server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = loopback(targetPort_);
        if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(server);
            ::close(client);
            return;
        }
    }
    std::string request;
    char buffer[65536];
    for (;;) {
        pollfd fds[3] = {{wake_[0], POLLIN, 0}, {client, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(fds, server >= 0 ? 3 : 2, -1) < 0 || fds[0].revents)
            break;
        // A hangup or error also sets revents, so recv runs then too and its result ends the loop.
        if (fds[1].revents) {
            ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            if (server >= 0) {
                sendAll(server, buffer, static_cast<std::size_t>(n));
            } else if (request.size() < 65536) {
                // The headers may arrive in several pieces, so they are gathered until the blank
                // line that ends them; a body is not waited for.
                request.append(buffer, static_cast<std::size_t>(n));
                if (request.find("\r\n\r\n") != std::string::npos) {
                    request = std::string(65536, '\0'); // counted once; the rest is read and dropped
                    std::lock_guard guard(lock_);
                    ++held_;
                    changed_.notify_all();
                }
            }
        }
        if (server >= 0 && fds[2].revents) {
            ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            sendAll(client, buffer, static_cast<std::size_t>(n));
        }
    }
    if (server >= 0)
        ::close(server);
    ::close(client);
}

} // namespace support
