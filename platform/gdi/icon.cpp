/*
 * Sizes the mask to one byte per image pixel, filling any shortfall with 0, meaning opaque.
 */
#include "gdi/icon.h"

namespace gdi {

Icon::Icon(Surface image, std::vector<std::uint8_t> mask, POINT hotspot, bool isIcon)
    : image_(std::move(image)), mask_(std::move(mask)), hotspot_(hotspot), isIcon_(isIcon) {
    mask_.resize(static_cast<std::size_t>(image_.width()) * image_.height(), 0);
}

} // namespace gdi
