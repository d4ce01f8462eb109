// Unix stream sockets for the device bus: an owned descriptor, connecting and listening at paths of
// any length, and the frames messages travel in.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace device::bus {

class Socket {
public:
    Socket() = default;
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket();
    Socket(Socket&& other) noexcept : fd_(other.release()) {}
    Socket& operator=(Socket&& other) noexcept;

    int fd() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    int release();

private:
    int fd_ = -1;
};

using Deadline = std::chrono::steady_clock::time_point;

enum class ConnectResult { Connected, Refused, Missing, Failed };

// Connects to the socket at `path`; Refused means a socket file nobody listens on.
ConnectResult connectTo(const std::filesystem::path& path, Socket& socket);
// Listens at `path`, which must not exist yet.
bool listenAt(const std::filesystem::path& path, Socket& socket, std::string& error);

enum class FrameKind : std::uint32_t { Request = 1, Post = 2, Answer = 3, NoChannel = 4 };

struct Frame {
    FrameKind kind = FrameKind::Post;
    std::string channel;
    std::vector<std::uint8_t> payload;
};

bool sendFrame(int fd, FrameKind kind, std::string_view channel, std::span<const std::uint8_t> payload,
               Deadline deadline);
// Reads one frame; nothing when the peer closed, sent garbage or the deadline passed.
std::optional<Frame> receiveFrame(int fd, Deadline deadline);

} // namespace device::bus
