/*
 * Holds one process-wide callback that threads may replace or call concurrently.
 */
#include "objstore/window_poster.h"

#include <atomic>

namespace objstore {

namespace {

std::atomic<WindowPoster> currentPoster{nullptr};

} // namespace

void setWindowPoster(WindowPoster poster) {
    currentPoster.store(poster);
}

bool postToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Loaded once, so the null test and the call use the same pointer.
    WindowPoster poster = currentPoster.load();
    return poster && poster(window, message, wParam, lParam);
}

} // namespace objstore
