// Writes iCalendar content lines: escapes text values, ends lines with CRLF and folds them at 75
// octets without splitting a UTF-8 sequence.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace calgen {

class ContentWriter {
public:
    explicit ContentWriter(std::ostream& out) : out_(out) {}

    // A property whose value is written as given (dates, rules, numbers).
    void raw(std::string_view name, std::string_view value);
    // A property whose value is text: backslash, semicolon, comma and newline are escaped.
    void text(std::string_view name, std::string_view value);
    // A list of text values separated by commas (CATEGORIES), each escaped.
    void textList(std::string_view name, std::span<const std::string> values);

    static std::string escape(std::string_view value);

private:
    void line(std::string_view content);

    std::ostream& out_;
};

} // namespace calgen
