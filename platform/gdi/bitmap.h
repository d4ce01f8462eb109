// A bitmap: a surface of its own, colour (32 bits a pixel) or monochrome (black and white pixels
// only, 1 bit a pixel as far as callers can tell).
#pragma once

#include "gdi/object.h"
#include "gdi/surface.h"

namespace gdi {

class DeviceContext;

class Bitmap : public Object {
public:
    Bitmap(int width, int height, bool monochrome)
        : surface_(width, height, monochrome ? 0x000000 : 0x000000), monochrome_(monochrome) {}
    Bitmap(Surface surface, bool monochrome) : surface_(std::move(surface)), monochrome_(monochrome) {}
    ObjectKind kind() const override { return ObjectKind::Bitmap; }

    Surface& surface() { return surface_; }
    const Surface& surface() const { return surface_; }
    bool isMonochrome() const { return monochrome_; }
    int bitsPerPixel() const { return monochrome_ ? 1 : 32; }

    // The memory device context the bitmap is selected into; a bitmap is in at most one.
    DeviceContext* selectedInto() const { return selectedInto_; }
    void setSelectedInto(DeviceContext* dc) { selectedInto_ = dc; }

private:
    Surface surface_;
    bool monochrome_;
    DeviceContext* selectedInto_ = nullptr;
};

} // namespace gdi
