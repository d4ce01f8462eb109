/*
 * Reads folded text into content lines and a tree of blocks. readContentLines first joins the
 * physical lines, then has parseLine split each joined line, and files it in `all` and, inside a
 * block, in that block's own lines. Blocks refer back to `all` by index, and blockText uses this
 * to rebuild their text, so a block must be passed with the file it came from. Values stay as
 * written until a reader calls decoded, and then splitText or unescapeText.
 */
#include "poom/content_lines.h"

#include <algorithm>
#include <cctype>

namespace poom {

namespace {

// A ninth BEGIN inside eight open blocks ends the reading.
constexpr int maxDepth = 8;
// Counted after joining, so continuation lines and blank lines do not add to it.
constexpr std::size_t maxLines = 5'000'000;

// The cast matters: toupper is undefined for a negative char, which bytes from 0x80 up can be.
std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Strips the end alone; leading blanks stay.
std::string trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return std::string(text);
}

// name *(";" param) ":" value; parameter values may be quoted and then hold ':' and ';'.
bool parseLine(std::string_view text, ContentLine& out) {
    std::size_t at = 0;
    while (at < text.size() && text[at] != ';' && text[at] != ':')
        ++at;
    if (at == 0 || at == text.size())
        return false;
    out.name = upper(trimmed(text.substr(0, at)));
    // A group prefix ("item1.TEL") names nothing the store keeps.
    if (std::size_t dot = out.name.rfind('.'); dot != std::string::npos)
        out.name = out.name.substr(dot + 1);
    while (at < text.size() && text[at] == ';') {
        std::size_t begin = ++at;
        bool quoted = false;
        while (at < text.size() && (quoted || (text[at] != ';' && text[at] != ':'))) {
            if (text[at] == '"')
                quoted = !quoted;
            ++at;
        }
        // Also reached when a quote is left open, since the scan then passes over every later
        // colon.
        if (at == text.size())
            return false;
        std::string_view parameter = text.substr(begin, at - begin);
        std::size_t equals = parameter.find('=');
        // Without '=' `equals` is npos and substr takes the whole text, so a bare parameter
        // becomes a name with an empty value.
        std::string name = upper(trimmed(parameter.substr(0, equals)));
        std::string value;
        if (equals != std::string_view::npos) {
            value = std::string(parameter.substr(equals + 1));
            value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
        }
        out.parameters.emplace_back(std::move(name), std::move(value));
    }
    // The loops above stop on a colon here, so at + 1 is at most the size and an empty value is
    // fine.
    out.value = std::string(text.substr(at + 1));
    return true;
}

} // namespace

// Gives the first match. Stored names are upper case and the comparison is exact, so `wanted` must
// be upper case too.
std::string ContentLine::parameter(std::string_view wanted) const {
    for (const auto& [name, value] : parameters)
        if (name == wanted)
            return value;
    return {};
}

// "TEL;WORK" matches by the bare name, "TEL;TYPE=home,work" through the split list; repeated TYPE
// parameters are looked through as well.
bool ContentLine::hasType(std::string_view type) const {
    std::string wanted = upper(type);
    for (const auto& [name, value] : parameters) {
        if (value.empty() && name == wanted)
            return true;
        if (name == "TYPE")
            for (const std::string& each : splitText(upper(value), ','))
                if (each == wanted)
                    return true;
    }
    return false;
}

std::string ContentLine::decoded() const {
    std::string text = value;
    std::string encoding = upper(parameter("ENCODING"));
    // The second test finds the bare form, as in "NOTE;QUOTED-PRINTABLE:". Values in other
    // encodings are returned as they stand.
    if (encoding == "QUOTED-PRINTABLE" || hasType("QUOTED-PRINTABLE")) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            auto hex = [](char c) {
                return std::isdigit(static_cast<unsigned char>(c))
                           ? c - '0'
                           : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
            };
            // An '=' without two hex digits after it is kept as text. "=E9" becomes 14 * 16 + 9 =
            // 233, the byte 0xE9.
            if (text[i] == '=' && i + 2 < text.size() + 0 &&
                std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
                out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
                i += 2;
            } else {
                out += text[i];
            }
        }
        text = std::move(out);
    }
    return text;
}

