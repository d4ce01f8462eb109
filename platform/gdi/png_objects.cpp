/*
 * Turns decoded PNG data into published GDI handles. Both functions hold the GDI lock and answer
 * null with ERROR_BAD_FORMAT when decoding fails; the bitmap takes the pixels as they are, while
 * the icon resamples them and derives its mask from alpha.
 */
#include "gdi/png_objects.h"

#include "gdi/api_support.h"
#include "gdi/icon.h"
#include "gdi/png_codec.h"

namespace gdi {

HBITMAP createBitmapFromPng(std::span<const std::uint8_t> data) {
    auto lock = lockGdi();
    auto decoded = decodePng(data);
    if (!decoded) {
        failWith(ERROR_BAD_FORMAT);
        return nullptr;
    }
    return publish<HBITMAP>(std::make_shared<Bitmap>(std::move(decoded->pixels), false));
}

HICON createIconFromPng(std::span<const std::uint8_t> data, int width, int height) {
    auto lock = lockGdi();
    auto decoded = decodePng(data);
    if (!decoded) {
        failWith(ERROR_BAD_FORMAT);
        return nullptr;
    }
    const Surface& source = decoded->pixels;
    const int w = width > 0 ? width : source.width();
    const int h = height > 0 ? height : source.height();
    Surface image(w, h);
    // Each pixel starts masked out and black; one whose source alpha is 128 or more gets its
    // colour and a cleared mask.
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * h, 1);
    for (int y = 0; y < h; ++y) {
        // Rounding down keeps sy below the source height: 4 rows shrunk to 2 read rows 0 and 2.
        const int sy = y * source.height() / h;
        for (int x = 0; x < w; ++x) {
            const int sx = x * source.width() / w;
            if (decoded->alpha[static_cast<std::size_t>(sy) * source.width() + sx] >= 128) {
                image.setPixel(x, y, source.pixel(sx, sy));
                mask[static_cast<std::size_t>(y) * w + x] = 0;
            }
        }
    }
    return publish<HICON>(std::make_shared<Icon>(std::move(image), std::move(mask)));
}

} // namespace gdi
