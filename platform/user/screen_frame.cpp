/*
 * A copy of the screen goes through the overlay and replaces the stored frame only if the two
 * differ, which is also when the frame count rises; one mutex guards all three.
 */
#include "user/screen_frame.h"

#include <mutex>

namespace user::screen {
namespace {

std::mutex mutex;
Overlay overlay;
gdi::Surface& last() {
    static gdi::Surface surface(gdi::kScreenWidth, gdi::kScreenHeight, 0xFFFFFF);
    return surface;
}
std::uint64_t frames = 0;

} // namespace

void setOverlay(Overlay o) {
    std::lock_guard lock(mutex);
    overlay = std::move(o);
}

void compose() {
    gdi::Surface next = gdi::screen();
    std::lock_guard lock(mutex);
    if (overlay) {
        // The overlay runs under the mutex, so calling any function of this namespace from it
        // would deadlock.
        overlay(next);
    }
    if (!(next == last())) {
        last() = std::move(next);
        ++frames;
    }
}

gdi::Surface frame() {
    compose();
    std::lock_guard lock(mutex);
    return last();
}

gdi::Surface lastFrame(std::uint64_t* generation) {
    std::lock_guard lock(mutex);
    if (generation != nullptr) {
        *generation = frames;
    }
    return last();
}

std::uint64_t generation() {
    std::lock_guard lock(mutex);
    return frames;
}

} // namespace user::screen
