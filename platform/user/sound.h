// The device's sounds: MessageBeep hands each beep to a player the host installs (the SDL window
// plays a tone). Every beep is counted, played or not, so that a script or a test can see that
// the program beeped where nothing can be heard.
#pragma once

#include <cstdint>
#include <functional>

#include "windef.h"

namespace user::sound {

// The beep types MessageBeep knows: 0xFFFFFFFF (the simple beep), MB_OK and the four icon types.
// Any other type plays as MB_OK, the default sound.
constexpr UINT kSimpleBeep = 0xFFFFFFFF;

// Called on the thread that beeps, with the type already mapped to a known one. It must return at
// once (queue the sound, not play it) and must not beep itself.
using Player = std::function<void(UINT type)>;
// Null removes the player; once this returns, the old player is no longer being called.
void setPlayer(Player player);

// What MessageBeep does: counts the beep and hands it to the player, if there is one.
void beep(UINT type);
// The beeps of this process so far.
std::uint64_t beepCount();

} // namespace user::sound
