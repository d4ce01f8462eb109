// Block transfers: PatBlt, BitBlt, StretchBlt and TransparentImage.
#include <cmath>
#include <vector>

#include "gdi/api_support.h"
#include "gdi/painter.h"
#include "gdi/raster_ops.h"
#include "gdi/rect_ops.h"

using namespace gdi;

namespace {

// A snapshot of source pixels already converted for the destination: monochrome sources take the
// destination's text colour (black) and background colour (white); colour sources drawn on a
// monochrome destination become white where they match the source's background colour.
struct SourceImage {
    // Both vectors are stored row by row: the pixel at column i of row j has index j * width + i.
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> present; // 0 where the source rectangle left its surface
};

// Reads the whole source rectangle before the caller writes anything, so source and destination
// may share a surface and overlap. The width and height must not be negative, since they size the
// vectors.
SourceImage snapshot(DeviceContext& source, DeviceContext& destination, int x, int y, int w, int h) {
    SourceImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<std::size_t>(w) * h, 0);
    image.present.assign(static_cast<std::size_t>(w) * h, 0);
    const Surface& surface = source.target();
    const POINT o = source.origin();
    const bool fromMono = source.monochrome();
    const bool toMono = destination.monochrome();
    const std::uint32_t fore = toPixel(destination.state().textColour);
    const std::uint32_t back = toPixel(destination.state().bkColour);
    const std::uint32_t sourceBack = toPixel(source.state().bkColour);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            // The position is relative to the context; adding its origin gives the place on the
            // surface.
            const int sx = x + i + o.x;
            const int sy = y + j + o.y;
            if (!surface.contains(sx, sy)) {
                // The pixel keeps present = 0, and blit() then leaves the matching destination
                // pixels alone.
                continue;
            }
            std::uint32_t p = surface.pixel(sx, sy);
            // When both sides are monochrome or both are colour, the pixel is copied unchanged.
            if (fromMono && !toMono) {
                p = p ? back : fore;
            } else if (!fromMono && toMono) {
                p = p == sourceBack ? 0xFFFFFF : 0x000000;
            }
            const std::size_t k = static_cast<std::size_t>(j) * w + i;
            image.pixels[k] = p;
            image.present[k] = 1;
        }
    }
    return image;
}

// Calls put(surfaceX, surfaceY, deviceX, deviceY) for every destination pixel of the device
// rectangle that the clip lets through.
template <class Put> void forEachPixel(DeviceContext& dc, const RECT& rect, Put put) {
    const POINT o = dc.origin();
    // The clip is intersected in surface coordinates. With the origin at (10, 20), a rectangle
    // starting at (5, 5) starts at (15, 25) on the surface, and `put` receives both pairs.
    const RECT target = offset(rect, o.x, o.y);
    for (const RECT& c : dc.effectiveClip().rectangles()) {
        const RECT r = intersect(c, target);
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                put(x, y, x - o.x, y - o.y);
            }
        }
    }
}

// The shared core of PatBlt, BitBlt and StretchBlt, which take the GDI lock before calling it. It
// returns false when a context it needs is not found, and lookupDC() has then set the error.
bool blit(HDC dc, int x, int y, int w, int h, HDC sourceDc, int sx, int sy, int sw, int sh, DWORD rop) {
    auto context = lookupDC(dc);
    if (!context) {
        return false;
    }
    // Bits 16 to 23 select the raster operation: SRCCOPY, 0x00CC0020, gives 0xCC and PATCOPY,
    // 0x00F00021, gives 0xF0.
    const unsigned code = (rop >> 16) & 0xFF;
    std::shared_ptr<DeviceContext> source;
    // The source handle is looked up when the operation reads a source, so it may be null for the
    // others.
    if (ropUsesSource(code)) {
        source = lookupDC(sourceDc);
        if (!source) {
            return false;
        }
    }
    // An empty transfer succeeds, but only after the handles have been checked.
    if (w == 0 || h == 0) {
        return true;
    }
    // Negative sizes mirror; the rectangle is normalised and the mapping flipped.
    const bool flipX = (w < 0) != (sw < 0);
    // Two negative sizes cancel out: a height of -4 from a source height of 4 flips, -4 from -4
    // does not.
    const bool flipY = (h < 0) != (sh < 0);
    const RECT rect = normalized(RECT{x, y, x + w, y + h});
    const int dw = width(rect);
    const int dh = height(rect);
    const RECT srcRect = normalized(RECT{sx, sy, sx + sw, sy + sh});
    SourceImage image;
    if (source) {
        image = snapshot(*source, *context, srcRect.left, srcRect.top, width(srcRect), height(srcRect));
    }
    Painter painter(*context);
    const std::optional<Ink> pattern = painter.brushInk();
    const bool mono = context->monochrome();
    Surface& surface = context->target();
    // A plain pattern copy is handed to the painter's fill and skips the pixel loop.
    if (code == 0xF0 && pattern && context->state().rop2 == R2_COPYPEN && !source) {
        painter.fillRect(rect, *pattern, R2_COPYPEN);
        return true;
    }
    forEachPixel(*context, rect, [&](int px, int py, int dx, int dy) {
        std::uint32_t s = 0;
        if (source) {
            int i = dx - rect.left;
            int j = dy - rect.top;
            if (flipX) {
                // With dw = 4, column 0 reads from column 3.
                i = dw - 1 - i;
            }
            if (flipY) {
                j = dh - 1 - j;
            }
            // Scaling picks one source pixel by truncation: 3 columns stretched to 6 are read as
            // 0, 0, 1, 1, 2, 2, and 6 shrunk to 3 as 0, 2, 4. As i is below dw, the index stays
            // inside the image; the 64-bit product avoids overflow.
            const int si =
                image.width == dw ? i : static_cast<int>((static_cast<long long>(i) * image.width) / dw);
            const int sj =
                image.height == dh ? j : static_cast<int>((static_cast<long long>(j) * image.height) / dh);
            const std::size_t k = static_cast<std::size_t>(sj) * image.width + si;
            if (!image.present[k]) {
                return;
            }
            s = image.pixels[k];
        }
        // The pattern is looked up by position in the context, not in the rectangle. Without a
        // brush it counts as 0.
        const std::uint32_t p = pattern ? pattern->at(dx, dy) : 0;
        std::uint32_t v = applyRop3(code, p, s, surface.pixel(px, py));
        // A monochrome surface must hold black and white alone, so the result is reduced before it
        // is stored.
        surface.setPixel(px, py, mono ? toMonochrome(v) : v);
    });
    return true;
}

} // namespace

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    auto lock = lockGdi();
    // There is no source here, so an operation such as SRCCOPY is refused.
    if (ropUsesSource((rop >> 16) & 0xFF)) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return blit(dc, x, y, width, height, nullptr, 0, 0, width, height, rop) ? TRUE : FALSE;
}

BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
    auto lock = lockGdi();
    // Source and destination get the same size, so nothing is scaled and negative sizes do not
    // mirror.
    return blit(dc, x, y, width, height, source, sourceX, sourceY, width, height, rop) ? TRUE : FALSE;
}

BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
    auto lock = lockGdi();
    // An empty source would leave the scaling no pixel to read. This is tested before the
    // destination's size, so it fails even for an empty destination.
    if (sourceWidth == 0 || sourceHeight == 0) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return blit(dc, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop) ? TRUE
                                                                                                   : FALSE;
}

BOOL TransparentImage(HDC dc, int x, int y, int w, int h, HANDLE source, int sx, int sy, int sw, int sh,
                      COLORREF transparent) {
    auto lock = lockGdi();
    auto context = lookupDC(dc);
    if (!context) {
        return FALSE;
    }
    // Unlike blit(), this does not mirror: sizes must be positive, which also keeps the divisions
    // by w and h below valid.
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The source is a device context or a bitmap.
    auto object = HandleTable::instance().find(source);
    // Points into the object that `object` keeps alive. For a bitmap the origin stays at (0, 0).
    const Surface* surface = nullptr;
    POINT o{0, 0};
    if (object && object->kind() == ObjectKind::DC) {
        auto& sourceDc = static_cast<DeviceContext&>(*object);
        surface = &sourceDc.target();
        o = sourceDc.origin();
    } else if (object && object->kind() == ObjectKind::Bitmap) {
        surface = &static_cast<Bitmap&>(*object).surface();
    } else {
        failWith(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Copy first: the source may be the destination's own surface.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(sw) * sh, 0);
    // Presence is kept apart from the colour, because the 0 that fills `pixels` is also a real
    // colour, black.
    std::vector<std::uint8_t> present(pixels.size(), 0);
    for (int j = 0; j < sh; ++j) {
        for (int i = 0; i < sw; ++i) {
            if (surface->contains(sx + i + o.x, sy + j + o.y)) {
                pixels[static_cast<std::size_t>(j) * sw + i] = surface->pixel(sx + i + o.x, sy + j + o.y);
                present[static_cast<std::size_t>(j) * sw + i] = 1;
            }
        }
    }
    // Source pixels are compared and copied as stored, without the text and background colours
    // that snapshot() applies.
    const std::uint32_t key = toPixel(transparent);
    Surface& target = context->target();
    const bool mono = context->monochrome();
    forEachPixel(*context, RECT{x, y, x + w, y + h}, [&](int px, int py, int dx, int dy) {
        // With sw = 4 and w = 8, column 5 of the destination reads source column 5 * 4 / 8 = 2.
        const int i = static_cast<int>((static_cast<long long>(dx - x) * sw) / w);
        const int j = static_cast<int>((static_cast<long long>(dy - y) * sh) / h);
        const std::size_t k = static_cast<std::size_t>(j) * sw + i;
        // The key is compared before the reduction to black and white, so a colour close to it is
        // still drawn.
        if (present[k] && pixels[k] != key) {
            target.setPixel(px, py, mono ? toMonochrome(pixels[k]) : pixels[k]);
        }
    });
    return TRUE;
}
