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

bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// A tab's advance from pen position x; every other code unit keeps its own.
int stepAt(char16_t c, int own, int x, TabStops tabs) {
    return c == u'\t' && tabs.width > 0 ? (x / tabs.width + 1) * tabs.width - x : own;
}

// The longest start of `line` (cut between characters, never inside a surrogate pair) that fits
// `width` together with the width of "..." after it, and "..." added. The advances are measured
// once, so this is linear in the line's length.
void cutWithEllipsis(FontFace& face, LaidOutLine& line, const std::vector<int>& steps, int width) {
    const int dots = textWidth(face, u"...");
    std::size_t keep = 0;
    int x = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (x + dots <= width && !isLowSurrogate(line.text[i])) {
            keep = i;
        }
        x += steps[i];
    }
    if (x + dots <= width) {
        keep = steps.size();
    }
    line.text.resize(keep);
    line.marked.resize(keep);
    line.text += u"...";
    line.marked.insert(line.marked.end(), 3, false);
}

// The advance of every code unit of a line starting at pen position 0, tabs expanded.
std::vector<int> lineSteps(const std::vector<int>& own, std::u16string_view text, std::size_t from,
                           std::size_t to, TabStops tabs) {
    std::vector<int> steps(to - from);
    int x = 0;
    for (std::size_t i = from; i < to; ++i) {
        steps[i - from] = stepAt(text[i], own[i], x, tabs);
        x += steps[i - from];
    }
    return steps;
}

// Splits a paragraph into lines no wider than width, breaking after blanks; a word wider than a
// line by itself is broken between characters, or with `wordEllipsis` cut with "..." and the rest
// of it dropped. Blanks at a break are dropped. Each code unit is measured once.
std::vector<LaidOutLine> wrap(FontFace& face, const LaidOutLine& paragraph, int width, TabStops tabs,
                              bool wordEllipsis) {
    std::vector<LaidOutLine> lines;
    const std::u16string& t = paragraph.text;
    const std::vector<int> own = advances(face, t);
    std::size_t start = 0;
    while (true) {
        std::size_t end = start;
        std::size_t lastBreak = std::u16string::npos; // index after the last blank run in the line
        int x = 0;
        while (end < t.size()) {
            const int step = stepAt(t[end], own[end], x, tabs);
            if (x + step > width && end != start && !isLowSurrogate(t[end])) {
                break;
            }
            x += step;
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
        if (end >= t.size()) {
            lines.push_back(slice(paragraph, start, t.size()));
            break;
        }
        const bool wordTooLong = lastBreak == std::u16string::npos || lastBreak <= start;
        if (wordTooLong && wordEllipsis) {
            std::size_t wordEnd = end;
            while (wordEnd < t.size() && !isBlank(t[wordEnd])) {
                ++wordEnd;
            }
            LaidOutLine line = slice(paragraph, start, wordEnd);
            cutWithEllipsis(face, line, lineSteps(own, t, start, wordEnd, tabs), width);
            lines.push_back(std::move(line));
            start = wordEnd;
            while (start < t.size() && isBlank(t[start])) {
                ++start;
            }
            if (start >= t.size()) {
                break;
            }
            continue;
        }
        const std::size_t cut = wordTooLong ? end : lastBreak;
        std::size_t visibleEnd = cut;
        while (visibleEnd > start && isBlank(t[visibleEnd - 1])) {
            --visibleEnd;
        }
        lines.push_back(slice(paragraph, start, visibleEnd));
        start = cut;
    }
    return lines;
}

void addEllipsis(FontFace& face, LaidOutLine& line, int width, TabStops tabs) {
    const std::vector<int> steps = advances(face, line.text, tabs);
    int total = 0;
    for (int step : steps) {
        total += step;
    }
    if (total > width) {
        cutWithEllipsis(face, line, steps, width);
    }
}

} // namespace

TextLayout layoutText(FontFace& face, std::u16string_view text, unsigned format, int width) {
    TextLayout layout;
    const TEXTMETRICW& tm = face.metrics();
    layout.lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    if (format & DT_EXPANDTABS) {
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
            for (LaidOutLine& part : wrap(face, line, width, layout.tabs, (format & DT_WORD_ELLIPSIS) != 0)) {
                layout.lines.push_back(std::move(part));
            }
        } else {
            layout.lines.push_back(std::move(line));
        }
    }
    for (LaidOutLine& line : layout.lines) {
        if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) {
            addEllipsis(face, line, width, layout.tabs);
        }
        line.width = textWidth(face, line.text, layout.tabs);
        layout.width = std::max(layout.width, line.width);
    }
    return layout;
}

} // namespace gdi
