// A brush: the colour or 8 x 8 (or larger) pattern that fills areas.
#pragma once

#include <optional>

#include "gdi/object.h"
#include "gdi/surface.h"
#include "wingdi.h"

namespace gdi {

class Brush : public Object {
public:
    enum class Style { Solid, Null, Pattern };

    static Brush solid(COLORREF colour) { return Brush(Style::Solid, colour, std::nullopt, false); }
    static Brush null() { return Brush(Style::Null, 0, std::nullopt, false); }
    // A pattern from a monochrome bitmap takes the device context's text colour for its black
    // pixels and its background colour for its white ones.
    static Brush pattern(Surface tile, bool monochrome) {
        return Brush(Style::Pattern, 0, std::move(tile), monochrome);
    }

    ObjectKind kind() const override { return ObjectKind::Brush; }
    Style style() const { return style_; }
    bool isNull() const { return style_ == Style::Null; }
    COLORREF colour() const { return colour_; }
    const Surface* tile() const { return tile_ ? &*tile_ : nullptr; }
    bool monochromeTile() const { return monochrome_; }
    LOGBRUSH logBrush() const {
        UINT style = style_ == Style::Solid ? BS_SOLID : style_ == Style::Null ? BS_NULL : BS_PATTERN;
        return LOGBRUSH{style, colour_, 0};
    }

private:
    Brush(Style style, COLORREF colour, std::optional<Surface> tile, bool monochrome)
        : style_(style), colour_(colour), tile_(std::move(tile)), monochrome_(monochrome) {}

    Style style_;
    COLORREF colour_;
    std::optional<Surface> tile_;
    bool monochrome_;
};

} // namespace gdi
