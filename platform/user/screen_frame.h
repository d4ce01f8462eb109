// Frames of the screen as the host shows them: the windows' pixels with the shell's parts drawn
// over them (the navigation bar, the busy indicator, the tap-and-hold feedback). Windows draw into
// gdi::screen(); a frame is composed from it whenever a thread of the program goes idle, so every
// backend (the SDL window, headless, screenshots) sees the same finished pictures.
#pragma once

#include <cstdint>
#include <functional>

#include "gdi/surface.h"

namespace user::screen {

// Draws the shell's parts over a frame.
using Overlay = std::function<void(gdi::Surface& frame)>;
void setOverlay(Overlay overlay);

// Composes a frame now.
void compose();
// A copy of the last composed frame (composing one first).
gdi::Surface frame();
// Increases with every composed frame that differs from the one before.
std::uint64_t generation();

} // namespace user::screen
