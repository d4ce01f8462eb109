#include "user/screen_frame.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "gdi/rect_ops.h"
#include "gdi/screen_drawn.h"

namespace user::screen {
namespace {

std::atomic<ChangeListener> listener{nullptr};

void changed() {
    if (ChangeListener l = listener.load()) {
        l();
    }
}

// Everything below is under `mutex`.
struct Frames {
    std::mutex mutex;
    Overlay overlay;
    // The frame being composed, and the last one composed; both the screen's size.
    gdi::Surface next{gdi::kScreenWidth, gdi::kScreenHeight, 0xFFFFFF};
    gdi::Surface last{gdi::kScreenWidth, gdi::kScreenHeight, 0xFFFFFF};
    gdi::Region overlayBefore; // where the shell's parts were drawn on the last frame
    RECT unshown{0, 0, 0, 0};  // what changed since the shower last took the frame
    std::uint64_t count = 0;
};
Frames& frames() {
    static Frames f;
    return f;
}

void copyArea(gdi::Surface& to, const gdi::Surface& from, const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y) {
        std::memcpy(to.row(y) + r.left, from.row(y) + r.left, sizeof(std::uint32_t) * (r.right - r.left));
    }
}

bool sameArea(const gdi::Surface& a, const gdi::Surface& b, const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y) {
        if (std::memcmp(a.row(y) + r.left, b.row(y) + r.left, sizeof(std::uint32_t) * (r.right - r.left)) !=
            0) {
            return false;
        }
    }
    return true;
}

// Under the lock.
void composeLocked(Frames& f) {
    gdi::Region redo = gdi::takeScreenDrawn();
    gdi::Region overlayNow = f.overlay.area ? f.overlay.area() : gdi::Region();
    // The parts the shell drew last time show the windows again unless it draws there again.
    redo.unite(overlayNow).unite(f.overlayBefore);
    redo.intersect(f.next.bounds());
    if (redo.isEmpty()) {
        return;
    }
    gdi::copyScreen(f.next, redo);
    if (f.overlay.paint) {
        f.overlay.paint(f.next);
    }
    f.overlayBefore = overlayNow;
    RECT changedArea{0, 0, 0, 0};
    for (const RECT& r : redo.rectangles()) {
        if (!sameArea(f.next, f.last, r)) {
            copyArea(f.last, f.next, r);
            changedArea = gdi::unite(changedArea, r);
        }
    }
    if (!gdi::isEmpty(changedArea)) {
        ++f.count;
        f.unshown = gdi::unite(f.unshown, changedArea);
    }
}

// The screen's pixels changed: tell the listener.
void screenDrawn() {
    changed();
}

} // namespace

void setOverlay(Overlay o) {
    {
        std::lock_guard lock(frames().mutex);
        frames().overlay = std::move(o);
    }
    changed();
}

void setChangeListener(ChangeListener l) {
    listener.store(l);
    gdi::setScreenDrawnListener(l != nullptr ? screenDrawn : nullptr);
}

void overlayChanged() {
    changed();
}

void compose() {
    Frames& f = frames();
    std::lock_guard lock(f.mutex);
    composeLocked(f);
}

gdi::Surface frame() {
    Frames& f = frames();
    std::lock_guard lock(f.mutex);
    composeLocked(f);
    return f.last;
}

RECT update(gdi::Surface& shown) {
    Frames& f = frames();
    std::lock_guard lock(f.mutex);
    composeLocked(f);
    RECT r = gdi::intersect(f.unshown, shown.bounds());
    if (!gdi::isEmpty(r)) {
        copyArea(shown, f.last, r);
    }
    f.unshown = RECT{0, 0, 0, 0};
    return r;
}

gdi::Surface lastFrame(std::uint64_t* generation) {
    Frames& f = frames();
    std::lock_guard lock(f.mutex);
    if (generation != nullptr) {
        *generation = f.count;
    }
    return f.last;
}

std::uint64_t generation() {
    Frames& f = frames();
    std::lock_guard lock(f.mutex);
    return f.count;
}

} // namespace user::screen
