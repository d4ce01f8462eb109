// A small memory device context on a white colour bitmap, and a picture of its pixels for
// assertions that read like the drawing: '#' black, '.' white, 'o' anything else.
#pragma once

#include <algorithm>
#include <string>

#include "commctrl.h"
#include "windows.h"

// Owns its context and bitmap from construction to destruction, so handles from dc() and bitmap()
// must not be used after the Canvas is gone. Copying is deleted because two copies would free the
// same handles.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height) {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height asks for a top-down bitmap, whose first row in memory is the top one.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        // Must follow the SelectObject above: until then the context holds its default one-pixel
        // monochrome bitmap.
        clear(RGB(255, 255, 255));
    }
    ~Canvas() {
        // The bitmap has to leave the context before it can be deleted.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void clear(COLORREF colour) const {
        HBRUSH brush = CreateSolidBrush(colour);
        RECT all{0, 0, width_, height_};
        // FillRect obeys the context's clip region, so a clip left selected limits the clearing
        // too.
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }
    // Gives CLR_INVALID outside the bitmap or the clip region; picture() shows such a pixel as 'o'
    // and inked() counts it as ink.
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }

    std::string picture() const {
        std::string out;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const COLORREF c = at(x, y);
                out += c == RGB(0, 0, 0) ? '#' : c == RGB(255, 255, 255) ? '.' : 'o';
            }
            out += '\n';
        }
        return out;
    }
    int count(COLORREF colour) const {
        int n = 0;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                n += at(x, y) == colour ? 1 : 0;
            }
        }
        return n;
    }
    // The smallest rectangle holding every pixel that is not the given background.
    RECT inked(COLORREF background = RGB(255, 255, 255)) const {
        // Starts inside out so that the first hit sets all four edges: a lone pixel at (2, 3)
        // gives {2, 3, 3, 4}, with right and bottom exclusive.
        RECT r{width_, height_, 0, 0};
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (at(x, y) != background) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
            }
        }
        // A hit makes right at least 1, so 0 means that nothing was found.
        return r.right == 0 ? RECT{0, 0, 0, 0} : r;
    }

private:
    int width_;
    int height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// Rows joined with newlines, so expected pictures can be written one row a line.
inline std::string rows(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* line : lines) {
        out += line;
        // The last row gets a newline as well, to match what picture() returns.
        out += '\n';
    }
    return out;
}
