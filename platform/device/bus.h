// The device bus: the running processes of one device send each other messages on named channels,
// through a Unix domain socket per process in the device's run/ folder (run/<pid>.sock).
//
// A process answers on the channels it listens to; its handlers run one at a time on the bus's own
// thread, which starts with the first listen(). Sending needs no listening: a request waits for its
// answer on its own connection. A peer that dies mid-request, has no such channel or does not answer
// in time gives no answer; a socket left by a dead process is removed when it is found.
//
// A handler should answer quickly and must not wait for this process's other threads to make a
// request of their own: the bus thread answers nothing else meanwhile.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "windef.h"

namespace device::bus {

using Bytes = std::vector<std::uint8_t>;
// Gets the sender's process id and the message; its result is the answer to a request and is
// dropped for a post.
using Handler = std::function<Bytes(DWORD fromPid, std::span<const std::uint8_t> message)>;

// Answers `channel` with `handler` from now on (replacing any handler it had; an empty handler
// stops answering). False when no device is open or the socket cannot be made.
bool listen(std::string channel, Handler handler);

// The other live processes of this device that listen on the bus.
std::vector<DWORD> peers();

// Sends `message` on `channel` to process `pid` and waits up to `timeoutMs` for the answer.
std::optional<Bytes> request(DWORD pid, std::string_view channel, std::span<const std::uint8_t> message,
                             DWORD timeoutMs);

// One way: to one process (true when it took the message) or to every peer.
bool post(DWORD pid, std::string_view channel, std::span<const std::uint8_t> message);
void broadcast(std::string_view channel, std::span<const std::uint8_t> message);

// Stops answering and removes this process's socket; the next listen() starts again. Called when
// the device closes and at exit.
void shutdown();

} // namespace device::bus
