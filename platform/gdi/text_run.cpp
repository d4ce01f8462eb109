/*
 * Measures and draws text through one shared walk over its characters, so both agree on which code
 * units belong together. The advances it yields are summed for a width, or move the pen while
 * drawing unless the caller supplies its own spacing. Drawing hands glyph coverage to the painter
 * pixel by pixel, then fills underline and strike-out as rectangles along the pen's whole path.
 */
#include "gdi/text_run.h"

#include <algorithm>

#include "gdi/rect_ops.h"

namespace gdi {

namespace {

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Calls visit(index, character, units) for each character of text.
template <class Visit> void forEachCharacter(std::u16string_view text, Visit visit) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        std::size_t units = 1;
        // A surrogate without its partner is visited as a single unit with its own value.
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            units = 2;
        }
        visit(i, c, units);
        i += units - 1;
    }
}

} // namespace

std::vector<int> advances(FontFace& face, std::u16string_view text, TabStops tabs) {
    // Starts as zeros, and only the first unit of each character is set, so the second unit of a
    // pair keeps 0.
    std::vector<int> result(text.size(), 0);
    int x = 0;
    forEachCharacter(text, [&](std::size_t i, char32_t c, std::size_t) {
        int a = 0;
        if (c == u'\t' && tabs.width > 0) {
            // Goes to the next stop strictly after x, counted from the start of the text. With
            // stops 24 apart, a tab at 30 advances 18, and one at exactly 24 advances a full 24.
            a = (x / tabs.width + 1) * tabs.width - x;
        } else if (c == u'\r' || c == u'\n') {
            a = 0; // line breaks left in single-line text show as nothing
        } else {
            a = face.advance(c);
        }
        result[i] = a;
        x += a;
    });
    return result;
}

int textWidth(FontFace& face, std::u16string_view text, TabStops tabs) {
    int width = 0;
    for (int a : advances(face, text, tabs)) {
        width += a;
    }
    return width;
}

void drawRule(Painter& painter, int x0, int x1, int top, int thickness, std::uint32_t colour,
              const std::optional<RECT>& clip) {
    RECT r{x0, top, x1, top + thickness};
    if (clip) {
        r = intersect(r, *clip);
    }
    painter.fillRect(r, Ink{colour}, R2_COPYPEN);
}

int drawRun(Painter& painter, FontFace& face, int x, int baseline, std::u16string_view text,
            const RunStyle& style) {
    const std::vector<int> own = advances(face, text, style.tabs);
    const std::vector<int>& step = style.spacing ? *style.spacing : own;
    const POINT o = painter.origin();
    RECT limit = painter.clip().bounds();
    // Shifts the clip's bounds by the origin into the coordinates of x and baseline, so that they
    // can be intersected with the glyph boxes.
    limit = offset(limit, -o.x, -o.y);
    if (style.clip) {
        limit = intersect(limit, *style.clip);
    }
    // With a rectangular clip, the glyph box cut to it is all the clipping needed.
    const bool simpleClip = painter.clip().isRectangle();
    int pen = x;
    forEachCharacter(text, [&](std::size_t i, char32_t c, std::size_t units) {
        // The caller's spacing may give the second unit of a pair an advance of its own; adding
        // both keeps the pen in step with the sum of the spacing.
        const int advance = step[i] + (units == 2 && i + 1 < step.size() ? step[i + 1] : 0);
        if (c != u'\t' && c != u'\r' && c != u'\n') {
            const Glyph& g = face.glyph(c);
            const int left = pen + g.left;
            const int top = baseline - g.top;
            const RECT box = intersect(RECT{left, top, left + g.width, top + g.height}, limit);
            for (int y = box.top; y < box.bottom; ++y) {
                // Rows and columns are counted from the uncut glyph, since the box may begin
                // further in: a glyph at top 10 cut to start at 13 begins with its row 3.
                const std::uint8_t* row = g.coverage.data() + static_cast<std::size_t>(y - top) * g.width;
                for (int gx = box.left; gx < box.right; ++gx) {
                    const std::uint8_t c = row[gx - left];
                    if (c == 0) {
                        continue;
                    }
                    // When the clip is not a rectangle, limit is only its bounding box, so the
                    // pixels go through the other call.
                    if (simpleClip) {
                        painter.coverInside(gx, y, style.colour, c);
                    } else {
                        painter.cover(gx, y, style.colour, c);
                    }
                }
            }
        }
        pen += advance;
    });
    const int width = pen - x;
    if (style.underline) {
        drawRule(painter, x, pen, baseline + face.underlineOffset(), face.lineThickness(), style.colour,
                 style.clip);
    }
    if (style.strikeOut) {
        drawRule(painter, x, pen, baseline + face.strikeOutOffset(), face.lineThickness(), style.colour,
                 style.clip);
    }
    return width;
}

} // namespace gdi
