// An icon: a colour image and a 1-bit mask. Drawn as the device draws icons: the screen is ANDed
// with the mask and XORed with the image, so a masked pixel whose image is black leaves the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/object.h"
#include "gdi/surface.h"

namespace gdi {

class Icon : public Object {
public:
    // mask holds width x height bytes, 1 where the icon is transparent.
    Icon(Surface image, std::vector<std::uint8_t> mask, POINT hotspot = {0, 0}, bool isIcon = true);
    ObjectKind kind() const override { return ObjectKind::Icon; }

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const Surface& image() const { return image_; }
    const std::vector<std::uint8_t>& mask() const { return mask_; }
    bool transparentAt(int x, int y) const { return mask_[static_cast<std::size_t>(y) * width() + x] != 0; }
    POINT hotspot() const { return hotspot_; }
    bool isIcon() const { return isIcon_; }

private:
    Surface image_;
    std::vector<std::uint8_t> mask_;
    POINT hotspot_;
    bool isIcon_;
};

} // namespace gdi
