// Image lists.
#include "commctrl.h"
#include "gdi/api_support.h"
#include "gdi/icon.h"
#include "gdi/image_list.h"
#include "gdi/rect_ops.h"
#include "gdi/system_brushes.h"

using namespace gdi;

namespace {

std::shared_ptr<ImageList> lookupList(HIMAGELIST list) {
    return lookup<ImageList>(list, ObjectKind::ImageList);
}

// Nearest-pixel copy of a w x h part of source at (sx, sy), scaled to the list's size.
ImageList::Image cut(const Surface& source, const std::vector<std::uint8_t>* mask, int sx, int sy, int sw,
                     int sh, int w, int h) {
    ImageList::Image image{Surface(w, h), {}};
    // With a mask in play every pixel starts out transparent, so a destination pixel whose source
    // position falls outside the bitmap is skipped below and stays see-through.
    if (mask) {
        image.mask.assign(static_cast<std::size_t>(w) * h, 1);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Integer division rounds down to the source column: shrinking 32 to 16 picks columns
            // 0, 2, 4 and so on, while enlarging 16 to 32 takes each column twice. As x stays
            // below w, the result stays below sx + sw. When both sizes match, this is a plain 1:1
            // copy.
            const int px = sx + x * sw / w;
            const int py = sy + y * sh / h;
            if (!source.contains(px, py)) {
                continue;
            }
            image.pixels.setPixel(x, y, source.pixel(px, py));
            // The mask is indexed with the source's width as its row length, so a caller must pass
            // one entry per source pixel, in the same row order.
            if (mask) {
                image.mask[static_cast<std::size_t>(y) * w + x] =
                    (*mask)[static_cast<std::size_t>(py) * source.width() + px];
            }
        }
    }
    return image;
}

// Turns a mask bitmap into one byte per pixel, row after row. Any non-zero pixel becomes 1,
// transparent, so the white (1) bits of a monochrome bitmap made by CreateBitmap let the
// background through and its black bits are opaque.
std::vector<std::uint8_t> maskFromBitmap(const Surface& mask) {
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(mask.width()) * mask.height());
    for (std::size_t i = 0; i < bits.size(); ++i) {
        bits[i] = mask.pixels()[i] != 0 ? 1 : 0;
    }
    return bits;
}

// Cuts a horizontal strip into list-sized images from left to right, appends them and returns the
// index of the first, or -1. Only whole images count: a strip 70 wide in a list 16 wide gives 4
// images, and the last 6 columns are dropped. Rows below the list's height are ignored as well.
int addStrip(ImageList& list, const Surface& image, const std::vector<std::uint8_t>* mask) {
    const int count = image.width() / list.width();
    if (count < 1 || image.height() < list.height()) {
        failWith(ERROR_INVALID_PARAMETER);
        return -1;
    }
    const int first = static_cast<int>(list.images().size());
    for (int i = 0; i < count; ++i) {
        list.images().push_back(
            cut(image, mask, i * list.width(), 0, list.width(), list.height(), list.width(), list.height()));
    }
    return first;
}

COLORREF highlightColour() {
    // COLOR_HIGHLIGHT is index 13; the window layer provides the system colours.
    if (auto brush = systemColourBrush(reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(13 + 1)))) {
        return brush->colour();
    }
    return RGB(0, 0, 128);
}

// Mixes two pixels channel by channel; percentB is the share of b. The division rounds down: 255
// mixed with 0 at 25 percent gives 255 * 75 / 100 = 191. The top byte of the result is zero.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, int percentB) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        out |= static_cast<std::uint32_t>((ca * (100 - percentB) + cb * percentB) / 100) << shift;
    }
    return out;
}

