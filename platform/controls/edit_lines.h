// How an edit control's text falls into lines: a single-line edit is one line; a multi-line edit
// breaks at its "\r\n" line ends and, unless it scrolls sideways, wraps words at the width of its
// text area. Pure, with the text's measure passed in, so that tests need no font.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace controls {

struct EditLine {
    size_t start;
    size_t length; // a wrapped line keeps the spaces it broke after
};

using TextMeasure = std::function<int(std::u16string_view)>;

// width <= 0 (or no measure) breaks only at line ends.
std::vector<EditLine> breakEditLines(std::u16string_view text, bool multiLine, int width,
                                     const TextMeasure& measure);

} // namespace controls
