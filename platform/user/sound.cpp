// MessageBeep and the host's sound hook (see user/sound.h).
#include "user/sound.h"

#include <atomic>
#include <mutex>

#include "winuser.h"

namespace user::sound {
namespace {

std::atomic<std::uint64_t> beeps{0};

// The player is called under its lock, so that removing it waits for a call in progress: the
// host destroys what the player plays through right after removing it.
std::mutex playerMutex;
Player& player() {
    static Player p;
    return p;
}

UINT known(UINT type) {
    switch (type) {
    case kSimpleBeep:
    case MB_OK:
    case MB_ICONHAND:
    case MB_ICONQUESTION:
    case MB_ICONEXCLAMATION:
    case MB_ICONASTERISK:
        return type;
    default:
        return MB_OK;
    }
}

} // namespace

void setPlayer(Player p) {
    std::lock_guard lock(playerMutex);
    player() = std::move(p);
}

void beep(UINT type) {
    beeps.fetch_add(1);
    std::lock_guard lock(playerMutex);
    if (player()) {
        player()(known(type));
    }
}

std::uint64_t beepCount() {
    return beeps.load();
}

} // namespace user::sound

// The sound is queued, not waited for, as on the device; so the beep has succeeded once it is
// handed on, whether or not the host can make it heard.
BOOL MessageBeep(UINT type) {
    user::sound::beep(type);
    return TRUE;
}