// Common path of ImageList_Draw and ImageList_DrawEx, which both take the lock before calling it.
// It returns false only for a bad handle or index; a drawing that is clipped away entirely still
// counts as success.
bool draw(HIMAGELIST handle, int index, HDC dc, int x, int y, int w, int h, COLORREF background,
          COLORREF foreground, UINT style) {
    auto list = lookupList(handle);
    auto context = lookupDC(dc);
    if (!list || !context) {
        return false;
    }
    if (index < 0 || index >= static_cast<int>(list->images().size())) {
        failWith(ERROR_INVALID_PARAMETER);
        return false;
    }
    const ImageList::Image& image = list->images()[static_cast<std::size_t>(index)];
    // Zero or a negative size means the list's own size. Larger sizes are cut down because the
    // pixel and mask reads below have nothing beyond the image, and smaller ones show its top left
    // part without scaling.
    w = w > 0 ? std::min(w, list->width()) : list->width();
    h = h > 0 ? std::min(h, list->height()) : list->height();
    if (background == CLR_DEFAULT) {
        background = list->background();
    }
    // A masked image is drawn transparently when asked or when there is no background colour.
    const bool masked = !image.mask.empty();
    // Without a mask this is false and every pixel is painted, whatever the background. With one,
    // a list that still has its initial CLR_NONE background draws transparently even if
    // ILD_TRANSPARENT is not given.
    const bool transparent = masked && ((style & ILD_TRANSPARENT) || background == CLR_NONE);
    const bool maskOnly = (style & ILD_MASK) != 0;
    // The 50 percent flag is tested first, so it wins when both are set.
    const int blendPercent = (style & ILD_BLEND50) ? 50 : (style & ILD_BLEND25) ? 25 : 0;
    const std::uint32_t blendWith =
        toPixel(foreground == CLR_DEFAULT || foreground == CLR_NONE ? highlightColour() : foreground);
    // For CLR_NONE this value is never painted: a masked image is then transparent, and an
    // unmasked one has no clear pixels.
    const std::uint32_t back = toPixel(background);

    Surface& surface = context->target();
    const POINT o = context->origin();
    const RECT target = offset(RECT{x, y, x + w, y + h}, o.x, o.y);
    for (const RECT& c : context->effectiveClip().rectangles()) {
        const RECT r = intersect(c, target);
        for (int py = r.top; py < r.bottom; ++py) {
            for (int px = r.left; px < r.right; ++px) {
                // Image coordinates count from the unclipped target, so clipping hides part of the
                // image and does not shift it. With the target's left edge at 10 and a clip
                // starting at 14, the first column read is 4.
                const int ix = px - target.left;
                const int iy = py - target.top;
                // The row length is the list's width, not w, which may have been reduced above.
                const bool clear = masked && image.mask[static_cast<std::size_t>(iy) * list->width() + ix];
                // Draws the mask alone: white where transparent, black where opaque. An image
                // without a mask comes out as a solid black rectangle, and the background and
                // blend colours play no part.
                if (maskOnly) {
                    surface.setPixel(px, py, clear ? 0xFFFFFF : 0x000000);
                    continue;
                }
                if (clear) {
                    if (!transparent) {
                        surface.setPixel(px, py, back);
                    }
                    continue;
                }
                std::uint32_t p = image.pixels.pixel(ix, iy);
                if (blendPercent) {
                    p = blend(p, blendWith, blendPercent);
                }
                surface.setPixel(px, py, p);
            }
        }
    }
    return true;
}

} // namespace

// Both sizes must be positive because addStrip and cut divide by them. The last two parameters are
// ignored; the list starts empty and grows as images are added.
HIMAGELIST ImageList_Create(int width, int height, UINT flags, int, int) {
    auto lock = lockGdi();
    if (width <= 0 || height <= 0) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return publish<HIMAGELIST>(std::make_shared<ImageList>(width, height, flags));
}

BOOL ImageList_Destroy(HIMAGELIST list) {
    auto lock = lockGdi();
    // Checks the kind first, so that a handle to some other object is not removed from the table
    // through this call.
    if (!lookupList(list)) {
        return FALSE;
    }
    return HandleTable::instance().remove(list) ? TRUE : FALSE;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP imageHandle, HBITMAP maskHandle) {
    auto lock = lockGdi();
    auto list = lookupList(handle);
    auto image = lookup<Bitmap>(imageHandle, ObjectKind::Bitmap);
    if (!list || !image) {
        return -1;
    }
    std::vector<std::uint8_t> mask;
    // In a list without masks the mask handle is not even looked up, and the new images are stored
    // with an empty mask, which means opaque.
    if (list->hasMasks()) {
        if (maskHandle) {
            auto maskBitmap = lookup<Bitmap>(maskHandle, ObjectKind::Bitmap);
            if (!maskBitmap) {
                return -1;
            }
            mask = maskFromBitmap(maskBitmap->surface());
            // cut reads one mask entry per image pixel, so missing entries are filled with 0,
            // opaque.
            mask.resize(static_cast<std::size_t>(image->surface().width()) * image->surface().height(), 0);
        } else {
            // No mask bitmap means fully opaque, yet the entries must exist because cut copies
            // from them.
            mask.assign(static_cast<std::size_t>(image->surface().width()) * image->surface().height(), 0);
        }
    }
    return addStrip(*list, image->surface(), list->hasMasks() ? &mask : nullptr);
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP imageHandle, COLORREF maskColour) {
    auto lock = lockGdi();
    auto list = lookupList(handle);
    auto image = lookup<Bitmap>(imageHandle, ObjectKind::Bitmap);
    if (!list || !image) {
        return -1;
    }
    // A list without masks has nowhere to keep the transparency, so the colour is not looked for
    // and the bitmap stays as it is.
    if (!list->hasMasks()) {
        return addStrip(*list, image->surface(), nullptr);
    }
    // As on the device, the masked pixels of the caller's bitmap turn black.
    Surface& pixels = image->surface();
    // The colour needs converting to the surface's pixel layout before it can be compared with
    // stored pixels.
    const std::uint32_t key = toPixel(maskColour);
    std::vector<std::uint8_t> mask(pixels.pixels().size(), 0);
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (pixels.pixels()[i] == key) {
            mask[i] = 1;
            pixels.pixels()[i] = 0;
        }
    }
    // The cutting comes after the blackening, so the list's copies also hold black under their
    // transparent pixels.
    return addStrip(*list, pixels, &mask);
}

