// Pens, brushes and bitmaps.
#include <cstring>

#include "gdi/api_support.h"

using namespace gdi;

// Accepts three styles and refuses the rest. The colour's top byte is dropped, and Pen itself
// raises a width below 1 to 1, so a width of 0 draws one-pixel lines.
HPEN CreatePen(int style, int width, COLORREF colour) {
    auto lock = lockGdi();
    if (style != PS_SOLID && style != PS_DASH && style != PS_NULL) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return publish<HPEN>(std::make_shared<Pen>(style, width, colour & 0xFFFFFF));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Only the x part of the width is used. The lock is taken inside CreatePen.
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    auto lock = lockGdi();
    return publish<HBRUSH>(std::make_shared<Brush>(Brush::solid(colour & 0xFFFFFF)));
}

HBRUSH CreatePatternBrush(HBITMAP handle) {
    auto lock = lockGdi();
    auto bitmap = lookup<Bitmap>(handle, ObjectKind::Bitmap);
    // An empty bitmap cannot be a tile: Ink::at takes positions modulo the tile's width and
    // height, and a zero would divide by zero.
    if (!bitmap || bitmap->surface().width() == 0 || bitmap->surface().height() == 0) {
        return nullptr;
    }
    // The brush keeps a copy: the bitmap may be deleted or drawn on afterwards.
    return publish<HBRUSH>(
        std::make_shared<Brush>(Brush::pattern(bitmap->surface(), bitmap->isMonochrome())));
}

// Hands each style to the function that makes such a brush, which does its own locking and
// checking.
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    switch (brush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(brush->lbColor);
    case BS_NULL:
        // This is the shared stock brush, not a new object, so deleting it has no effect.
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_PATTERN:
        // For a pattern brush lbHatch carries the bitmap's handle instead of a hatch style.
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default:
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    auto lock = lockGdi();
    auto context = lookupDC(dc);
    if (!context) {
        return nullptr;
    }
    if (width < 0 || height < 0) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Compatible with a memory context means with the bitmap it holds, monochrome at first.
    return publish<HBITMAP>(std::make_shared<Bitmap>(width, height, context->monochrome()));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    auto lock = lockGdi();
    // One plane of either 1 or 32 bits is accepted. A width or height of zero passes and gives an
    // empty bitmap.
    if (width < 0 || height < 0 || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto bitmap = std::make_shared<Bitmap>(width, height, bitsPerPixel == 1);
    if (bits) {
        const auto* bytes = static_cast<const std::uint8_t*>(bits);
        Surface& surface = bitmap->surface();
        if (bitsPerPixel == 1) {
            // Rows of bits, most significant first, each row padded to 16 bits; 1 is white.
            const int stride = ((width + 15) / 16) * 2;
            // For a width of 17 the stride is (32 / 16) * 2 = 4 bytes. Pixel 9 of a row is then in
            // byte 1 under the bit 0x80 >> 1 = 0x40.
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const bool set = bytes[y * stride + x / 8] & (0x80 >> (x % 8));
                    surface.setPixel(x, y, set ? 0xFFFFFF : 0x000000);
                }
            }
        } else {
            for (int y = 0; y < height; ++y) {
                // Rows of 32-bit pixels follow each other without padding.
                std::memcpy(surface.row(y), bytes + static_cast<std::size_t>(y) * width * 4,
                            static_cast<std::size_t>(width) * 4);
                // The caller's fourth byte is cleared so that pixels compare by colour alone, as
                // ImageList_AddMasked does when it looks for its mask colour.
                for (int x = 0; x < width; ++x) {
                    surface.row(y)[x] &= 0xFFFFFF;
                }
            }
        }
    }
    return publish<HBITMAP>(std::move(bitmap));
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
    auto lock = lockGdi();
    // 32-bit top-down sections only: their memory is the bitmap's own pixels (blue, green, red,
    // unused per pixel), so the caller's writes show at once.
    if (!info || usage != DIB_RGB_COLORS || section != nullptr || info->bmiHeader.biBitCount != 32 ||
        info->bmiHeader.biCompression != BI_RGB || info->bmiHeader.biHeight >= 0 ||
        info->bmiHeader.biWidth <= 0) {
        failWith(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    // A negative height marks a top-down section, so -240 means 240 rows with the first row at the
    // top.
    auto bitmap = std::make_shared<Bitmap>(info->bmiHeader.biWidth, -info->bmiHeader.biHeight, false);
    // The caller gets a pointer into the bitmap's own storage and may use it only while the bitmap
    // exists. Moving the shared pointer below leaves the pixels where they are.
    if (bits) {
        *bits = bitmap->surface().pixels().data();
    }
    return publish<HBITMAP>(std::move(bitmap));
}
