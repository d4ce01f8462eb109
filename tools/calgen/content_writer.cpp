/*
 * Builds each property as name, colon and value in one string and hands it to line, the one place
 * that writes to the stream. text and textList escape their values before calling raw, so folding
 * counts the escaped octets.
 */
#include "content_writer.h"

#include <span>

namespace calgen {

namespace {

constexpr std::size_t foldWidth = 75;

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string ContentWriter::escape(std::string_view value) {
    std::string result;
    result.reserve(value.size());
    for (char c : value) {
        switch (c) {
        case '\\':
        case ';':
        case ',':
            result += '\\';
            result += c;
            break;
        case '\n':
            result += "\\n";
            break;
        default:
            result += c;
        }
    }
    return result;
}

void ContentWriter::raw(std::string_view name, std::string_view value) {
    std::string content(name);
    content += ':';
    content += value;
    line(content);
}

void ContentWriter::text(std::string_view name, std::string_view value) {
    raw(name, escape(value));
}

void ContentWriter::textList(std::string_view name, std::span<const std::string> values) {
    std::string joined;
    for (const std::string& value : values) {
        if (!joined.empty())
            joined += ',';
        joined += escape(value);
    }
    raw(name, joined);
}

void ContentWriter::line(std::string_view content) {
    // The first line holds 75 octets, each continuation a space and 74 more.
    std::size_t width = foldWidth;
    while (content.size() > width) {
        std::size_t cut = width;
        // The octet at cut would begin the next line. If it continues a character, the cut moves
        // back to that character's first byte, so ü (C3 BC) moves over whole.
        while (cut > 0 && isContinuationByte(content[cut]))
            --cut;
        out_ << content.substr(0, cut) << "\r\n ";
        content.remove_prefix(cut);
        // The leading space counts too: 160 ASCII octets are split into 75, 74 and 11.
        width = foldWidth - 1;
    }
    out_ << content << "\r\n";
}

} // namespace calgen