int ImageList_ReplaceIcon(HIMAGELIST handle, int index, HICON iconHandle) {
    auto lock = lockGdi();
    auto list = lookupList(handle);
    auto icon = lookup<Icon>(iconHandle, ObjectKind::Icon);
    if (!list || !icon) {
        return -1;
    }
    const int count = static_cast<int>(list->images().size());
    if (index < -1 || index >= count) {
        failWith(ERROR_INVALID_PARAMETER);
        return -1;
    }
    // The icon keeps its mask even in a list made without ILC_MASK, so that icons added to a plain
    // colour list still draw with their transparent parts.
    ImageList::Image image =
        cut(icon->image(), &icon->mask(), 0, 0, icon->width(), icon->height(), list->width(), list->height());
    // Minus one appends. The count was taken before the image was added, so it is also the new
    // image's index.
    if (index == -1) {
        list->images().push_back(std::move(image));
        return count;
    }
    list->images()[static_cast<std::size_t>(index)] = std::move(image);
    return index;
}

BOOL ImageList_Remove(HIMAGELIST handle, int index) {
    auto lock = lockGdi();
    auto list = lookupList(handle);
    if (!list) {
        return FALSE;
    }
    // Minus one empties the list.
    if (index == -1) {
        list->images().clear();
        return TRUE;
    }
    if (index < 0 || index >= static_cast<int>(list->images().size())) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Later images move down by one, so indices a caller holds for them must be lowered too.
    list->images().erase(list->images().begin() + index);
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST handle) {
    auto lock = lockGdi();
    auto list = lookupList(handle);
    return list ? static_cast<int>(list->images().size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* width, int* height) {
    auto lock = lockGdi();
    auto list = lookupList(handle);
    if (!list || !width || !height) {
        return FALSE;
    }
    *width = list->width();
    *height = list->height();
    return TRUE;
}

// CLR_NONE is returned for a bad handle and also when the list had no background, so the result
// alone does not tell the two apart.
COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF colour) {
    auto lock = lockGdi();
    auto list = lookupList(handle);
    if (!list) {
        return CLR_NONE;
    }
    const COLORREF previous = list->background();
    list->setBackground(colour);
    return previous;
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle) {
    auto lock = lockGdi();
    auto list = lookupList(handle);
    return list ? list->background() : CLR_NONE;
}

HICON ImageList_GetIcon(HIMAGELIST handle, int index, UINT) {
    auto lock = lockGdi();
    auto list = lookupList(handle);
    if (!list) {
        return nullptr;
    }
    if (index < 0 || index >= static_cast<int>(list->images().size())) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const ImageList::Image& image = list->images()[static_cast<std::size_t>(index)];
    // The icon gets its own copies, so later changes to the list do not reach it.
    Surface pixels = image.pixels;
    std::vector<std::uint8_t> mask = image.mask;
    // Transparent pixels become black, as in ImageList_AddMasked. For an image without a mask the
    // loop does not run and the pixels stay as they are.
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i]) {
            pixels.pixels()[i] = 0;
        }
    }
    return publish<HICON>(std::make_shared<Icon>(std::move(pixels), std::move(mask)));
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
    auto lock = lockGdi();
    // The zeros ask draw for the full image size, and the defaults for the list's background and
    // the highlight colour as blend colour.
    return draw(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style) ? TRUE : FALSE;
}

BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int width, int height,
                      COLORREF background, COLORREF foreground, UINT style) {
    auto lock = lockGdi();
    return draw(list, index, dc, x, y, width, height, background, foreground, style) ? TRUE : FALSE;
}
