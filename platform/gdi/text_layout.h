// DrawTextW's layout, apart from drawing: prefix marks, tabs, line breaks, word wrapping and the
// end ellipsis, turned into lines with their widths.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gdi/font_face.h"
#include "gdi/text_run.h"

namespace gdi {

struct LaidOutLine {
    std::u16string text;
    std::vector<bool> marked; // per code unit: underlined as a prefix ('&x')
    int width = 0;
};

struct TextLayout {
    std::vector<LaidOutLine> lines;
    int lineHeight = 0;
    int width = 0; // the widest line
    TabStops tabs;
    int height() const { return lineHeight * static_cast<int>(lines.size()); }
};

// width is the rectangle's width, used by DT_WORDBREAK and DT_END_ELLIPSIS.
TextLayout layoutText(FontFace& face, std::u16string_view text, unsigned format, int width);

} // namespace gdi
