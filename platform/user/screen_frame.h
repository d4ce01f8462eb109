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
// The last composed frame as it is, and its generation. For threads that are not the program's:
// composing draws the shell's parts, which ask the program's windows (their titles), and a thread
// that asks gets a message queue of its own that never goes idle.
gdi::Surface lastFrame(std::uint64_t* generation = nullptr);
// Increases with every composed frame that differs from the one before.
std::uint64_t generation();

} // namespace user::screen
