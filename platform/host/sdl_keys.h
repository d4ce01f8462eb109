// The desktop keyboard as the device's keys: SDL key codes to the platform's virtual keys.
#pragma once

#include <SDL_keycode.h>

#include "windef.h"

namespace host {

// 0 for a key the device does not have.
UINT virtualKeyOf(SDL_Keycode key);

} // namespace host
