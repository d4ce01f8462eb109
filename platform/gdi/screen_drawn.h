// What of the screen was drawn since frames last looked, so that a frame is composed from what
// changed and the host hears of a change at once. Every surface context on the screen counts what it
// may have drawn on (its visible region) when it goes or moves; code that fills the screen directly
// says what it filled.
#pragma once

#include "gdi/region.h"
#include "gdi/surface.h"

namespace gdi {

// Called on the drawing thread, with no GDI lock held, after each change to the screen's pixels.
// It must return quickly: it only tells the one who composes frames to do so.
using ScreenDrawnListener = void (*)();
void setScreenDrawnListener(ScreenDrawnListener listener);

// Fills part of the screen (the desktop where no window is) and counts it as drawn.
void fillScreen(const RECT& rect, std::uint32_t pixel);

// What was drawn since the last call (screen coordinates); empty when nothing was.
Region takeScreenDrawn();
// Copies an area of the screen into a surface of the screen's size, under the lock that drawing
// takes, so that no half-drawn primitive is copied.
void copyScreen(Surface& into, const Region& area);

namespace detail {
// Under the GDI lock: `area` of the screen may have changed. The listener is called by
// notifyScreenDrawn once the lock is given back.
void addScreenDrawn(const Region& area);
void notifyScreenDrawn();
} // namespace detail

} // namespace gdi
