// Pixels, lines, shapes and rectangle fills.
#include <cmath>
#include <vector>

#include "gdi/api_support.h"
#include "gdi/painter.h"
#include "gdi/raster_ops.h"
#include "gdi/rect_ops.h"
#include "gdi/region_object.h"
#include "gdi/system_brushes.h"

using namespace gdi;

namespace {

// Rows of a rectangle with corners rounded by an ellipse of cornerW x cornerH (0: square).
std::vector<std::pair<int, int>> roundedRows(const RECT& r, int cornerW, int cornerH) {
    // Each row is a pair of first and last pixel, both included, listed from the top down. The
    // rectangle must be normalized, as one with its bottom above its top gives no rows.
    std::vector<std::pair<int, int>> rows;
    const int h = height(r);
    rows.reserve(static_cast<std::size_t>(std::max(h, 0)));
    // Each radius is at most half the side, so opposite corners can meet but not overlap. A zero
    // or negative corner size leaves all rows at full width.
    const double rx = std::min(cornerW, width(r)) / 2.0;
    const double ry = std::min(cornerH, h) / 2.0;
    for (int y = r.top; y < r.bottom; ++y) {
        int inset = 0;
        if (rx > 0 && ry > 0) {
            // The row is measured at its centre, and dy is how far that lies into the top or
            // bottom curve. Between the curves dy stays 0 and the row is not inset.
            const double yc = y + 0.5;
            double dy = 0;
            if (yc < r.top + ry) {
                dy = r.top + ry - yc;
            } else if (yc > r.bottom - ry) {
                dy = yc - (r.bottom - ry);
            }
            if (dy > 0) {
                const double t = std::max(0.0, 1.0 - (dy * dy) / (ry * ry));
                const double hw = rx * std::sqrt(t);
                // Finds the first pixel whose centre lies on or inside the curve. For a 10 x 10
                // circle the top row has dy = 4.5 and hw about 2.18, so 5 - 2.18 - 0.5 = 2.32
                // rounds up to an inset of 3, leaving pixels 3 to 6.
                inset = static_cast<int>(std::ceil(rx - hw - 0.5));
                inset = std::max(inset, 0);
            }
        }
        rows.emplace_back(r.left + inset, r.right - 1 - inset);
    }
    return rows;
}

// System colours are tried first, because such a handle can be a colour index plus one and not an
// entry in the handle table.
std::shared_ptr<Brush> brushFrom(HBRUSH handle) {
    if (auto system = systemColourBrush(handle)) {
        return system;
    }
    return lookup<Brush>(handle, ObjectKind::Brush);
}

// The fills of a rectangle with a brush (a system colour brush too): under the GDI lock, `fill`
// runs with the context, the brush and the rectangle; 0 when any of them is missing.
template <class F> int withBrush(HDC dc, HBRUSH handle, const RECT* rect, F&& fill) {
    // The shared pointers keep the context and brush alive while `fill` runs. A missing rectangle
    // answers 0 with no error set here.
    auto lock = lockGdi();
    auto context = lookupDC(dc);
    auto brush = brushFrom(handle);
    if (!context || !brush || !rect) {
        return 0;
    }
    return fill(*context, *brush, *rect);
}

// The lines through at least two points, drawn by `draw` with a painter on the context.
template <class F> BOOL withPoints(HDC dc, const POINT* points, int count, F&& draw) {
    return withDC(dc, FALSE, [&](DeviceContext& context) {
        // Tested before the painter is made, so the callbacks may read the first two points and
        // divide by count without checks of their own.
        if (!points || count < 2) {
            failWith(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        Painter painter(context);
        draw(context, painter);
        return TRUE;
    });
}

// The normalized rectangle with its corners rounded by an ellipse of cornerW x cornerH, outlined
// in the pen and filled with the brush.
BOOL roundedShape(HDC dc, const RECT& r, int cornerW, int cornerH) {
    return withDC(dc, FALSE, [&](DeviceContext& context) {
        Painter painter(context);
        // The rows carry no y of their own: the first belongs to r.top and the rest follow one by
        // one.
        painter.shape(r.top, roundedRows(r, cornerW, cornerH), *context.state().pen, *context.state().brush);
        return TRUE;
    });
}

} // namespace

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    return withDC(dc, static_cast<COLORREF>(-1), [&](DeviceContext& context) {
        Painter painter(context);
        const POINT o = painter.origin();
        // The clip is in surface coordinates, hence the added origin, while plot takes the
        // context's own coordinates.
        if (!painter.clip().contains(x + o.x, y + o.y)) {
            return static_cast<COLORREF>(-1);
        }
        painter.plot(x, y, painter.colourInk(colour).colour, R2_COPYPEN);
        // Reads the pixel back, so the answer is the colour the surface now holds, which may
        // differ from the one asked for.
        return toColorref(painter.surface().pixel(x + o.x, y + o.y));
    });
}

COLORREF GetPixel(HDC dc, int x, int y) {
    return withDC(dc, CLR_INVALID, [&](DeviceContext& context) {
        const POINT o = context.origin();
        // The effective clip is cut to the surface's bounds, so this test also keeps the read
        // below inside the pixels.
        if (!context.effectiveClip().contains(x + o.x, y + o.y)) {
            return CLR_INVALID;
        }
        return toColorref(context.target().pixel(x + o.x, y + o.y));
    });
}

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
    return withDC(dc, FALSE, [&](DeviceContext& context) {
        // The old position is handed out before it is overwritten; null means the caller does not
        // want it.
        if (previous) {
            *previous = context.state().position;
        }
        context.state().position = POINT{x, y};
        return TRUE;
    });
}

