/*
 * Moves framed messages over Unix stream sockets without blocking past a deadline. A frame is a
 * fixed header followed by the channel name and the payload; sendFrame() and receiveFrame()
 * enforce the same size limits and hand the bytes to sendAll() and receiveAll(), which loop over
 * partial transfers. connectTo() and listenAt() build their address through SocketAddress and pass
 * a descriptor to the caller only on success. Socket owns each descriptor here, so early returns
 * close it.
 */
#include "device/bus_socket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace device::bus {

namespace {

constexpr std::uint32_t frameMagic = 0x44574231; // "DWB1"
constexpr std::uint32_t maxChannelBytes = 256;
// 64 MiB, or 67108864 bytes. The receiver checks this before it allocates.
constexpr std::uint32_t maxPayloadBytes = 64u << 20;

// Sent as it lies in memory, in the host's byte order, which works because both ends run on one
// machine. Four 32-bit fields leave no padding; changing them changes what peers must understand.
struct FrameHeader {
    std::uint32_t magic;
    std::uint32_t kind;
    std::uint32_t channelBytes;
    std::uint32_t payloadBytes;
};

// sun_path holds about a hundred bytes and device directories can be longer: then the address goes
// through /proc/self/fd and a descriptor of the folder, which stays open for the call.
class SocketAddress {
public:
    explicit SocketAddress(const std::filesystem::path& path) {
        std::memset(&address_, 0, sizeof address_);
        address_.sun_family = AF_UNIX;
        std::string text = path.string();
        // `>=` keeps room for the closing zero: with Linux's 108-byte sun_path, a path of 107
        // bytes is used as it is and one of 108 goes through the folder.
        if (text.size() >= sizeof address_.sun_path) {
            // O_PATH only names the folder and needs no read permission on it.
            folder_ = Socket(::open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!folder_.isOpen())
                return;
            // For descriptor 7 and file 1234.sock this gives /proc/self/fd/7/1234.sock, however
            // deep the folder lies. The name resolves only while folder_ is open, so the object
            // must outlive the bind or connect.
            text = "/proc/self/fd/" + std::to_string(folder_.fd()) + "/" + path.filename().string();
            if (text.size() >= sizeof address_.sun_path)
                return;
        }
        std::memcpy(address_.sun_path, text.c_str(), text.size() + 1);
        valid_ = true;
    }

    bool valid() const { return valid_; }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address_); }
    socklen_t size() const { return sizeof address_; }

private:
    sockaddr_un address_;
    Socket folder_;
    bool valid_ = false;
};

// Time left in the form poll takes. A passed deadline gives 0, which checks once without waiting,
// not a negative number, which would wait forever. The upper bound, about 12 days, keeps the value
// within an int.
int millisecondsUntil(Deadline deadline) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() <= 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), 1 << 30));
}

// Waits until `fd` is ready for `events`; false on timeout or error.
bool waitFor(int fd, short events, Deadline deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        int ready = ::poll(&entry, 1, millisecondsUntil(deadline));
        if (ready > 0)
            return true;
        // After a signal the time left is worked out anew, so interruptions do not lengthen the
        // wait.
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// A size of 0, as for an empty channel or payload, succeeds without touching the socket.
bool sendAll(int fd, const void* data, size_t size, Deadline deadline) {
    auto bytes = static_cast<const char*>(data);
    while (size > 0) {
        if (!waitFor(fd, POLLOUT, deadline))
            return false;
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that could end the
        // process. MSG_DONTWAIT leaves the waiting to waitFor(), where the deadline counts; EAGAIN
        // goes back there.
        ssize_t sent = ::send(fd, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        bytes += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

bool receiveAll(int fd, void* data, size_t size, Deadline deadline) {
    auto bytes = static_cast<char*>(data);
    while (size > 0) {
        if (!waitFor(fd, POLLIN, deadline))
            return false;
        ssize_t got = ::recv(fd, bytes, size, MSG_DONTWAIT);
        // The peer closed before all bytes came. As size is above 0 here, a result of 0 has no
        // other meaning on a stream.
        if (got == 0)
            return false;
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        bytes += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

} // namespace

Socket::~Socket() {
    if (fd_ >= 0)
        ::close(fd_);
}

Socket& Socket::operator=(Socket&& other) noexcept {
    // Without this test a self-move would close the descriptor.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

// Hands the descriptor to the caller, who must close it; the destructor then has nothing to do.
int Socket::release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

// `socket` changes only on Connected; otherwise it keeps what it held.
ConnectResult connectTo(const std::filesystem::path& path, Socket& socket) {
    SocketAddress address(path);
    if (!address.valid())
        return ConnectResult::Failed;
    Socket candidate(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!candidate.isOpen())
        return ConnectResult::Failed;
    while (::connect(candidate.fd(), address.get(), address.size()) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == ECONNREFUSED)
            return ConnectResult::Refused;
        if (errno == ENOENT)
            return ConnectResult::Missing;
        return ConnectResult::Failed;
    }
    socket = std::move(candidate);
    return ConnectResult::Connected;
}

bool listenAt(const std::filesystem::path& path, Socket& socket, std::string& error) {
    SocketAddress address(path);
    if (!address.valid()) {
        error = path.string() + ": the socket address cannot be formed";
        return false;
    }
    Socket candidate(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // The tests run in order and stop at the first failure, so errno belongs to the step that
    // failed. Up to 64 connections may queue while the bus thread is busy.
    if (!candidate.isOpen() || ::bind(candidate.fd(), address.get(), address.size()) != 0 ||
        ::listen(candidate.fd(), 64) != 0) {
        error = path.string() + ": " + std::strerror(errno);
        return false;
    }
    socket = std::move(candidate);
    return true;
}

bool sendFrame(int fd, FrameKind kind, std::string_view channel, std::span<const std::uint8_t> payload,
               Deadline deadline) {
    // Refused before any byte goes out, so the peer does not get a partial frame; the limits also
    // make the casts to 32 bits below lossless.
    if (channel.size() > maxChannelBytes || payload.size() > maxPayloadBytes)
        return false;
    FrameHeader header{frameMagic, static_cast<std::uint32_t>(kind),
                       static_cast<std::uint32_t>(channel.size()),
                       static_cast<std::uint32_t>(payload.size())};
    return sendAll(fd, &header, sizeof header, deadline) &&
           sendAll(fd, channel.data(), channel.size(), deadline) &&
           sendAll(fd, payload.data(), payload.size(), deadline);
}

std::optional<Frame> receiveFrame(int fd, Deadline deadline) {
    FrameHeader header{};
    // The lengths are checked before the resizes below, so a bad header cannot ask for gigabytes.
    // The kind is checked before its cast: 1 to 4 pass, 0 and 5 do not.
    if (!receiveAll(fd, &header, sizeof header, deadline) || header.magic != frameMagic ||
        header.channelBytes > maxChannelBytes || header.payloadBytes > maxPayloadBytes ||
        header.kind < static_cast<std::uint32_t>(FrameKind::Request) ||
        header.kind > static_cast<std::uint32_t>(FrameKind::NoChannel))
        return std::nullopt;
    Frame frame;
    frame.kind = static_cast<FrameKind>(header.kind);
    frame.channel.resize(header.channelBytes);
    frame.payload.resize(header.payloadBytes);
    if (!receiveAll(fd, frame.channel.data(), frame.channel.size(), deadline) ||
        !receiveAll(fd, frame.payload.data(), frame.payload.size(), deadline))
        return std::nullopt;
    return frame;
}

} // namespace device::bus
