// A pen: the style, width and colour lines and outlines are drawn with.
#pragma once

#include "gdi/object.h"
#include "wingdi.h"

namespace gdi {

class Pen : public Object {
public:
    Pen(int style, int width, COLORREF colour)
        : style_(style), width_(width < 1 ? 1 : width), colour_(colour) {}
    ObjectKind kind() const override { return ObjectKind::Pen; }

    int style() const { return style_; }
    int width() const { return width_; }
    COLORREF colour() const { return colour_; }
    bool isNull() const { return style_ == PS_NULL; }
    LOGPEN logPen() const { return LOGPEN{static_cast<UINT>(style_), POINT{width_, 0}, colour_}; }

private:
    int style_;
    int width_;
    COLORREF colour_;
};

} // namespace gdi
