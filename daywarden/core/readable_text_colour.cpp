/*
 * Measures the contrast of two colours from their relative luminance and chooses a text colour by
 * it.
 */
#include "core/readable_text_colour.h"

#include <algorithm>
#include <cmath>

#include "wingdi.h"

namespace {

constexpr double MinimumContrast = 4.5;

double channel(BYTE value) {
    const double c = value / 255.0;
    // Undoes the sRGB curve, which is linear at the dark end and a power above it.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(COLORREF colour) {
    return 0.2126 * channel(GetRValue(colour)) + 0.7152 * channel(GetGValue(colour)) +
           0.0722 * channel(GetBValue(colour));
}

} // namespace

double contrastRatio(COLORREF a, COLORREF b) {
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    // Larger over smaller makes the argument order irrelevant; the added 0.05 keeps black from
    // giving a zero divisor.
    return std::max(la, lb) / std::min(la, lb);
}

COLORREF readableTextColour(COLORREF text, COLORREF background, COLORREF fallback) {
    return contrastRatio(text, background) >= MinimumContrast ? text : fallback;
}