BOOL LineTo(HDC dc, int x, int y) {
    return withDC(dc, FALSE, [&](DeviceContext& context) {
        Painter painter(context);
        int phase = 0;
        painter.line(context.state().position, POINT{x, y}, *context.state().pen, phase);
        // The position moves to the end point even if clipping hid the line, so the next LineTo
        // carries on from there.
        context.state().position = POINT{x, y};
        return TRUE;
    });
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
    return withPoints(dc, points, count, [&](DeviceContext& context, Painter& painter) {
        // One phase serves the whole run, so a pen's dash pattern can continue through the
        // corners. The context's current position is neither used nor moved.
        int phase = 0;
        for (int i = 0; i + 1 < count; ++i) {
            painter.line(points[i], points[i + 1], *context.state().pen, phase);
        }
    });
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
    return withPoints(dc, points, count, [&](DeviceContext& context, Painter& painter) {
        // The fill goes first so that the outline lies on top of it. No ink means no fill, and the
        // outline is still drawn.
        if (auto ink = painter.brushInk()) {
            painter.polygon(std::vector<POINT>(points, points + count), *ink);
        }
        int phase = 0;
        for (int i = 0; i < count; ++i) {
            // The remainder closes the figure: with three points the segments are 0-1, 1-2 and
            // 2-0.
            painter.line(points[i], points[(i + 1) % count], *context.state().pen, phase);
        }
    });
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    return withDC(dc, FALSE, [&](DeviceContext& context) {
        Painter painter(context);
        const RECT r = normalized(RECT{left, top, right, bottom});
        const Pen& pen = *context.state().pen;
        const int rop2 = context.state().rop2;
        if (pen.isNull()) {
            // Without an outline the filled area is one pixel smaller each way.
            if (auto ink = painter.brushInk()) {
                painter.fillRect(RECT{r.left, r.top, r.right - 1, r.bottom - 1}, *ink, rop2);
            }
            return TRUE;
        }
        // The outline is at most half of each side but at least one pixel: a pen of width 8 on a
        // 10 x 6 rectangle gives min(8, 5, 3) = 3.
        const int w = std::min({pen.width(), std::max(width(r) / 2, 1), std::max(height(r) / 2, 1)});
        if (auto ink = painter.brushInk()) {
            // The fill stops at the outline's inner edge, so that a mode such as R2_XORPEN does
            // not combine the brush with the pen there.
            painter.fillRect(RECT{r.left + w, r.top + w, r.right - w, r.bottom - w}, *ink, rop2);
        }
        const Ink outline = painter.colourInk(pen.colour());
        painter.fillRect(RECT{r.left, r.top, r.right, r.top + w}, outline, rop2);
        painter.fillRect(RECT{r.left, r.bottom - w, r.right, r.bottom}, outline, rop2);
        // The sides leave out the rows of the top and bottom bars; otherwise an inverting mode
        // would undo the corners.
        painter.fillRect(RECT{r.left, r.top + w, r.left + w, r.bottom - w}, outline, rop2);
        painter.fillRect(RECT{r.right - w, r.top + w, r.right, r.bottom - w}, outline, rop2);
        return TRUE;
    });
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int cornerW, int cornerH) {
    // Swapped corners are put in order first, because roundedRows counts from top to bottom.
    const RECT r = normalized(RECT{left, top, right, bottom});
    return roundedShape(dc, r, cornerW, cornerH);
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    // An ellipse is the rectangle whose corners are rounded by the whole of it.
    const RECT r = normalized(RECT{left, top, right, bottom});
    return roundedShape(dc, r, width(r), height(r));
}

