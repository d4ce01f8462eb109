// Icons: drawing, creating from bitmaps, describing and destroying.
#include "gdi/api_support.h"
#include "gdi/icon.h"
#include "gdi/painter.h"
#include "gdi/rect_ops.h"

using namespace gdi;

namespace gdi {

// Draws an icon scaled to width x height at (x, y): DI_MASK ANDs the mask in, DI_IMAGE XORs the
// image (or copies it when drawn without the mask).
void drawIcon(DeviceContext& dc, const Icon& icon, int x, int y, int width, int height, UINT flags) {
    // Besides skipping empty work, this keeps the scaling divisions below from dividing by zero.
    if (width <= 0 || height <= 0 || icon.width() == 0 || icon.height() == 0) {
        return;
    }
    Surface& surface = dc.target();
    const POINT o = dc.origin();
    const bool mask = flags & DI_MASK;
    const bool image = flags & DI_IMAGE;
    const RECT target = offset(RECT{x, y, x + width, y + height}, o.x, o.y);
    // This relies on clip rectangles that do not overlap, since a pixel visited twice would have
    // the image XORed in twice.
    for (const RECT& c : dc.effectiveClip().rectangles()) {
        const RECT r = intersect(c, target);
        for (int py = r.top; py < r.bottom; ++py) {
            // Measured from the target's edge, not the clipped one, so a partly hidden icon keeps
            // its alignment. Each pixel takes the nearest source pixel, rounded down: at offset 5,
            // a 32-pixel icon drawn 16 high reads row 10, and one of 16 drawn 32 high reads row 2.
            const int iy = (py - target.top) * icon.height() / height;
            for (int px = r.left; px < r.right; ++px) {
                const int ix = (px - target.left) * icon.width() / width;
                std::uint32_t d = surface.pixel(px, py);
                if (mask) {
                    // An opaque pixel is cleared, so the XOR below yields exactly the image
                    // colour. A transparent pixel keeps the screen, and a white image pixel there
                    // inverts it: 0x123456 becomes 0xEDCBA9.
                    d &= icon.transparentAt(ix, iy) ? 0xFFFFFF : 0x000000;
                }
                if (image) {
                    d = mask ? d ^ icon.image().pixel(ix, iy) : icon.image().pixel(ix, iy);
                }
                surface.setPixel(px, py, d);
            }
        }
    }
}

} // namespace gdi

// The two unnamed parameters are ignored. A width or height of zero or less selects the icon's own
// size, each independently, and flags with neither DI_MASK nor DI_IMAGE are refused.
BOOL DrawIconEx(HDC dc, int x, int y, HICON handle, int width, int height, UINT, HBRUSH, UINT flags) {
    auto lock = lockGdi();
    auto context = lookupDC(dc);
    auto icon = lookup<Icon>(handle, ObjectKind::Icon);
    if (!context || !icon) {
        return FALSE;
    }
    if ((flags & DI_NORMAL) == 0) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    drawIcon(*context, *icon, x, y, width > 0 ? width : icon->width(), height > 0 ? height : icon->height(),
             flags);
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

BOOL DestroyIcon(HICON handle) {
    auto lock = lockGdi();
    // Checking the kind first keeps a handle of some other object from being removed through this
    // call.
    if (!lookup<Icon>(handle, ObjectKind::Icon)) {
        return FALSE;
    }
    return HandleTable::instance().remove(handle) ? TRUE : FALSE;
}

// Pixels are copied into a new icon, so the caller's bitmaps are left unchanged and are not
// referenced by it.
HICON CreateIconIndirect(PICONINFO info) {
    auto lock = lockGdi();
    if (!info) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto maskBitmap = lookup<Bitmap>(info->hbmMask, ObjectKind::Bitmap);
    if (!maskBitmap) {
        return nullptr;
    }
    std::shared_ptr<Bitmap> colour;
    if (info->hbmColor) {
        colour = lookup<Bitmap>(info->hbmColor, ObjectKind::Bitmap);
        if (!colour) {
            return nullptr;
        }
    }
    const Surface& maskSurface = maskBitmap->surface();
    // Without a colour bitmap the mask is twice as high: the AND mask above the XOR image.
    const int w = maskSurface.width();
    // A 32 x 64 mask without colour makes a 32 x 32 icon: rows 0 to 31 are the AND mask and rows
    // 32 to 63 the image. With a colour bitmap both sizes must match, as the loop reads them at
    // the same coordinates.
    const int h = colour ? maskSurface.height() : maskSurface.height() / 2;
    if (colour && (colour->surface().width() != w || colour->surface().height() != h)) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Surface image(w, h);
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Any colour other than black marks the pixel transparent; the top byte is masked off
            // so that it cannot count as colour.
            mask[static_cast<std::size_t>(y) * w + x] = (maskSurface.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
            image.setPixel(x, y, colour ? colour->surface().pixel(x, y) : maskSurface.pixel(x, y + h));
        }
    }
    const POINT hotspot{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
    return publish<HICON>(
        std::make_shared<Icon>(std::move(image), std::move(mask), hotspot, info->fIcon != 0));
}

BOOL GetIconInfo(HICON handle, PICONINFO info) {
    auto lock = lockGdi();
    auto icon = lookup<Icon>(handle, ObjectKind::Icon);
    if (!icon || !info) {
        return FALSE;
    }
    // The caller owns the two new bitmaps.
    auto mask = std::make_shared<Bitmap>(icon->width(), icon->height(), true);
    for (int y = 0; y < icon->height(); ++y) {
        for (int x = 0; x < icon->width(); ++x) {
            // White for transparent is the convention CreateIconIndirect reads, so the mask can be
            // passed back to it.
            mask->surface().setPixel(x, y, icon->transparentAt(x, y) ? 0xFFFFFF : 0x000000);
        }
    }
    info->fIcon = icon->isIcon() ? TRUE : FALSE;
    // Icons report their centre, 16 for a width of 32, whatever hotspot they were created with;
    // only cursors return the stored one.
    info->xHotspot = static_cast<DWORD>(icon->isIcon() ? icon->width() / 2 : icon->hotspot().x);
    info->yHotspot = static_cast<DWORD>(icon->isIcon() ? icon->height() / 2 : icon->hotspot().y);
    info->hbmMask = publish<HBITMAP>(std::move(mask));
    info->hbmColor = publish<HBITMAP>(std::make_shared<Bitmap>(icon->image(), false));
    return TRUE;
}
