/*
 * Answers questions about a rectangle of a saved screenshot by visiting its pixels one by one.
 * Each question first loads the picture and checks that the rectangle lies inside it, which lets
 * the loops read pixels without further bounds checks. Coordinates are those of the whole picture,
 * with right and bottom exclusive.
 */
#include "support/program/screen_pixels.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "gdi/png_codec.h"
#include "gdi/surface.h"

namespace support {

namespace {

// The top byte is ignored. Grey 0x7F7F7F adds up to 381 and is dark; 0x808080 adds up to 384 and
// is not.
bool dark(std::uint32_t p) {
    return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 384;
}

// Returns the whole picture, not a cut-out. As right and bottom are exclusive, they may equal the
// width and height.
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
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            count += dark(shot->pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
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

bool endsWithDots(const std::filesystem::path& png, const RECT& line) {
    std::optional<gdi::Surface> shot = readArea(png, line);
    if (!shot)
        return false;
    // The marks: runs of columns with dark pixels, from the right, each with its top and bottom row.
    struct Mark {
        int width = 0;
        int top = 0;
        int bottom = 0;
    };
    std::vector<Mark> marks;
    bool inMark = false;
    // Four marks are enough: the three dots and proof that text stands before them. The scan stops
    // at the first column of the fourth, whose size is never looked at.
    for (int x = line.right - 1; x >= line.left && marks.size() < 4; --x) {
        int top = -1, bottom = -1;
        for (int y = line.top; y < line.bottom; ++y) {
            if (dark(shot->pixel(x, y))) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        // A column without dark pixels ends the current mark, so dots that touch would count as
        // one.
        if (top < 0) {
            inMark = false;
            continue;
        }
        if (!inMark)
            marks.push_back(Mark{0, top, bottom});
        inMark = true;
        Mark& mark = marks.back();
        ++mark.width;
        mark.top = std::min(mark.top, top);
        mark.bottom = std::max(mark.bottom, bottom);
    }
    if (marks.size() < 4)
        return false;
    for (int i = 0; i < 3; ++i) {
        const Mark& m = marks[static_cast<std::size_t>(i)];
        // A difference of 1 between bottom and top means two rows. marks[0] is the rightmost mark,
        // and the other two must start on its top row.
        if (m.width > 2 || m.bottom - m.top > 1 || m.top != marks[0].top)
            return false;
    }
    return true;
}

} // namespace support
