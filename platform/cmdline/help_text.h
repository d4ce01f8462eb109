// Help texts for the host programs, made from their option tables and wrapped to a terminal's
// 80 columns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cmdline/parser.h"

namespace cmdline {

constexpr size_t terminalWidth = 80;

// `text` filled into lines of at most `width` columns: the first line starts at column `column`
// (what the caller has written before it), the others after `indent` spaces. Each line ends with a
// newline; a word longer than a line stands alone on its own.
std::string wrap(std::string_view text, size_t indent, size_t column = 0, size_t width = terminalWidth);

// One entry per option, "  -h, --help       show this text", the texts in one column and wrapped.
std::string optionList(const std::vector<Option>& options, size_t width = terminalWidth);

// How many columns a UTF-8 text takes (one per character).
size_t columns(std::string_view text);

} // namespace cmdline
