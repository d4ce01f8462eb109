#include "support/program/screen_pixels.h"

#include <optional>

#include "gdi/png_codec.h"
#include "gdi/surface.h"

namespace support {

namespace {

std::optional<gdi::Surface> readArea(const std::filesystem::path& png, const RECT& area) {
    std::optional<gdi::Surface> shot = gdi::readPng(png);
    if (!shot || area.left < 0 || area.top < 0 || area.right > shot->width() || area.bottom > shot->height())
        return std::nullopt;
    return shot;
}

} // namespace

int darkPixels(const std::filesystem::path& png, const RECT& area) {
    std::optional<gdi::Surface> shot = readArea(png, area);
    if (!shot)
        return -1;
    int dark = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            std::uint32_t p = shot->pixel(x, y);
            dark += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 384 ? 1 : 0;
        }
    }
    return dark;
}

std::set<std::uint32_t> coloursIn(const std::filesystem::path& png, const RECT& area) {
    std::set<std::uint32_t> colours;
    if (std::optional<gdi::Surface> shot = readArea(png, area)) {
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x)
                colours.insert(shot->pixel(x, y));
        }
    }
    return colours;
}

bool sameArea(const std::filesystem::path& a, const std::filesystem::path& b, const RECT& area) {
    std::optional<gdi::Surface> first = readArea(a, area);
    std::optional<gdi::Surface> second = readArea(b, area);
    if (!first || !second)
        return false;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (first->pixel(x, y) != second->pixel(x, y))
                return false;
        }
    }
    return true;
}

} // namespace support
