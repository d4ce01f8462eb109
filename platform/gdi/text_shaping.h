// Text that is more than one glyph per character side by side: Arabic letters joined, marks
// stacked on their letters, Indic letters reordered (HarfBuzz), and right-to-left runs put in the
// order they are read (ICU's bidi). Text without such characters never comes here, so Latin text
// keeps each character's own crisp glyph and advance.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "gdi/font_face.h"

namespace gdi {

struct PlacedGlyph {
    FontFace* face = nullptr; // null for a tab or line break, which draw nothing
    unsigned index = 0;
    int x = 0;               // pen position from the line's left end, pixels
    int y = 0;               // raised by, pixels
    std::size_t cluster = 0; // first code unit of the characters it draws
};

struct ShapedLine {
    std::vector<int> advances;       // per code unit in reading order; a cluster's on its first unit
    std::vector<PlacedGlyph> glyphs; // left to right on the screen
    int width = 0;
};

// True when text has right-to-left characters, marks, joiners or letters of a script whose glyphs
// depend on their neighbours.
bool needsShaping(std::u16string_view text);

// One line laid out from its left end; tabWidth > 0 expands tabs to stops that far apart.
ShapedLine shapeLine(FontFace& face, std::u16string_view text, int tabWidth);

} // namespace gdi
