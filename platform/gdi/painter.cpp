/*
 * Paints fills, lines, outlined shapes, polygons and partly covered pixels on the surface of one
 * device context. Colours and brushes are first turned into an Ink holding surface pixels. Shapes
 * and polygons are then broken into horizontal spans, and spans go to fillRect, which adds the
 * context's origin and paints the part inside each clip rectangle. Lines use fillRect for wide
 * pens and plot for thin ones. In a monochrome context results are reduced to its two colours
 * before they are stored. The painter refers to the context, its surface and its clip region, so
 * these must outlive it.
 */
#include "gdi/painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gdi/raster_ops.h"
#include "gdi/rect_ops.h"

namespace gdi {

namespace {

// A dashed pen's pattern in pixels: 18 drawn, 6 left.
constexpr int kDashOn = 18;
// A step of a dashed line is drawn when its phase modulo 24 is below 18.
constexpr int kDashPeriod = 24;

} // namespace

// The origin and the monochrome flag are copied here, so a painter does not notice when they
// change in the context later.
Painter::Painter(DeviceContext& dc)
    : dc_(dc), surface_(dc.target()), clip_(dc.effectiveClip()), origin_(dc.origin()),
      mono_(dc.monochrome()) {}

std::optional<Ink> Painter::brushInk(const Brush& brush) const {
    Ink ink;
    switch (brush.style()) {
    case Brush::Style::Null:
        return std::nullopt;
    case Brush::Style::Solid:
        ink.colour = toPixel(brush.colour());
        break;
    case Brush::Style::Pattern:
        // The ink only points to the brush's tile, so the brush must stay alive as long as the ink
        // is used.
        ink.tile = brush.tile();
        ink.monochromeTile = brush.monochromeTile();
        ink.tileFore = toPixel(dc_.state().textColour);
        ink.tileBack = toPixel(dc_.state().bkColour);
        break;
    }
    // The colours are reduced here because fillRect's direct path writes ink.colour unchecked. The
    // pixels of a colour tile are not touched; fillRect reduces those one by one.
    if (mono_) {
        ink.colour = toMonochrome(ink.colour);
        ink.tileFore = toMonochrome(ink.tileFore);
        ink.tileBack = toMonochrome(ink.tileBack);
    }
    return ink;
}

Ink Painter::colourInk(COLORREF colour) const {
    Ink ink;
    ink.colour = mono_ ? toMonochrome(toPixel(colour)) : toPixel(colour);
    return ink;
}

void Painter::fillRect(const RECT& rect, const Ink& ink, int rop2) {
    const RECT target = offset(normalized(rect), origin_.x, origin_.y);
    for (const RECT& c : clip_.rectangles()) {
        const RECT r = intersect(c, target);
        if (isEmpty(r)) {
            continue;
        }
        // Copying one colour does not depend on what is already there, so the whole rectangle can
        // be filled at once. Tiles and the other modes need the loop below.
        if (!ink.tile && rop2 == R2_COPYPEN) {
            surface_.fillRect(r, ink.colour);
            continue;
        }
        for (int y = r.top; y < r.bottom; ++y) {
            std::uint32_t* row = surface_.row(y);
            for (int x = r.left; x < r.right; ++x) {
                // The tile position is measured from the context's origin, not from the rectangle,
                // so neighbouring fills join without a seam. The reduction comes after the mode is
                // applied, since mixing may yield other colours.
                std::uint32_t v = applyRop2(rop2, ink.at(x - origin_.x, y - origin_.y), row[x]);
                row[x] = mono_ ? toMonochrome(v) : v;
            }
        }
    }
}

void Painter::span(int y, int x0, int x1, const Ink& ink, int rop2) {
    if (x1 > x0) {
        fillRect(RECT{x0, y, x1, y + 1}, ink, rop2);
    }
}

// The colour must already be a surface pixel, as colourInk makes it; only the position is
// converted here.
void Painter::plot(int x, int y, std::uint32_t colour, int rop2) {
    const int sx = x + origin_.x;
    const int sy = y + origin_.y;
    if (!clip_.contains(sx, sy)) {
        return;
    }
    std::uint32_t v = applyRop2(rop2, colour, surface_.pixel(sx, sy));
    surface_.setPixel(sx, sy, mono_ ? toMonochrome(v) : v);
}

void Painter::cover(int x, int y, std::uint32_t colour, std::uint8_t coverage) {
    const int sx = x + origin_.x;
    const int sy = y + origin_.y;
    if (coverage == 0 || !clip_.contains(sx, sy)) {
        return;
    }
    coverInside(x, y, colour, coverage);
}

void Painter::coverInside(int x, int y, std::uint32_t colour, std::uint8_t coverage) {
    const int sx = x + origin_.x;
    const int sy = y + origin_.y;
    // Two colours leave no room for shades, so in a monochrome context any coverage paints the
    // pixel fully, even 0. A caller that skips cover must leave out uncovered pixels itself.
    if (coverage == 255 || mono_) {
        surface_.setPixel(sx, sy, mono_ ? toMonochrome(colour) : colour);
        return;
    }
    const std::uint32_t d = surface_.pixel(sx, sy);
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int dc = static_cast<int>((d >> shift) & 0xFF);
        const int sc = static_cast<int>((colour >> shift) & 0xFF);
        // Moves each channel towards the colour in proportion to the coverage. From 0 to 200 at
        // coverage 128 this is (25600 + 127) / 255 = 100.
        const int v = dc + ((sc - dc) * coverage + 127) / 255;
        out |= static_cast<std::uint32_t>(v) << shift;
    }
    surface_.setPixel(sx, sy, out);
}

