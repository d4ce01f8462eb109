// A rectangle of 32-bit pixels, 0x00RRGGBB, row by row from the top: the screen and every bitmap.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "windef.h"

namespace gdi {

class Surface {
public:
    Surface(int width, int height, std::uint32_t fill = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    RECT bounds() const { return RECT{0, 0, width_, height_}; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    std::uint32_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const std::uint32_t* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    std::uint32_t pixel(int x, int y) const { return row(y)[x]; }
    void setPixel(int x, int y, std::uint32_t value) { row(y)[x] = value; }
    std::span<std::uint32_t> pixels() { return pixels_; }
    std::span<const std::uint32_t> pixels() const { return pixels_; }

    void fill(std::uint32_t value);
    // Both clip the rectangle to the surface.
    void fillRect(const RECT& rect, std::uint32_t value);
    // Moves the pixels of source to have their top left at destination; the areas may overlap.
    void copyWithin(const RECT& source, POINT destination);

    bool operator==(const Surface&) const = default;

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

inline constexpr int kScreenWidth = 240;
inline constexpr int kScreenHeight = 320;
inline constexpr int kScreenDpi = 96;

// The device's screen, white when it is first used.
Surface& screen();

// COLORREF 0x00BBGGRR <-> surface pixel 0x00RRGGBB.
constexpr std::uint32_t toPixel(COLORREF colour) {
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}
constexpr COLORREF toColorref(std::uint32_t pixel) {
    return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

} // namespace gdi
