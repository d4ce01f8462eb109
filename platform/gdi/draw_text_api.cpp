// DrawTextW: formatted text in a rectangle.
#include <algorithm>
#include <string_view>

#include "gdi/api_support.h"
#include "gdi/rect_ops.h"
#include "gdi/text_layout.h"

using namespace gdi;

// Layout runs before any drawing and serves both uses, so DT_CALCRECT gets its size from the same
// lines that would be painted. A negative length means zero-terminated text, and a null text is
// accepted only with length 0. The result is a height in pixels, or 0 on failure.
int DrawTextW(HDC dc, LPCWSTR text, int length, LPRECT rect, UINT format) {
    auto lock = lockGdi();
    auto context = lookupDC(dc);
    if (!context || !rect || (length != 0 && !text)) {
        if (context) {
            failWith(ERROR_INVALID_PARAMETER);
        }
        return 0;
    }
    if (length < 0) {
        length = static_cast<int>(std::char_traits<char16_t>::length(text));
    }
    DcState& state = context->state();
    const Font& font = *state.font;
    FontFace& face = font.face();
    const TEXTMETRICW& tm = face.metrics();
    const RECT box = *rect;
    const TextLayout layout = layoutText(
        face, std::u16string_view(text ? text : u"", static_cast<std::size_t>(length)), format, width(box));
    const bool single = (format & DT_SINGLELINE) != 0;

    if (format & DT_CALCRECT) {
        rect->right = rect->left + layout.width;
        rect->bottom = rect->top + layout.height();
        return layout.height();
    }

    int top = box.top;
    // Vertical placement applies to DT_SINGLELINE only. A box from 10 to 40 with line height 13
    // gives (50 - 13) / 2 = 18 for DT_VCENTER and 27 for DT_BOTTOM.
    if (single && (format & DT_VCENTER)) {
        top = (box.top + box.bottom - layout.lineHeight) / 2;
    } else if (single && (format & DT_BOTTOM)) {
        top = box.bottom - layout.lineHeight;
    }

    Painter painter(*context);
    const Ink back = painter.colourInk(state.bkColour);
    RunStyle style;
    style.colour = painter.colourInk(state.textColour).colour;
    style.underline = font.underline();
    style.strikeOut = font.strikeOut();
    style.tabs = layout.tabs;
    if ((format & DT_NOCLIP) == 0) {
        style.clip = box;
    }
    int y = top;
    for (const LaidOutLine& line : layout.lines) {
        int x = box.left;
        if (format & DT_CENTER) {
            // A line wider than the box gives a negative offset and starts left of it; the clip
            // then trims both ends unless DT_NOCLIP is set.
            x = box.left + (width(box) - line.width) / 2;
        } else if (format & DT_RIGHT) {
            x = box.right - line.width;
        }
        if (state.bkMode == OPAQUE) {
            // Only the line's own width is filled, not the whole box, and it must happen before
            // the run is drawn over it.
            const RECT cell{x, y, x + line.width, y + tm.tmHeight};
            painter.fillRect(style.clip ? intersect(cell, *style.clip) : cell, back, R2_COPYPEN);
        }
        const int baseline = y + tm.tmAscent;
        drawRun(painter, face, x, baseline, line.text, style);
        // Prefix marks: a one-pixel line under the character, just below the baseline.
        if (std::find(line.marked.begin(), line.marked.end(), true) == line.marked.end()) {
            y += layout.lineHeight;
            continue;
        }
        // The same tabs as in the drawn run are needed here, or the marks would drift away from
        // their characters.
        const std::vector<int> steps = advances(face, line.text, layout.tabs);
        int pen = x;
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            if (line.marked[i]) {
                drawRule(painter, pen, pen + steps[i], baseline + 1, 1, style.colour, style.clip);
            }
            pen += steps[i];
        }
        y += layout.lineHeight;
    }
    // Measured from the top of the box, not of the text: top 18, line height 13 and box top 10
    // return 21.
    if (single && (format & (DT_VCENTER | DT_BOTTOM))) {
        return top + layout.lineHeight - box.top;
    }
    return layout.height();
}
