// Frames of the screen as the host shows them: the windows' pixels with the shell's parts drawn
// over them (the navigation bar, the busy indicator, the tap-and-hold feedback). Windows draw into
// gdi::screen(); a frame is composed from what was drawn since the frame before and from the
// shell's parts, so every backend (the SDL window, headless, screenshots) sees the same pictures.
// Whatever changes the screen tells the change listener, so that a window shows each change at once
// and nothing is composed while nothing changes.
#pragma once

#include <cstdint>
#include <functional>

#include "gdi/region.h"
#include "gdi/surface.h"

namespace user::screen {

// The shell's parts: the area they draw on now, and the drawing. Both run on the thread that
// composes, under the frames' lock: they must not send messages or compose.
struct Overlay {
    std::function<gdi::Region()> area;
    std::function<void(gdi::Surface& frame)> paint;
};
void setOverlay(Overlay overlay);

// Called on any thread, with no lock of the window layer or GDI held, whenever something that
// reaches the frame changed. It must return at once (it wakes whoever composes).
using ChangeListener = void (*)();
void setChangeListener(ChangeListener listener);
// The shell's parts changed: the foreground window or its title, the busy indicator, a hold's
// progress. Safe under any lock.
void overlayChanged();

// Composes a frame now from what changed.
void compose();
// A copy of the frame, composing it first.
gdi::Surface frame();
// For the one who shows frames: composes, copies into `shown` (a surface of the screen's size) the
// part of the frame that changed since the last call, and answers that part (empty: no change).
RECT update(gdi::Surface& shown);
// The last composed frame as it is, and its generation, without composing.
gdi::Surface lastFrame(std::uint64_t* generation = nullptr);
// Increases with every composed frame that differs from the one before.
std::uint64_t generation();

} // namespace user::screen
