/*
 * Tests number ranges in a fixed order; blue, the top byte, weighs most.
 */
#include "contrast_text_colour.h"

namespace {

constexpr COLORREF black = 0x000000;
constexpr COLORREF white = 0xFFFFFF;

} // namespace

COLORREF contrastTextColour(COLORREF colour) {
    // Yellow (0x00FFFF) is below 0xC0C0C0, so this test must come before the one that gives white.
    if (colour >= 0x00F0F0 && colour < 0x010000)
        return black;
    if (colour < 0xC0C0C0)
        return white;
    return (GetRValue(colour) != 0 || GetGValue(colour) != 0) ? black : white;
}
