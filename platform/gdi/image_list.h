// An image list: equal-sized images, each with a mask when the list was made with ILC_MASK or
// the image came from an icon (which brings its own mask).
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/object.h"
#include "gdi/surface.h"
#include "windef.h"

namespace gdi {

class ImageList : public Object {
public:
    struct Image {
        Surface pixels;
        std::vector<std::uint8_t> mask; // 1 = transparent; empty = the image is opaque
    };

    ImageList(int width, int height, unsigned flags) : width_(width), height_(height), flags_(flags) {}
    ObjectKind kind() const override { return ObjectKind::ImageList; }

    int width() const { return width_; }
    int height() const { return height_; }
    bool hasMasks() const { return (flags_ & 0x0001) != 0; }
    COLORREF background() const { return background_; }
    void setBackground(COLORREF colour) { background_ = colour; }

    std::vector<Image>& images() { return images_; }
    const std::vector<Image>& images() const { return images_; }

private:
    int width_;
    int height_;
    unsigned flags_;
    COLORREF background_ = 0xFFFFFFFF; // CLR_NONE
    std::vector<Image> images_;
};

} // namespace gdi