ContentFile readContentLines(std::string_view text) {
    ContentFile file;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    // Unfold: a line that begins with a space or tab continues the one before it. vCalendar 1.0's
    // quoted-printable soft breaks ("=" at the end) join the next line as well.
    struct Raw {
        // The first physical line of the joined text, which faults then name.
        int line;
        std::string text;
    };
    std::vector<Raw> raws;
    int lineNumber = 0;
    bool softBreak = false;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        std::string_view line =
            text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? text.size() : end + 1;
        // Blank lines count too, which keeps the numbers equal to those of the file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // After a soft break the next line is joined whole and the '=' before it goes; a folded
        // line loses just its one leading blank. A blank line does not end a fold, because it adds
        // nothing to raws.
        if (!raws.empty() && (softBreak || (!line.empty() && (line[0] == ' ' || line[0] == '\t')))) {
            if (softBreak)
                raws.back().text.pop_back();
            else
                line.remove_prefix(1);
            raws.back().text += line;
        } else if (!line.empty()) {
            if (raws.size() >= maxLines) {
                file.faults.push_back("line " + std::to_string(lineNumber) + ": too many lines");
                break;
            }
            raws.push_back({lineNumber, std::string(line)});
        }
        // An '=' at the end also occurs in base64 and in addresses, so it counts as a soft break
        // just when the part before the first colon names quoted-printable.
        if (!raws.empty() && !line.empty() && line.back() == '=') {
            std::string_view head(raws.back().text);
            head = head.substr(0, head.find(':'));
            softBreak = upper(head).find("QUOTED-PRINTABLE") != std::string::npos;
        } else {
            softBreak = false;
        }
    }

    // The path from the outermost open block to the innermost. These pointers survive push_back
    // because new blocks go into the innermost one's children (or the top list when none is open),
    // so a reallocation moves closed siblings alone.
    std::vector<ContentBlock*> open;
    for (std::size_t index = 0; index < raws.size(); ++index) {
        ContentLine line;
        line.line = raws[index].line;
        line.raw = std::move(raws[index].text);
        // parseLine reads from line.raw while it fills the other members, so it must not change
        // raw.
        if (!parseLine(line.raw, line)) {
            file.faults.push_back("line " + std::to_string(line.line) + ": not a content line (NAME:VALUE)");
            continue;
        }
        std::size_t position = file.all.size();
        file.all.push_back(line);
        if (line.name == "BEGIN") {
            if (open.size() >= maxDepth) {
                file.faults.push_back("line " + std::to_string(line.line) + ": blocks nested too deep");
                return file;
            }
            std::vector<ContentBlock>& siblings = open.empty() ? file.blocks : open.back()->children;
            ContentBlock block;
            block.kind = upper(trimmed(line.value));
            block.line = line.line;
            block.firstRaw = position;
            siblings.push_back(std::move(block));
            open.push_back(&siblings.back());
        } else if (line.name == "END") {
            std::string kind = upper(trimmed(line.value));
            // An END that does not match is reported and closes nothing; the lines after it still
            // go to the block that is open.
            if (open.empty() || open.back()->kind != kind) {
                file.faults.push_back("line " + std::to_string(line.line) + ": END:" + kind +
                                      (open.empty() ? " outside any block" : " inside " + open.back()->kind));
                continue;
            }
            open.back()->endLine = line.line;
            open.back()->lastRaw = position;
            open.pop_back();
        } else if (!open.empty()) {
            // Moving is fine because `all` already holds a copy. Lines outside any block are found
            // in `all` alone.
            open.back()->lines.push_back(std::move(line));
        }
    }
    // Blocks still open at the end are taken to reach the last content line.
    for (ContentBlock* block : open) {
        file.faults.push_back("line " + std::to_string(block->line) + ": BEGIN:" + block->kind +
                              " is never ended");
        block->lastRaw = file.all.size() - 1;
        block->endLine = file.all.empty() ? block->line : file.all.back().line;
    }
    return file;
}

std::string blockText(const ContentFile& file, const ContentBlock& block) {
    std::string text;
    for (std::size_t i = block.firstRaw; i <= block.lastRaw && i < file.all.size(); ++i)
        text += file.all[i].raw + "\r\n";
    // A block cut off after "BEGIN:VEVENT" and "SUMMARY:x" gets its "END:VEVENT" here, so that a
    // parser sees it closed.
    if (block.endLine == 0 || file.all[std::min(block.lastRaw, file.all.size() - 1)].name != "END")
        text += "END:" + block.kind + "\r\n";
    return text;
}

std::vector<std::string> splitText(std::string_view value, char separator) {
    // Starts with one part, so an empty value gives one empty string, and n separators give n + 1
    // parts.
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        // An escaped pair is copied untouched so that its second character cannot split;
        // unescaping has to wait until after the split. "a\,b,c" gives "a,b" and "c".
        if (value[i] == '\\' && i + 1 < value.size()) {
            parts.back() += value[i];
            parts.back() += value[++i];
        } else if (value[i] == separator) {
            parts.emplace_back();
        } else {
            parts.back() += value[i];
        }
    }
    for (std::string& part : parts)
        part = unescapeText(part);
    return parts;
}

std::string unescapeText(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A lone backslash at the end is kept. Otherwise the pair is consumed together, so "\\n"
        // becomes a backslash and the letter n, not a line break.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        char next = value[++i];
        out += next == 'n' || next == 'N' ? '\n' : next;
    }
    return out;
}

} // namespace poom
