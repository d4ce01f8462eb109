/*
 * Renders raw registry bytes as text for the commands that print values. valueText picks a form by
 * type: numbers and strings are decoded, the latter through wideOf, and whatever has no readable
 * form ends up in hexOf. typeName gives the matching word for the type column. Nothing here calls
 * the registry or keeps state, so the result depends on the arguments alone.
 */
#include "value_text.h"

#include <cstring>

#include "crt/utf.h"
#include "winreg.h"

namespace cedev {

namespace {

std::u16string wideOf(const std::vector<std::uint8_t>& data) {
    // The division drops an odd last byte: 5 bytes give 2 characters.
    std::u16string text(data.size() / sizeof(char16_t), u'\0');
    if (!text.empty())
        std::memcpy(text.data(), data.data(), text.size() * sizeof(char16_t));
    return text;
}

std::string hexOf(const std::vector<std::uint8_t>& data) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : data) {
        if (!text.empty())
            text += ' ';
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

} // namespace

std::string typeName(DWORD type) {
    switch (type) {
    case REG_NONE:
        return "none";
    case REG_SZ:
        return "string";
    case REG_EXPAND_SZ:
        return "expand";
    case REG_BINARY:
        return "binary";
    case REG_DWORD:
        return "dword";
    case REG_MULTI_SZ:
        return "multi";
    default:
        return "type-" + std::to_string(type);
    }
}

std::string valueText(DWORD type, const std::vector<std::uint8_t>& data, const std::string& separator) {
    switch (type) {
    case REG_DWORD:
        // A DWORD value of another size is not decoded but falls through to hex: the two bytes 1
        // and 0 print as 01 00.
        if (data.size() == sizeof(DWORD)) {
            DWORD value = 0;
            std::memcpy(&value, data.data(), sizeof value);
            return std::to_string(value);
        }
        break;
    case REG_SZ:
    case REG_EXPAND_SZ: {
        std::u16string text = wideOf(data);
        // Stored strings may lack the terminating zero; find then returns npos and substr keeps
        // everything.
        return crt::toUtf8(text.substr(0, text.find(u'\0')));
    }
    case REG_MULTI_SZ: {
        std::u16string text = wideOf(data);
        std::string joined;
        size_t start = 0;
        // With the separator ; the characters a 0 b 0 0 give a at start 0, then a;b at start 2; at
        // start 4 a zero comes at once and ends the list.
        while (start < text.size()) {
            size_t end = text.find(u'\0', start);
            if (end == start)
                break; // the empty string that closes the list
            if (!joined.empty())
                joined += separator;
            joined += crt::toUtf8(text.substr(start, end == std::u16string::npos ? end : end - start));
            // The last string had no terminating zero and ran to the end of the data, so there is
            // no next start.
            if (end == std::u16string::npos)
                break;
            start = end + 1;
        }
        return joined;
    }
    default:
        break;
    }
    return hexOf(data);
}

} // namespace cedev
