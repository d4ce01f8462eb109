// Scoped drawing helpers for the controls' paint code: every selection and object made is undone
// on every path out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "wingdi.h"
#include "winuser.h"

namespace controls {

class SavedDC {
public:
    explicit SavedDC(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    ~SavedDC() { RestoreDC(dc_, saved_); }
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;

private:
    HDC dc_;
    int saved_;
};

// An owned GDI object, deleted when it goes (after the SavedDC that selected it has restored).
template <class H> class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(H handle) : handle_(handle) {}
    ~GdiObject() { reset(); }
    GdiObject(GdiObject&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }
    H get() const { return handle_; }
    void reset() {
        if (handle_ != nullptr) {
            DeleteObject(handle_);
            handle_ = nullptr;
        }
    }

private:
    H handle_ = nullptr;
};

using Brush = GdiObject<HBRUSH>;
using Pen = GdiObject<HPEN>;
using Font = GdiObject<HFONT>;

// BeginPaint and EndPaint.
class PaintScope {
public:
    explicit PaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
    ~PaintScope() { EndPaint(window_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return dc_; }
    const RECT& area() const { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_ = nullptr;
};

void fillSolid(HDC dc, const RECT& rect, COLORREF colour);
void drawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour);
void frameSolid(HDC dc, const RECT& rect, COLORREF colour);
void drawText(HDC dc, std::u16string_view text, RECT rect, UINT format);
// A small solid triangle pointing left (-1), right (1) or down (0), centred in the rectangle.
void drawArrow(HDC dc, const RECT& rect, int direction, COLORREF colour);
// The control's font, or the system font when it has none.
HFONT fontOr(HFONT font);
// The same face in bold.
HFONT createBoldVariant(HFONT font);
int textHeight(HDC dc);
int textWidth(HDC dc, std::u16string_view text);
// The pen position after each code unit of text as the whole text is drawn (one measurement, so
// joined letters and marks count as on the screen); element n - 1 is the width of the first n.
std::vector<int> textExtents(HDC dc, std::u16string_view text);

} // namespace controls