int FillRect(HDC dc, const RECT* rect, HBRUSH handle) {
    return withBrush(dc, handle, rect, [](DeviceContext& context, const Brush& brush, const RECT& r) {
        Painter painter(context);
        // A brush that gives no ink draws nothing, yet the call still succeeds. The context's own
        // raster mode is not used here.
        if (auto ink = painter.brushInk(brush)) {
            painter.fillRect(r, *ink, R2_COPYPEN);
        }
        return 1;
    });
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH handle) {
    return withBrush(dc, handle, rect, [](DeviceContext& context, const Brush& brush, const RECT& r) {
        // Without this test a rectangle of no height would still get a one-pixel line from the
        // strips below.
        if (isEmpty(r)) {
            return 1;
        }
        Painter painter(context);
        if (auto ink = painter.brushInk(brush)) {
            painter.fillRect(RECT{r.left, r.top, r.right, r.top + 1}, *ink, R2_COPYPEN);
            painter.fillRect(RECT{r.left, r.bottom - 1, r.right, r.bottom}, *ink, R2_COPYPEN);
            painter.fillRect(RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, *ink, R2_COPYPEN);
            painter.fillRect(RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, *ink, R2_COPYPEN);
        }
        return 1;
    });
}

BOOL InvertRect(HDC dc, const RECT* rect) {
    auto lock = lockGdi();
    auto context = lookupDC(dc);
    if (!context || !rect) {
        return FALSE;
    }
    Painter painter(*context);
    // R2_NOT works from the destination alone, so an empty ink is enough, and a second call brings
    // the pixels back.
    painter.fillRect(*rect, Ink{}, R2_NOT);
    return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
    auto lock = lockGdi();
    auto context = lookupDC(dc);
    if (!context || !rect) {
        return FALSE;
    }
    const RECT r = *rect;
    if (isEmpty(r)) {
        return TRUE;
    }
    // Every other pixel of the one-pixel border, inverted; drawing it again takes it away.
    Painter painter(*context);
    auto dot = [&](int x, int y) {
        // The choice depends on the coordinates and not on a running count, so the same rectangle
        // hits the same pixels when drawn again.
        if (((x + y) & 1) == 0) {
            painter.plot(x, y, 0, R2_NOT);
        }
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        // In a rectangle one pixel high both edges are the same row, and inverting a dot twice
        // would erase it. The column loop has the same guard for a width of one.
        if (r.bottom - 1 > r.top) {
            dot(x, r.bottom - 1);
        }
    }
    // The corners belong to the rows above, so the columns start one pixel in at both ends.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left) {
            dot(r.right - 1, y);
        }
    }
    return TRUE;
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH handle) {
    auto lock = lockGdi();
    auto context = lookupDC(dc);
    auto shape = lookup<RegionObject>(region, ObjectKind::Region);
    auto brush = brushFrom(handle);
    if (!context || !shape || !brush) {
        return FALSE;
    }
    Painter painter(*context);
    // The ink is made once and shared by all the region's rectangles. With no ink nothing is
    // painted, and the answer is still TRUE.
    if (auto ink = painter.brushInk(*brush)) {
        for (const RECT& r : shape->region().rectangles()) {
            painter.fillRect(r, *ink, R2_COPYPEN);
        }
    }
    return TRUE;
}
