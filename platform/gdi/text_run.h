// Measuring and drawing one line of text in a face: advances per UTF-16 code unit (the second
// unit of a surrogate pair advances by nothing), glyphs at a baseline, underline and strike-out.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "gdi/font.h"
#include "gdi/painter.h"

namespace gdi {

// Tab stops for text that expands tabs; 0 = tabs are ordinary characters.
struct TabStops {
    int width = 0;
};

// The advance of each code unit; tabs advance to the next stop when tabs.width > 0.
std::vector<int> advances(FontFace& face, std::u16string_view text, TabStops tabs = {});
int textWidth(FontFace& face, std::u16string_view text, TabStops tabs = {});

struct RunStyle {
    std::uint32_t colour = 0;
    bool underline = false;
    bool strikeOut = false;
    std::optional<RECT> clip;                  // device coordinates; the context's clip applies as well
    const std::vector<int>* spacing = nullptr; // per code unit, replacing the advances
    TabStops tabs;
};

// Draws text with its pen position starting at (x, baseline), device coordinates.
// Returns the width covered (sum of the advances used).
int drawRun(Painter& painter, FontFace& face, int x, int baseline, std::u16string_view text,
            const RunStyle& style);

// A horizontal line (underline, prefix mark) clipped like a run.
void drawRule(Painter& painter, int x0, int x1, int top, int thickness, std::uint32_t colour,
              const std::optional<RECT>& clip);

} // namespace gdi
