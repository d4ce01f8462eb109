// Shortening a line of text to a pixel width, with "..." where it was cut.
#pragma once

#include <string>
#include <string_view>

#include "windef.h"

// The text as drawn with the font selected into `dc` in `width` pixels: the whole text when it
// fits; else as many characters as fit together with the "..." after them (spaces before the dots
// dropped), so that the dots are always seen whole; only the dots when no character fits with them.
// A DC that cannot measure gives the whole text, for the drawing to clip.
std::u16string fitTextToWidth(HDC dc, std::u16string_view text, int width);
