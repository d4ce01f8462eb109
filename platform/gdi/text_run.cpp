/*
 * Measures one line of text and paints it as glyphs and rules. Where needsShaping asks for it,
 * shapeLine lays the line out and its glyph list is drawn; other text is stepped through character
 * by character with the face's own advances. Measuring and drawing choose between the two by the
 * same test, so a measured width equals the drawn one as long as both get the same tab stops and
 * the style has no spacing array. Glyph boxes are cut to the painter's clip and the style's clip
 * before a pixel is touched.
 */
#include "gdi/text_run.h"

#include <algorithm>

#include "gdi/rect_ops.h"
#include "gdi/text_shaping.h"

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
        // A surrogate without its partner is passed on as a character of one unit.
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            units = 2;
        }
        visit(i, c, units);
        i += units - 1;
    }
}

} // namespace

std::vector<int> advances(FontFace& face, std::u16string_view text, TabStops tabs) {
    if (needsShaping(text)) {
        return shapeLine(face, text, tabs.width).advances;
    }
    // Zero-filled because the loop writes only at a character's first unit; the second unit of a
    // pair keeps 0.
    std::vector<int> result(text.size(), 0);
    int x = 0;
    forEachCharacter(text, [&](std::size_t i, char32_t c, std::size_t) {
        int a = 0;
        if (c == u'\t' && tabs.width > 0) {
            // The distance to the next stop: at x = 50 with stops 40 apart, (1 + 1) * 40 - 50 =
            // 30. A tab that starts exactly on a stop moves a full stop on, so it has a width
            // above 0.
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

namespace {

// Where each glyph of a shaped line goes when a spacing array gives each code unit its width: a
// cluster starts after the widths of the clusters left of it, its glyphs keep their places in it.
std::vector<int> spacedPositions(const ShapedLine& line, const std::vector<int>& spacing) {
    std::vector<std::size_t> starts;
    for (const PlacedGlyph& g : line.glyphs) {
        starts.push_back(g.cluster);
    }
    // Glyphs of a right-to-left run come with falling clusters, and a cluster can have several
    // glyphs, so the starts are sorted and made unique before the search for where a cluster ends.
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    auto widthOf = [&](std::size_t cluster) {
        auto next = std::upper_bound(starts.begin(), starts.end(), cluster);
        const std::size_t end = next == starts.end() ? spacing.size() : *next;
        int w = 0;
        // A unit that starts no cluster, such as the second of a pair, counts in the cluster
        // before it: with starts 0 and 2 and spacing 5, 6, 7, 8 the widths are 11 and 15.
        for (std::size_t i = cluster; i < end && i < spacing.size(); ++i) {
            w += spacing[i];
        }
        return w;
    };
    std::vector<int> positions;
    int pen = 0;
    // The largest value marks that no cluster has begun, so the first one starts at 0 with no
    // width added before it.
    std::size_t current = static_cast<std::size_t>(-1);
    int clusterPen = 0;
    int clusterOwn = 0;
    for (const PlacedGlyph& g : line.glyphs) {
        if (g.cluster != current) {
            if (current != static_cast<std::size_t>(-1)) {
                pen += widthOf(current);
            }
            // pen moves only when the cluster changes, by the width of the cluster just finished;
            // all glyphs of one cluster share clusterPen.
            current = g.cluster;
            clusterPen = pen;
            clusterOwn = g.x;
        }
        // Glyphs at 20 and 23 in a cluster that now starts at 12 go to 12 and 15.
        positions.push_back(clusterPen + g.x - clusterOwn);
    }
    return positions;
}

// left and top place the whole, uncut glyph. limit must lie within the bounds of the painter's
// clip, since coverInside is chosen on the strength of it.
void drawGlyph(Painter& painter, const Glyph& g, int left, int top, const RECT& limit, bool simpleClip,
               std::uint32_t colour) {
    const RECT box = intersect(RECT{left, top, left + g.width, top + g.height}, limit);
    for (int y = box.top; y < box.bottom; ++y) {
        // Rows and columns count from the uncut corner, so a glyph cut at its left or top still
        // reads the coverage that belongs to each pixel.
        const std::uint8_t* row = g.coverage.data() + static_cast<std::size_t>(y - top) * g.width;
        for (int gx = box.left; gx < box.right; ++gx) {
            const std::uint8_t c = row[gx - left];
            if (c == 0) {
                continue;
            }
            if (simpleClip) {
                painter.coverInside(gx, y, colour, c);
            } else {
                painter.cover(gx, y, colour, c);
            }
        }
    }
}

} // namespace

int drawRun(Painter& painter, FontFace& face, int x, int baseline, std::u16string_view text,
            const RunStyle& style) {
    if (needsShaping(text)) {
        const ShapedLine line = shapeLine(face, text, style.tabs.width);
        const POINT o = painter.origin();
        // The clip's bounds are moved back by the origin into the coordinates that x, baseline and
        // style.clip use: with the origin at 10, a bound at 10 becomes 0.
        RECT limit = offset(painter.clip().bounds(), -o.x, -o.y);
        if (style.clip) {
            limit = intersect(limit, *style.clip);
        }
        const bool simpleClip = painter.clip().isRectangle();
        int width = line.width;
        std::vector<int> positions;
        // The spacing array replaces the shaped widths: the glyphs are moved to fit it and its sum
        // becomes the width, for the rules and for the caller.
        if (style.spacing) {
            positions = spacedPositions(line, *style.spacing);
            width = 0;
            for (int s : *style.spacing) {
                width += s;
            }
        }
        for (std::size_t i = 0; i < line.glyphs.size(); ++i) {
            const PlacedGlyph& placed = line.glyphs[i];
            // The glyph comes from the face that shaping chose for it, which can differ from the
            // one passed in; the rules below take their place and thickness from the face passed
            // in.
            const Glyph& g = placed.face->glyphAt(placed.index);
            const int pen = x + (style.spacing ? positions[i] : placed.x);
            drawGlyph(painter, g, pen + g.left, baseline - placed.y - g.top, limit, simpleClip, style.colour);
        }
        if (style.underline) {
            drawRule(painter, x, x + width, baseline + face.underlineOffset(), face.lineThickness(),
                     style.colour, style.clip);
        }
        if (style.strikeOut) {
            drawRule(painter, x, x + width, baseline + face.strikeOutOffset(), face.lineThickness(),
                     style.colour, style.clip);
        }
        return width;
    }
    const std::vector<int> own = advances(face, text, style.tabs);
    // A spacing array needs an entry for the first unit of every character, as step[i] is read
    // without a check.
    const std::vector<int>& step = style.spacing ? *style.spacing : own;
    const POINT o = painter.origin();
    RECT limit = painter.clip().bounds();
    limit = offset(limit, -o.x, -o.y);
    if (style.clip) {
        limit = intersect(limit, *style.clip);
    }
    // With a rectangular clip, the glyph box cut to it is all the clipping needed.
    const bool simpleClip = painter.clip().isRectangle();
    int pen = x;
    forEachCharacter(text, [&](std::size_t i, char32_t c, std::size_t units) {
        // A pair moves the pen by both its entries. The face's own advances have 0 in the second,
        // but a spacing array may split the width, say 4 and 3 for a step of 7.
        const int advance = step[i] + (units == 2 && i + 1 < step.size() ? step[i + 1] : 0);
        // Tabs and line breaks move the pen by their step but draw no glyph.
        if (c != u'\t' && c != u'\r' && c != u'\n') {
            const Glyph& g = face.glyph(c);
            drawGlyph(painter, g, pen + g.left, baseline - g.top, limit, simpleClip, style.colour);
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
