/*
 * Lays out a list of options as aligned help text. The calls are built first, because the column
 * where the help begins depends on their widths; wrap() then continues each line from that column
 * and indents its further lines to it. Widths are counted in UTF-8 code points, not bytes.
 */
#include "cmdline/help_text.h"

#include <algorithm>

namespace cmdline {

size_t columns(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // "é" is the bytes C3 A9: C3 counts, A9 does not, which makes one column.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80; // not a continuation byte
    }));
}

std::string wrap(std::string_view text, size_t indent, size_t column, size_t width) {
    std::string out;
    size_t at = column;
    bool lineEmpty = true;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view word = text.substr(start, end - start);
        start = end + 1;
        // Runs of spaces collapse to one.
        if (word.empty())
            continue;
        size_t wordColumns = columns(word);
        // At column 75 of 80 a 4-column word still fits and a 5-column one wraps. A word wider
        // than the line is put on a line of its own, uncut.
        if (!lineEmpty && at + 1 + wordColumns > width) {
            out += '\n';
            out.append(indent, ' ');
            at = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += ' ';
            ++at;
        }
        out += word;
        at += wordColumns;
        lineEmpty = false;
    }
    out += '\n';
    return out;
}

std::string optionList(const std::vector<Option>& options, size_t width) {
    std::vector<std::string> calls;
    for (const Option& o : options) {
        // Four spaces stand in for "-x, " so that the long names line up.
        std::string call = o.letter != 0 ? std::string("-") + o.letter + ", " : "    ";
        call += "--" + o.name;
        if (!o.value.empty())
            call += " " + o.value;
        calls.push_back(call);
    }
    // The texts start two columns after the longest call that is not too long for it.
    size_t column = 0;
    for (const std::string& call : calls)
        if (columns(call) <= 24)
            column = std::max(column, columns(call));
    // Two columns of indent and two of gap: a longest call of 18 gives column 22.
    column += 4;
    std::string out;
    for (size_t i = 0; i < options.size(); ++i) {
        out += "  " + calls[i];
        size_t at = 2 + columns(calls[i]);
        // Too long a call gets its help on the next line; this also keeps the unsigned column - at
        // from wrapping below zero.
        if (at + 2 > column) {
            out += '\n';
            at = 0;
        }
        out.append(column - at, ' ');
        out += wrap(options[i].help, column, column, width);
    }
    return out;
}

} // namespace cmdline
