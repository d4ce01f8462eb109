// Bitmaps and icons from PNG data: the program's image resources are PNG files, which the resource
// code (LoadImageW, LoadIconW, LoadBitmapW) hands over as bytes.
#pragma once

#include <cstdint>
#include <span>

#include "windef.h"

namespace gdi {

// A colour bitmap of the image, alpha ignored. Null (ERROR_BAD_FORMAT) for data that is not a PNG.
HBITMAP createBitmapFromPng(std::span<const std::uint8_t> data);

// An icon with a 1-bit mask: a pixel with alpha below 128 is transparent. width and height, when
// not 0, scale the image to that size (nearest pixel), as LoadImageW does for a requested size.
HICON createIconFromPng(std::span<const std::uint8_t> data, int width = 0, int height = 0);

} // namespace gdi
