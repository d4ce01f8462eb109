/*
 * Fills and moves pixels held in one contiguous array, clipping rectangles to the surface before a
 * row is addressed, because row takes its index as given.
 */
#include "gdi/surface.h"

#include <algorithm>
#include <cstring>

#include "gdi/rect_ops.h"

namespace gdi {

// Negative sizes become 0, and pixels_ is sized from the clamped members, which are declared
// before it.
Surface::Surface(int width, int height, std::uint32_t fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_, fill) {}

void Surface::fill(std::uint32_t value) {
    std::fill(pixels_.begin(), pixels_.end(), value);
}

void Surface::fillRect(const RECT& rect, std::uint32_t value) {
    RECT r = intersect(rect, bounds());
    for (int y = r.top; y < r.bottom; ++y) {
        std::fill(row(y) + r.left, row(y) + r.right, value);
    }
}

void Surface::copyWithin(const RECT& source, POINT destination) {
    RECT src = intersect(source, bounds());
    destination.x += src.left - source.left;
    destination.y += src.top - source.top;
    RECT dst = intersect(
        RECT{destination.x, destination.y, destination.x + gdi::width(src), destination.y + gdi::height(src)},
        bounds());
    if (isEmpty(dst)) {
        return;
    }
    // What clipping cut off the destination is cut off the source too: moving column 0 to -5
    // starts reading at column 5.
    src.left += dst.left - destination.x;
    src.top += dst.top - destination.y;
    const int w = gdi::width(dst);
    const int h = gdi::height(dst);
    auto copyRow = [&](int i) {
        std::memmove(row(dst.top + i) + dst.left, row(src.top + i) + src.left, sizeof(std::uint32_t) * w);
    };
    // Moving down copies the last row first, or source rows would be overwritten before being
    // read; memmove covers overlap within a row.
    if (dst.top > src.top) {
        for (int i = h - 1; i >= 0; --i) {
            copyRow(i);
        }
    } else {
        for (int i = 0; i < h; ++i) {
            copyRow(i);
        }
    }
}

Surface& screen() {
    static Surface device(kScreenWidth, kScreenHeight, 0xFFFFFF);
    return device;
}

} // namespace gdi
