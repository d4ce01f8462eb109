// The background colours the user picks from, indexed by the BkColour setting.
#pragma once

#include <array>

#include "windef.h"

constexpr int BackgroundColourCount = 11;

// Entry 0 marks the automatic colour: the system window colour stands in for it.
constexpr COLORREF AutoBackgroundColour = 0xFF000000;
constexpr std::array<COLORREF, BackgroundColourCount> BackgroundColours = {
    AutoBackgroundColour, RGB(214, 214, 255), RGB(226, 226, 226), RGB(220, 255, 220),
    RGB(220, 200, 255),   RGB(255, 208, 208), RGB(255, 235, 238), RGB(255, 240, 245),
    RGB(210, 238, 255),   RGB(255, 226, 240), RGB(210, 175, 255),
};

// The colour for a BkColour index. The automatic entry, and an index without an entry (which the
// program never stores, but a registry edited by hand may hold), give the window colour.
constexpr COLORREF backgroundColourFor(unsigned index, COLORREF windowColour) {
    if (index == 0 || index >= BackgroundColours.size())
        return windowColour;
    return BackgroundColours[index];
}
