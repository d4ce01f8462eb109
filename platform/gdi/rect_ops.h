// Small rectangle arithmetic on RECT (right and bottom exclusive) for the drawing code.
#pragma once

#include <algorithm>

#include "windef.h"

namespace gdi {

constexpr int width(const RECT& r) {
    return r.right - r.left;
}
constexpr int height(const RECT& r) {
    return r.bottom - r.top;
}
constexpr bool isEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
constexpr bool contains(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}
constexpr RECT intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return isEmpty(r) ? RECT{0, 0, 0, 0} : r;
}
// The smallest rectangle holding both; an empty one adds nothing.
constexpr RECT unite(const RECT& a, const RECT& b) {
    if (isEmpty(a)) {
        return b;
    }
    if (isEmpty(b)) {
        return a;
    }
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}
constexpr RECT offset(const RECT& r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
// Swaps the edges of a rectangle given the wrong way round.
constexpr RECT normalized(const RECT& r) {
    return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}
constexpr bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace gdi
