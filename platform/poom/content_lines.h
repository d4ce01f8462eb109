// The line structure shared by iCalendar, vCalendar 1.0 and vCard: folded lines unfolded, each
// content line split into its name, parameters and value, and BEGIN / END blocks found, all with
// the line numbers of the file so that a fault can be reported where it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace poom {

struct ContentLine {
    int line = 0;                                                // 1-based line of the file where it starts
    std::string name;                                            // upper case
    std::vector<std::pair<std::string, std::string>> parameters; // names upper case; a bare one has no value
    std::string value;
    std::string raw; // the unfolded line as written

    // The parameter's value, empty when it is missing. A bare parameter (vCard 2.1's "TEL;WORK")
    // is found by its name in `bare` as well.
    std::string parameter(std::string_view name) const;
    bool hasType(std::string_view type) const; // TYPE=a,b or bare parameters, any case
    // The value's bytes with vCard 2.1 / vCalendar 1.0 quoted-printable undone, still in the
    // character set the line names (poom/charset_decoder.h turns them into UTF-8). Escapes are
    // left for splitText.
    std::string decoded() const;
};

// A BEGIN:X ... END:X block with the blocks inside it.
struct ContentBlock {
    std::string kind;               // upper case: VCALENDAR, VEVENT, ...
    int line = 0;                   // of its BEGIN
    int endLine = 0;                // of its END
    std::vector<ContentLine> lines; // its own properties
    std::vector<ContentBlock> children;
    // Where its text lies in the unfolded input (from BEGIN to END inclusive), for parsers that
    // take a component's text.
    std::size_t firstRaw = 0, lastRaw = 0;
};

struct ContentFile {
    std::vector<ContentLine> all; // every content line, in order
    std::vector<ContentBlock> blocks;
    std::vector<std::string>
        faults; // "line N: ..." for lines that are not content lines or unbalanced blocks
};

// Splits `text` (UTF-8). Never fails: what does not fit is named in `faults`. Nesting deeper than a
// calendar needs, and more lines than a sane file holds, are refused there too.
ContentFile readContentLines(std::string_view text);

// The unfolded text of a block, BEGIN to END, with CRLF line ends.
std::string blockText(const ContentFile& file, const ContentBlock& block);

// Splits a value at unescaped `separator`s and removes the backslash escapes of text values.
std::vector<std::string> splitText(std::string_view value, char separator);
std::string unescapeText(std::string_view value);

} // namespace poom
