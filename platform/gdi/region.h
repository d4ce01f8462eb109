// A set of pixels as non-overlapping rectangles, in surface (or device) pixels.
// Kept in a canonical banded form: rows of rectangles sorted top to bottom and left to right, each
// band's rectangles sharing top and bottom, touching bands with equal spans merged. So two regions
// covering the same pixels compare equal.
#pragma once

#include <vector>

#include "windef.h"

namespace gdi {

class Region {
public:
    Region() = default;
    explicit Region(const RECT& rect);

    static Region fromRects(const std::vector<RECT>& rects);

    bool isEmpty() const { return rects_.empty(); }
    bool isRectangle() const { return rects_.size() == 1; }
    RECT bounds() const;
    bool contains(POINT point) const;
    bool contains(int x, int y) const { return contains(POINT{x, y}); }
    // Whether any pixel of rect lies in the region.
    bool intersects(const RECT& rect) const;
    const std::vector<RECT>& rectangles() const { return rects_; }

    Region& unite(const Region& other);
    Region& unite(const RECT& rect) { return unite(Region(rect)); }
    Region& intersect(const Region& other);
    Region& intersect(const RECT& rect);
    Region& subtract(const Region& other);
    Region& subtract(const RECT& rect) { return subtract(Region(rect)); }
    Region& exclusiveOr(const Region& other);
    Region& offset(int dx, int dy);

    bool operator==(const Region& other) const;

private:
    enum class Op { Or, And, Diff, Xor };
    static Region combine(const Region& a, const Region& b, Op op);

    std::vector<RECT> rects_;
};

} // namespace gdi
