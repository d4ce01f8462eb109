/*
 * Does set arithmetic on pixel areas held as banded rectangles. Union, intersection, difference
 * and exclusive or rest on combine, which sweeps both operands band by band and builds a new
 * canonical list, while shortcuts handle empty operands and a single rectangle. The early exits in
 * spansIn and contains, and the plain list comparison in operator==, hold only while rects_ stays
 * sorted and merged, so code that writes rects_ must keep that form.
 */
#include "gdi/region.h"

#include <algorithm>

#include "gdi/rect_ops.h"

namespace gdi {

namespace {

struct Span {
    int left;
    int right;
};

// The spans of a banded region in the band [top, bottom): every band of the region covers it whole
// or not at all, because band edges of both operands are among the sweep's edges.
void spansIn(const std::vector<RECT>& rects, int top, int bottom, std::vector<Span>& out) {
    out.clear();
    for (const RECT& r : rects) {
        // Rectangles are sorted by top, so none after this one can reach the band.
        if (r.top >= bottom) {
            break;
        }
        if (r.top <= top && r.bottom >= bottom) {
            out.push_back(Span{r.left, r.right});
        }
    }
}

bool inside(const std::vector<Span>& spans, int x) {
    for (const Span& s : spans) {
        if (x >= s.left && x < s.right) {
            return true;
        }
    }
    return false;
}

} // namespace

// Edges given the wrong way round are swapped, and a rectangle without area leaves the region
// empty, so rects_ does not take in an empty rectangle here.
Region::Region(const RECT& rect) {
    RECT r = normalized(rect);
    if (!gdi::isEmpty(r)) {
        rects_.push_back(r);
    }
}

// The input may overlap and come in any order, since unite keeps the result canonical.
Region Region::fromRects(const std::vector<RECT>& rects) {
    Region result;
    for (const RECT& r : rects) {
        result.unite(r);
    }
    return result;
}

RECT Region::bounds() const {
    if (rects_.empty()) {
        return RECT{0, 0, 0, 0};
    }
    RECT b = rects_.front();
    for (const RECT& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::contains(POINT p) const {
    for (const RECT& r : rects_) {
        if (r.top > p.y) {
            break;
        }
        if (gdi::contains(r, p.x, p.y)) {
            return true;
        }
    }
    return false;
}

bool Region::intersects(const RECT& rect) const {
    for (const RECT& r : rects_) {
        if (!gdi::isEmpty(gdi::intersect(r, rect))) {
            return true;
        }
    }
    return false;
}

Region& Region::unite(const Region& other) {
    if (other.isEmpty()) {
        return *this;
    }
    if (isEmpty()) {
        rects_ = other.rects_;
        return *this;
    }
    *this = combine(*this, other, Op::Or);
    return *this;
}

// combine finishes its result before the assignment, so a region may be intersected with itself.
Region& Region::intersect(const Region& other) {
    *this = combine(*this, other, Op::And);
    return *this;
}

Region& Region::intersect(const RECT& rect) {
    // The common case of clipping: each rectangle cut on its own keeps the banded form, though
    // bands that became equal neighbours may need merging.
    if (isRectangle()) {
        RECT r = gdi::intersect(rects_.front(), normalized(rect));
        rects_.clear();
        if (!gdi::isEmpty(r)) {
            rects_.push_back(r);
        }
        return *this;
    }
    return intersect(Region(rect));
}

Region& Region::subtract(const Region& other) {
    if (isEmpty() || other.isEmpty()) {
        return *this;
    }
    *this = combine(*this, other, Op::Diff);
    return *this;
}

Region& Region::exclusiveOr(const Region& other) {
    *this = combine(*this, other, Op::Xor);
    return *this;
}

Region& Region::offset(int dx, int dy) {
    // Moving every rectangle by the same amount keeps their order and bands, so no rebuild is
    // needed.
    for (RECT& r : rects_) {
        r = gdi::offset(r, dx, dy);
    }
    return *this;
}

bool Region::operator==(const Region& other) const {
    return std::equal(rects_.begin(), rects_.end(), other.rects_.begin(), other.rects_.end(), sameRect);
}

// Cuts the plane at every top and bottom of both operands, so within one strip the spans of each
// are constant, then cuts the strip at every span edge and asks op about each cell. {0,0,10,10}
// minus {4,4,6,6} gives strips 0-4, 4-6 and 6-10; the middle one is cut at 0, 4, 6 and 10 and
// keeps [0,4) and [6,10), so four rectangles result.
Region Region::combine(const Region& a, const Region& b, Op op) {
    std::vector<int> edges;
    edges.reserve((a.rects_.size() + b.rects_.size()) * 2);
    for (const auto* rs : {&a.rects_, &b.rects_}) {
        for (const RECT& r : *rs) {
            edges.push_back(r.top);
            edges.push_back(r.bottom);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    Region result;
    std::vector<Span> sa, sb, combined, previous;
    std::vector<int> xs;
    int previousBottom = 0;
    std::size_t previousStart = 0;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const int top = edges[i];
        const int bottom = edges[i + 1];
        spansIn(a.rects_, top, bottom, sa);
        spansIn(b.rects_, top, bottom, sb);
        xs.clear();
        for (const auto* ss : {&sa, &sb}) {
            for (const Span& s : *ss) {
                xs.push_back(s.left);
                xs.push_back(s.right);
            }
        }
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        combined.clear();
        for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
            // No span starts or ends between xs[k] and xs[k + 1], so the left end answers for the
            // whole cell.
            const bool inA = inside(sa, xs[k]);
            const bool inB = inside(sb, xs[k]);
            bool in = false;
            switch (op) {
            case Op::Or:
                in = inA || inB;
                break;
            case Op::And:
                in = inA && inB;
                break;
            case Op::Diff:
                in = inA && !inB;
                break;
            case Op::Xor:
                in = inA != inB;
                break;
            }
            if (!in) {
                continue;
            }
            // Touching cells join: [0,5) united with [5,10) becomes one span [0,10), as the
            // canonical form requires.
            if (!combined.empty() && combined.back().right == xs[k]) {
                combined.back().right = xs[k + 1];
            } else {
                combined.push_back(Span{xs[k], xs[k + 1]});
            }
        }
        if (combined.empty()) {
            // An empty strip breaks the run, so equal spans above and below a gap stay separate
            // bands.
            previous.clear();
            continue;
        }
        const bool sameAsAbove =
            !previous.empty() && previousBottom == top && previous.size() == combined.size() &&
            std::equal(combined.begin(), combined.end(), previous.begin(),
                       [](const Span& x, const Span& y) { return x.left == y.left && x.right == y.right; });
        // Equal spans directly below extend the last band instead of starting a new one;
        // previousStart marks where that band's rectangles begin in the result.
        if (sameAsAbove) {
            for (std::size_t k = previousStart; k < result.rects_.size(); ++k) {
                result.rects_[k].bottom = bottom;
            }
        } else {
            previousStart = result.rects_.size();
            for (const Span& s : combined) {
                result.rects_.push_back(RECT{s.left, top, s.right, bottom});
            }
            previous = combined;
        }
        previousBottom = bottom;
    }
    return result;
}

} // namespace gdi
