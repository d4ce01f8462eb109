// The rasterizer of one device context: fills, spans, lines and shapes in device coordinates,
// clipped to the context's clip region, with the context's ROP2 mode.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "gdi/device_context.h"

namespace gdi {

// What an area is painted with: one colour, or a brush's tile repeated from the brush origin.
struct Ink {
    std::uint32_t colour = 0;
    const Surface* tile = nullptr;
    bool monochromeTile = false;
    std::uint32_t tileFore = 0; // black pixels of a monochrome tile
    std::uint32_t tileBack = 0; // white pixels of a monochrome tile

    std::uint32_t at(int x, int y) const {
        if (!tile) {
            return colour;
        }
        const int w = tile->width();
        const int h = tile->height();
        const std::uint32_t p = tile->pixel(((x % w) + w) % w, ((y % h) + h) % h);
        return monochromeTile ? (p ? tileBack : tileFore) : p;
    }
};

class Painter {
public:
    explicit Painter(DeviceContext& dc);

    Surface& surface() { return surface_; }
    const Region& clip() const { return clip_; }
    POINT origin() const { return origin_; }

    // Inks from the context's objects; null when the brush or pen draws nothing.
    std::optional<Ink> brushInk(const Brush& brush) const;
    std::optional<Ink> brushInk() const { return brushInk(*dc_.state().brush); }
    Ink colourInk(COLORREF colour) const;

    void fillRect(const RECT& rect, const Ink& ink, int rop2);
    void fillRect(const RECT& rect, const Ink& ink) { fillRect(rect, ink, dc_.state().rop2); }
    void span(int y, int x0, int x1, const Ink& ink, int rop2); // x1 excluded
    void plot(int x, int y, std::uint32_t colour, int rop2);
    // A line with the pen, the end point left out. phase carries a dash pattern across segments.
    void line(POINT from, POINT to, const Pen& pen, int& phase);
    // Fills rows of spans (first row at top; each span inclusive) with the brush and their
    // outline (pixels with a neighbour outside) with the pen.
    void shape(int top, const std::vector<std::pair<int, int>>& rows, const Pen& pen, const Brush& brush);
    // Anti-aliased or crisp coverage, 0..255, in colour (text ignores the ROP2 mode).
    void cover(int x, int y, std::uint32_t colour, std::uint8_t coverage);
    // The same for a pixel already known to be inside the clip region (device coordinates).
    void coverInside(int x, int y, std::uint32_t colour, std::uint8_t coverage);
    // Polygon interior by the alternate (even-odd) rule, pixel centres inside, in device coordinates.
    void polygon(const std::vector<POINT>& points, const Ink& ink);

private:
    DeviceContext& dc_;
    Surface& surface_;
    const Region& clip_;
    POINT origin_;
    bool mono_;
};

} // namespace gdi
