/*
 * Answers bus messages from one thread per listener. start() publishes a listening socket named
 * after the process id, run() then sleeps in poll until a connection or a wake byte arrives, and
 * serve() reads one frame from the connection, calls the channel's handler and sends the result
 * back. Connections are served one after another, so a slow peer or handler delays those that
 * follow. The handler table is shared with other threads and has its own lock; handlers can be set
 * before start().
 */
#include "device/bus_listener.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace device::bus {

namespace {

// How long a peer may take to send its message or read its answer.
constexpr auto transferTimeout = std::chrono::seconds(5);

} // namespace

Listener::Listener(std::filesystem::path runFolder) : runFolder_(std::move(runFolder)) {}

Listener::~Listener() {
    stop();
}

bool Listener::start(std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(runFolder_, ec);
    if (ec) {
        error = runFolder_.string() + ": " + ec.message();
        return false;
    }
    const std::string pid = std::to_string(::getpid());
    socketPath_ = runFolder_ / (pid + ".sock");
    // Bound under a passing name and renamed when it listens, so that a peer never finds a socket
    // that refuses it and takes it for one a dead process left.
    const std::filesystem::path staging = runFolder_ / (pid + ".starting");
    // bind refuses a path that exists, so a file left by an earlier process with the same id has
    // to go first.
    std::filesystem::remove(staging, ec);
    if (!listenAt(staging, socket_, error))
        return false;
    // The rename also replaces an old socket file of the same name in one step.
    if (std::rename(staging.c_str(), socketPath_.c_str()) != 0) {
        error = socketPath_.string() + ": " + std::strerror(errno);
        std::filesystem::remove(staging, ec);
        socket_ = Socket();
        return false;
    }
    int wake[2];
    // Non-blocking, so that the write in stop() cannot hang. On failure stop() finds no thread to
    // join and just closes and removes the socket.
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("bus: ") + std::strerror(errno);
        stop();
        return false;
    }
    wakeRead_ = Socket(wake[0]);
    wakeWrite_ = Socket(wake[1]);
    thread_ = std::thread([this] { run(); });
    return true;
}

void Listener::stop() {
    if (thread_.joinable()) {
        // The value does not matter: run() ends on any event on the pipe and does not read the
        // byte.
        char byte = 1;
        [[maybe_unused]] ssize_t written = ::write(wakeWrite_.fd(), &byte, 1);
        if (isBusThread())
            thread_.detach(); // stopped from one of its own handlers: it ends when that returns
        else
            thread_.join();
    }
    // Makes a second stop(), such as the destructor's after an explicit one, do nothing here.
    if (socket_.isOpen()) {
        socket_ = Socket();
        std::error_code ec;
        std::filesystem::remove(socketPath_, ec);
    }
}

void Listener::setHandler(std::string channel, Handler handler) {
    std::lock_guard guard(handlersLock_);
    if (handler)
        handlers_[std::move(channel)] = std::move(handler);
    else
        handlers_.erase(channel);
}

// Returns a copy, so the lock is free again before the handler runs: a handler may itself call
// setHandler(), and replacing one does not destroy the copy in use.
Handler Listener::handler(const std::string& channel) {
    std::lock_guard guard(handlersLock_);
    auto found = handlers_.find(channel);
    return found == handlers_.end() ? Handler() : found->second;
}

void Listener::run() {
    const int listening = socket_.fd();
    const int wake = wakeRead_.fd();
    for (;;) {
        pollfd fds[2] = {{listening, POLLIN, 0}, {wake, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Tested before the connection, so that waiting peers cannot put off a stop.
        if (fds[1].revents)
            return;
        if (fds[0].revents & POLLIN) {
            Socket connection(::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC));
            if (connection.isOpen())
                serve(std::move(connection));
        }
    }
}

void Listener::serve(Socket connection) {
    // The sender's id is the one the kernel recorded for the connection; it is not taken from the
    // message.
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(connection.fd(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return;
    // One deadline covers the whole frame, not each read.
    std::optional<Frame> frame =
        receiveFrame(connection.fd(), std::chrono::steady_clock::now() + transferTimeout);
    if (!frame || (frame->kind != FrameKind::Request && frame->kind != FrameKind::Post))
        return;
    Handler handler = this->handler(frame->channel);
    Bytes answer;
    bool answered = false;
    if (handler) {
        // A handler that throws answers nothing; the bus goes on.
        try {
            answer = handler(static_cast<DWORD>(peer.pid), frame->payload);
            answered = true;
        } catch (...) {
        }
    }
    // A missing handler and one that threw both reply NoChannel. An empty result still goes out as
    // Answer, which is why `answered` is kept apart from `answer`.
    if (frame->kind == FrameKind::Request)
        sendFrame(connection.fd(), answered ? FrameKind::Answer : FrameKind::NoChannel, frame->channel,
                  answer, std::chrono::steady_clock::now() + transferTimeout);
}

} // namespace device::bus
