/*
 * Gathers the screen areas drawn on into one shared region until takeScreenDrawn empties it. Areas
 * are added under the GDI lock. The listener is called after fillScreen has released that lock, so
 * it may take it again itself.
 */
#include "gdi/screen_drawn.h"

#include <atomic>
#include <cstring>

#include "gdi/handle_table.h"

namespace gdi {
namespace {

std::atomic<ScreenDrawnListener> listener{nullptr};
Region& drawn() { // under the GDI lock
    static Region area;
    return area;
}

} // namespace

void setScreenDrawnListener(ScreenDrawnListener l) {
    listener.store(l);
}

void fillScreen(const RECT& rect, std::uint32_t pixel) {
    {
        auto lock = lockGdi();
        screen().fillRect(rect, pixel);
        detail::addScreenDrawn(Region(rect));
    }
    detail::notifyScreenDrawn();
}

Region takeScreenDrawn() {
    auto lock = lockGdi();
    Region taken;
    // Swapping with an empty region leaves nothing pending, so an area is handed out once.
    std::swap(taken, drawn());
    return taken;
}

void copyScreen(Surface& into, const Region& area) {
    auto lock = lockGdi();
    const Surface& from = screen();
    Region inside = area;
    // Clipped to both surfaces, because the row pointers below are used without bounds checks.
    inside.intersect(from.bounds());
    inside.intersect(into.bounds());
    for (const RECT& r : inside.rectangles()) {
        for (int y = r.top; y < r.bottom; ++y) {
            std::memcpy(into.row(y) + r.left, from.row(y) + r.left,
                        sizeof(std::uint32_t) * (r.right - r.left));
        }
    }
}

namespace detail {

void addScreenDrawn(const Region& area) {
    drawn().unite(area);
}

void notifyScreenDrawn() {
    // Loaded once, so a listener cleared in between cannot turn the call into a null one.
    if (ScreenDrawnListener l = listener.load()) {
        l();
    }
}

} // namespace detail
} // namespace gdi
