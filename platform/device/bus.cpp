#include "device/bus.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <mutex>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include "device/bus_listener.h"
#include "device/device.h"

namespace device::bus {

namespace {

// How long a one-way message may take to hand over.
constexpr auto postTimeout = std::chrono::seconds(2);

struct State {
    std::mutex lock;
    std::unique_ptr<Listener> listener;

    // At exit the thread stops and the socket goes before the rest of the process is torn down.
    ~State() {
        std::lock_guard guard(lock);
        listener.reset();
    }
};

State& state() {
    static State bus;
    return bus;
}

std::optional<std::filesystem::path> runFolder() {
    std::optional<Layout> layout = device::current();
    if (!layout)
        return std::nullopt;
    return layout->run();
}

std::filesystem::path socketOf(const std::filesystem::path& folder, DWORD pid) {
    return folder / (std::to_string(pid) + ".sock");
}

// Connects to `pid`'s socket, removing it when its process is gone.
bool connectToPeer(DWORD pid, Socket& socket) {
    std::optional<std::filesystem::path> folder = runFolder();
    if (!folder)
        return false;
    std::filesystem::path path = socketOf(*folder, pid);
    ConnectResult result = connectTo(path, socket);
    if (result == ConnectResult::Refused) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    return result == ConnectResult::Connected;
}

// The handler of this process for a request to itself from its own bus thread, which could not
// answer the socket while it waits.
std::optional<Handler> ownHandlerOnBusThread(DWORD pid, std::string_view channel) {
    if (pid != static_cast<DWORD>(::getpid()))
        return std::nullopt;
    State& bus = state();
    std::lock_guard guard(bus.lock);
    if (!bus.listener || !bus.listener->isBusThread())
        return std::nullopt;
    return bus.listener->handler(std::string(channel));
}

} // namespace

bool listen(std::string channel, Handler handler) {
    State& bus = state();
    std::lock_guard guard(bus.lock);
    if (!bus.listener) {
        if (!handler)
            return true;
        std::optional<std::filesystem::path> folder = runFolder();
        if (!folder)
            return false;
        auto listener = std::make_unique<Listener>(*folder);
        std::string error;
        if (!listener->start(error)) {
            fprintf(stderr, "device bus: %s\n", error.c_str());
            return false;
        }
        bus.listener = std::move(listener);
    }
    bus.listener->setHandler(std::move(channel), std::move(handler));
    return true;
}

std::vector<DWORD> peers() {
    std::vector<DWORD> found;
    std::optional<std::filesystem::path> folder = runFolder();
    if (!folder)
        return found;
    const auto self = static_cast<DWORD>(::getpid());
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(*folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".sock")
            continue;
        DWORD pid = 0;
        const char* end = name.data() + name.size() - 5;
        auto [last, error] = std::from_chars(name.data(), end, pid);
        if (error != std::errc() || last != end || pid == 0 || pid == self)
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            std::filesystem::remove(entry.path(), ignored);
            continue;
        }
        found.push_back(pid);
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<Bytes> request(DWORD pid, std::string_view channel, std::span<const std::uint8_t> message,
                             DWORD timeoutMs) {
    if (std::optional<Handler> own = ownHandlerOnBusThread(pid, channel)) {
        if (!*own)
            return std::nullopt;
        return (*own)(pid, message);
    }
    const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    Socket socket;
    if (!connectToPeer(pid, socket) ||
        !sendFrame(socket.fd(), FrameKind::Request, channel, message, deadline))
        return std::nullopt;
    std::optional<Frame> answer = receiveFrame(socket.fd(), deadline);
    if (!answer || answer->kind != FrameKind::Answer)
        return std::nullopt;
    return std::move(answer->payload);
}

bool post(DWORD pid, std::string_view channel, std::span<const std::uint8_t> message) {
    Socket socket;
    return connectToPeer(pid, socket) && sendFrame(socket.fd(), FrameKind::Post, channel, message,
                                                   std::chrono::steady_clock::now() + postTimeout);
}

void broadcast(std::string_view channel, std::span<const std::uint8_t> message) {
    for (DWORD pid : peers())
        post(pid, channel, message);
}

void shutdown() {
    std::unique_ptr<Listener> stopping;
    {
        State& bus = state();
        std::lock_guard guard(bus.lock);
        stopping = std::move(bus.listener);
    }
    // Stopped outside the lock: a handler finishing meanwhile may still call into the bus. Stopped
    // from one of its own handlers, the thread ends when the handler returns and keeps its listener.
    if (stopping && stopping->isBusThread()) {
        stopping->stop();
        [[maybe_unused]] Listener* running = stopping.release();
    }
    stopping.reset();
}

} // namespace device::bus
