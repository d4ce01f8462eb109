#include "controls/edit_lines.h"

namespace controls {

namespace {

// Appends the lines of one paragraph (no line ends inside) starting at `offset` in the text.
void wrapParagraph(std::u16string_view paragraph, size_t offset, int width, const TextMeasure& measure,
                   std::vector<EditLine>& out) {
    size_t start = 0;
    while (start < paragraph.size()) {
        if (measure(paragraph.substr(start)) <= width) {
            break;
        }
        // The longest run of whole words (with the spaces after them) that fits.
        size_t end = start;
        size_t i = start;
        while (i < paragraph.size()) {
            size_t wordEnd = i;
            while (wordEnd < paragraph.size() && paragraph[wordEnd] != u' ') {
                ++wordEnd;
            }
            if (measure(paragraph.substr(start, wordEnd - start)) > width) {
                break;
            }
            while (wordEnd < paragraph.size() && paragraph[wordEnd] == u' ') {
                ++wordEnd;
            }
            end = wordEnd;
            i = wordEnd;
        }
        if (end == start) {
            // A word wider than the line is broken where it stops fitting (at least one character).
            end = start + 1;
            while (end < paragraph.size() && measure(paragraph.substr(start, end + 1 - start)) <= width) {
                ++end;
            }
        }
        out.push_back({offset + start, end - start});
        start = end;
    }
    out.push_back({offset + start, paragraph.size() - start});
}

} // namespace

std::vector<EditLine> breakEditLines(std::u16string_view text, bool multiLine, int width,
                                     const TextMeasure& measure) {
    std::vector<EditLine> lines;
    if (!multiLine) {
        lines.push_back({0, text.size()});
        return lines;
    }
    const bool wrap = width > 0 && measure != nullptr;
    size_t start = 0;
    for (;;) {
        const size_t found = text.find(u"\r\n", start);
        const size_t end = found == std::u16string_view::npos ? text.size() : found;
        if (wrap) {
            wrapParagraph(text.substr(start, end - start), start, width, measure, lines);
        } else {
            lines.push_back({start, end - start});
        }
        if (found == std::u16string_view::npos) {
            break;
        }
        start = found + 2;
    }
    return lines;
}

} // namespace controls