void Painter::line(POINT from, POINT to, const Pen& pen, int& phase) {
    if (pen.isNull()) {
        return;
    }
    const int rop2 = dc_.state().rop2;
    const std::uint32_t colour = colourInk(pen.colour()).colour;
    // Only one-pixel pens are dashed; a wider dashed pen draws a solid line.
    const bool dashed = pen.style() == PS_DASH && pen.width() == 1;
    // In OPAQUE mode the gaps take the background colour; otherwise they leave the surface
    // untouched.
    const bool fillGaps = dashed && dc_.state().bkMode == OPAQUE;
    const std::uint32_t gapColour = colourInk(dc_.state().bkColour).colour;
    const int w = pen.width();
    const Ink ink{colour};

    int x = from.x;
    int y = from.y;
    const int dx = std::abs(to.x - from.x);
    const int dy = std::abs(to.y - from.y);
    const int sx = to.x > from.x ? 1 : -1;
    const int sy = to.y > from.y ? 1 : -1;
    const int steps = std::max(dx, dy);
    // Bresenham along the major axis; the error starts at half a step so the line is centred.
    int error = (dx >= dy ? dx : dy) / 2;
    // The end point is never reached, so joined segments do not paint their common point twice,
    // and a line from a point to itself draws nothing. From (0,0) to (4,2) the error starts at 2
    // and the pixels are (0,0), (1,0), (2,1) and (3,1).
    for (int i = 0; i < steps; ++i) {
        if (w > 1) {
            // A wide pen stamps a square at each step: width 3 at x = 10 covers columns 9 to 11.
            fillRect(RECT{x - w / 2, y - w / 2, x - w / 2 + w, y - w / 2 + w}, ink, rop2);
        } else if (!dashed || phase % kDashPeriod < kDashOn) {
            plot(x, y, colour, rop2);
        } else if (fillGaps) {
            plot(x, y, gapColour, rop2);
        }
        // The phase advances in gaps and clipped parts too, which keeps the pattern even along the
        // line.
        ++phase;
        if (dx >= dy) {
            x += sx;
            error -= dy;
            if (error < 0) {
                y += sy;
                error += dx;
            }
        } else {
            y += sy;
            error -= dx;
            if (error < 0) {
                x += sx;
                error += dy;
            }
        }
    }
}

// The outline is always one solid pixel wide; the pen gives only its colour and whether there is
// an outline at all. A row whose end lies before its start is empty, and the rows next to it get
// an outline along it.
void Painter::shape(int top, const std::vector<std::pair<int, int>>& rows, const Pen& pen,
                    const Brush& brush) {
    const auto fill = brushInk(brush);
    const int rop2 = dc_.state().rop2;
    const bool outline = !pen.isNull();
    const std::uint32_t penColour = colourInk(pen.colour()).colour;
    const Ink penInk{penColour};
    // A row past the last one counts as not covered, which makes the whole bottom row outline.
    auto covered = [&](std::size_t row, int x) {
        return row < rows.size() && x >= rows[row].first && x <= rows[row].second;
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int y = top + static_cast<int>(i);
        const auto [x0, x1] = rows[i];
        if (x1 < x0) {
            continue;
        }
        if (!outline) {
            if (fill) {
                span(y, x0, x1 + 1, *fill, rop2);
            }
            continue;
        }
        // Runs of outline pixels: the row's ends and whatever is not covered above or below.
        int x = x0;
        // Each pixel belongs to exactly one run, so a mode that reads the surface is applied to it
        // once. With three rows of 0 to 4, the middle row is pen at 0, brush from 1 to 3 and pen
        // at 4.
        while (x <= x1) {
            const bool edge = x == x0 || x == x1 || i == 0 || !covered(i - 1, x) || !covered(i + 1, x);
            int end = x;
            while (end + 1 <= x1) {
                const int n = end + 1;
                const bool nextEdge =
                    n == x0 || n == x1 || i == 0 || !covered(i - 1, n) || !covered(i + 1, n);
                if (nextEdge != edge) {
                    break;
                }
                end = n;
            }
            if (edge) {
                span(y, x, end + 1, penInk, rop2);
            } else if (fill) {
                span(y, x, end + 1, *fill, rop2);
            }
            x = end + 1;
        }
    }
}

void Painter::polygon(const std::vector<POINT>& points, const Ink& ink) {
    if (points.size() < 3) {
        return;
    }
    int top = points[0].y;
    int bottom = points[0].y;
    for (const POINT& p : points) {
        top = std::min(top, static_cast<int>(p.y));
        bottom = std::max(bottom, static_cast<int>(p.y));
    }
    const int rop2 = dc_.state().rop2;
    std::vector<double> xs;
    // The bottom row is left out because its centre lies half a pixel below the lowest point.
    for (int y = top; y < bottom; ++y) {
        const double cy = y + 0.5;
        xs.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const POINT a = points[i];
            const POINT b = points[(i + 1) % points.size()];
            // A level edge never crosses a row's centre line, and the division below would be by
            // zero.
            if (a.y == b.y) {
                continue;
            }
            const double y0 = std::min(a.y, b.y);
            const double y1 = std::max(a.y, b.y);
            // Points have whole coordinates and centres end in .5, so no row passes exactly
            // through a corner. Crossings therefore come in pairs, the last point being joined to
            // the first.
            if (cy < y0 || cy >= y1) {
                continue;
            }
            xs.push_back(a.x + (cy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Pixels whose centre lies in [left, right).
            const int x0 = static_cast<int>(std::ceil(xs[k] - 0.5));
            const int x1 = static_cast<int>(std::ceil(xs[k + 1] - 0.5));
            span(y, x0, x1, ink, rop2);
        }
    }
}

} // namespace gdi
