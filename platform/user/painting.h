// Update regions, visible regions and the device contexts of windows.
//
// Windows draw straight into the screen surface through contexts clipped to what of them is
// visible: their own rectangle inside every ancestor's client area, less the siblings above them
// at every level, less their children when they have WS_CLIPCHILDREN, and less the shell's
// navigation bar. The screen's parts that no window covers show the desktop colour.
#pragma once

#include "gdi/region.h"
#include "user/message_queue.h"
#include "user/window.h"

namespace user {

// Under the tree lock. In screen coordinates.
gdi::Region visibleRegion(const Window& window, bool clipChildren);

// Marks a screen area as needing paint in every window that shows part of it (erase too), and
// paints the uncovered part with the desktop colour at once. Called when windows move, hide or go.
void exposeScreenArea(const gdi::Region& area);

// Adds to a window's update region (client coordinates); with children, the visible children's
// parts too (RDW_ALLCHILDREN semantics).
void invalidate(Window& window, const gdi::Region& clientArea, bool erase, bool children);

// The whole window and its children need paint (shown, moved or brought to the front).
void invalidateWhole(Window& window);

// The first window of this queue that needs WM_PAINT, parents before children.
HWND windowNeedingPaint(const MessageQueue& queue, HWND filter);
bool queueNeedsPaint(const MessageQueue& queue);

// A context on the screen for the window's client area (or whole window), clipped as above.
// It stays clipped so while it is open: see windowStackChanged.
HDC windowDC(HWND window, bool whole, const gdi::Region* limit);
// Gives back a context of windowDC; false for one that is not.
bool releaseWindowDC(HDC dc);

// Under the tree lock, after a window moved, showed, hid or changed its place among its
// siblings: every context still open on a window (another thread may be in the middle of a
// paint) loses what of its window no longer shows, so that it cannot draw over a window that
// came in front of it. What it gains is not added: that part was invalidated and is painted anew.
void windowStackChanged();

// Erases through WM_ERASEBKGND when the update asks for it; sends WM_PAINT's pending erase.
// The height of the shell's navigation bar at the top of the screen.
inline constexpr int kNavBarHeight = 26;

} // namespace user
