// Shortening a line of text to a pixel width, with "..." where it was cut.
#pragma once

#include <string>
#include <string_view>

#include "windef.h"

// The text as drawn with the font selected into `dc` in `width` pixels: the whole text when it
// fits; else the characters that fit less two, followed by "..." (only the dots when fewer than two
// fit). The dots are not measured, so the result may be a little wider than `width`; the drawing
// clips it. A DC that cannot measure gives the whole text, for the drawing to clip.
std::u16string fitTextToWidth(HDC dc, std::u16string_view text, int width);
