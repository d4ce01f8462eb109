/*
 * Turns text into measured lines in a fixed order: split at line breaks, strip the prefix marks,
 * wrap, shorten with an ellipsis, measure. Marks go before anything is measured, so a hidden "&"
 * takes no room. Each step keeps a line's marks as long as its text, one flag per code unit. The
 * same tab stops serve every measurement of a line and are handed back in the result.
 */
#include "gdi/text_layout.h"

#include "wingdi.h"

namespace gdi {

namespace {

// Removes prefix marks: "&x" shows x underlined, "&&" shows one "&", a last lone "&" shows nothing.
LaidOutLine stripPrefixes(std::u16string_view text, bool prefixes) {
    LaidOutLine line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (prefixes && text[i] == u'&') {
            if (i + 1 >= text.size()) {
                break;
            }
            ++i;
            line.text.push_back(text[i]);
            // The unit after a mark is kept in either case, but flagged only when it is not itself
            // "&": "a&&b&c" becomes "a&bc" with only the c marked.
            line.marked.push_back(text[i] != u'&');
            continue;
        }
        line.text.push_back(text[i]);
        line.marked.push_back(false);
    }
    return line;
}

// Takes the units from `from` up to but not including `to`, with their marks. The width stays 0
// until layoutText measures the line.
LaidOutLine slice(const LaidOutLine& line, std::size_t from, std::size_t to) {
    LaidOutLine part;
    part.text = line.text.substr(from, to - from);
    part.marked.assign(line.marked.begin() + static_cast<std::ptrdiff_t>(from),
                       line.marked.begin() + static_cast<std::ptrdiff_t>(to));
    return part;
}

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// Splits a paragraph into lines no wider than width, breaking after blanks; a word wider than a
// line by itself is broken between characters. Blanks at a break are dropped.
std::vector<LaidOutLine> wrap(FontFace& face, const LaidOutLine& paragraph, int width, TabStops tabs) {
    std::vector<LaidOutLine> lines;
    const std::u16string& t = paragraph.text;
    std::size_t start = 0;
    while (true) {
        // Measured afresh for each line, so that tab stops count from the line's own left edge.
        // The steps are therefore indexed from start, not from the paragraph's beginning.
        const std::vector<int> steps = advances(face, std::u16string_view(t).substr(start), tabs);
        std::size_t end = start;
        std::size_t lastBreak = std::u16string::npos; // index after the last blank run in the line
        int x = 0;
        // The first unit is taken even when it is wider than the line; without that, a narrow
        // width would never move start forward and the loop would not end.
        while (end < t.size() && (x + steps[end - start] <= width || end == start)) {
            x += steps[end - start];
            ++end;
            if (isBlank(t[end - 1]) && (end >= t.size() || !isBlank(t[end]))) {
                lastBreak = end;
            }
        }
        if (end < t.size()) {
            // Blanks that would start the next line stay on this one (they are dropped below).
            while (end < t.size() && isBlank(t[end])) {
                ++end;
                lastBreak = end;
            }
        }
        // The last line keeps its trailing blanks, and an empty paragraph still gives one empty
        // line.
        if (end >= t.size()) {
            lines.push_back(slice(paragraph, start, t.size()));
            break;
        }
        // With units 10 wide and width 50, "abc defg" fills up to the d, goes back to the break at
        // 4 and gives "abc" and "defg". "abcdefgh" has no break and is cut at 5.
        const std::size_t cut = lastBreak != std::u16string::npos && lastBreak > start ? lastBreak : end;
        std::size_t visibleEnd = cut;
        while (visibleEnd > start && isBlank(t[visibleEnd - 1])) {
            --visibleEnd;
        }
        lines.push_back(slice(paragraph, start, visibleEnd));
        start = cut;
    }
    return lines;
}

// Units are dropped from the end until the dots fit: with units and dots 10 wide each and width
// 60, "abcdefgh" becomes "abc...". If even the dots are too wide, they remain alone.
void addEllipsis(FontFace& face, LaidOutLine& line, int width, TabStops tabs) {
    if (textWidth(face, line.text, tabs) <= width) {
        return;
    }
    const int dots = textWidth(face, u"...");
    while (!line.text.empty() && textWidth(face, line.text, tabs) + dots > width) {
        line.text.pop_back();
        line.marked.pop_back();
    }
    line.text += u"...";
    line.marked.insert(line.marked.end(), 3, false);
}

} // namespace

TextLayout layoutText(FontFace& face, std::u16string_view text, unsigned format, int width) {
    TextLayout layout;
    const TEXTMETRICW& tm = face.metrics();
    layout.lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    if (format & DT_EXPANDTABS) {
        // DT_TABSTOP puts the stop size, in average characters, in bits 8 to 15 of format; 0
        // counts as 8. The result is kept at 1 or more because a tab width of 0 means tabs are not
        // expanded.
        const int stops = (format & DT_TABSTOP) ? static_cast<int>((format >> 8) & 0xFF) : 8;
        layout.tabs.width =
            std::max(1, (stops ? stops : 8) * std::max(1, static_cast<int>(tm.tmAveCharWidth)));
    }
    const bool prefixes = (format & DT_NOPREFIX) == 0;
    const bool single = (format & DT_SINGLELINE) != 0;

    std::vector<std::u16string_view> paragraphs;
    if (single) {
        paragraphs.push_back(text);
    } else {
        std::size_t start = 0;
        // Goes one past the end so that the text after the last break is a paragraph too, even
        // when empty: "a\n" gives "a" and an empty line. A "\r\n" pair counts as one break.
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == u'\r' || text[i] == u'\n') {
                paragraphs.push_back(text.substr(start, i - start));
                if (i < text.size() && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                    ++i;
                }
                start = i + 1;
            }
        }
    }
    for (std::u16string_view paragraph : paragraphs) {
        LaidOutLine line = stripPrefixes(paragraph, prefixes);
        if ((format & DT_WORDBREAK) && !single) {
            for (LaidOutLine& part : wrap(face, line, width, layout.tabs)) {
                layout.lines.push_back(std::move(part));
            }
        } else {
            layout.lines.push_back(std::move(line));
        }
    }
    for (LaidOutLine& line : layout.lines) {
        if (format & DT_END_ELLIPSIS) {
            addEllipsis(face, line, width, layout.tabs);
        }
        // Measured after the ellipsis, so the widths are those of the text as shown.
        line.width = textWidth(face, line.text, layout.tabs);
        layout.width = std::max(layout.width, line.width);
    }
    return layout;
}

} // namespace gdi
