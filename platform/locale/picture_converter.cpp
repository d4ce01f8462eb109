#include "locale/picture_converter.h"

#include <algorithm>

namespace dw::locale {
namespace {

bool isAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

char16_t plainSpace(char16_t c) {
    return (c == u'\u00A0' || c == u'\u202F') ? u' ' : c;
}

std::u16string repeat(char16_t letter, std::size_t count) {
    return std::u16string(count, letter);
}

// The device picture for one run of an ICU pattern letter; empty when the device has none.
std::u16string fieldPicture(char16_t letter, std::size_t count) {
    switch (letter) {
    case u'y':
    case u'Y':
    case u'u':
        return count == 2 ? u"yy" : u"yyyy";
    case u'M':
    case u'L':
        return repeat(u'M', std::min<std::size_t>(count, 4));
    case u'd':
        return repeat(u'd', std::min<std::size_t>(count, 2));
    case u'E':
        return count == 4 ? u"dddd" : u"ddd";
    case u'c':
    case u'e':
        return count == 4 ? u"dddd" : u"ddd";
    case u'G':
        return u"gg";
    case u'h':
    case u'K':
        return repeat(u'h', std::min<std::size_t>(count, 2));
    case u'H':
    case u'k':
        return repeat(u'H', std::min<std::size_t>(count, 2));
    case u'm':
        return repeat(u'm', std::min<std::size_t>(count, 2));
    case u's':
        return repeat(u's', std::min<std::size_t>(count, 2));
    case u'a':
    case u'b':
    case u'B':
        return u"tt";
    default:
        return {};
    }
}

// Text between fields, collected raw and written out once its kind is known: letters must be quoted
// in a device picture, other characters stand as they are.
class LiteralRun {
public:
    void add(char16_t c) { text_ += plainSpace(c); }
    void clear() { text_.clear(); }
    void appendTo(std::u16string& out) const {
        bool quoted = false;
        for (char16_t c : text_) {
            bool needsQuote = isAsciiLetter(c) || c == u'\'';
            if (needsQuote && !quoted) {
                out += u'\'';
                quoted = true;
            } else if (!needsQuote && quoted) {
                out += u'\'';
                quoted = false;
            }
            if (c == u'\'')
                out += u"''";
            else
                out += c;
        }
        if (quoted)
            out += u'\'';
    }

private:
    std::u16string text_;
};

} // namespace

std::u16string pictureFromIcuPattern(std::u16string_view pattern) {
    std::u16string out;
    LiteralRun literal;
    bool anyField = false;
    bool dropFollowing = false;
    std::size_t i = 0;
    while (i < pattern.size()) {
        char16_t c = pattern[i];
        if (c == u'\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                literal.add(u'\'');
                i += 2;
                continue;
            }
            ++i;
            while (i < pattern.size()) {
                if (pattern[i] == u'\'') {
                    if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                        literal.add(u'\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal.add(pattern[i++]);
            }
            continue;
        }
        if (!isAsciiLetter(c)) {
            literal.add(c);
            ++i;
            continue;
        }
        std::size_t count = 0;
        while (i < pattern.size() && pattern[i] == c) {
            ++count;
            ++i;
        }
        std::u16string field = fieldPicture(c, count);
        if (field.empty()) {
            // A dropped field takes the text before it along (" z" in "h:mm a z"); a leading one
            // takes the text after it instead ("z " in "z HH:mm").
            literal.clear();
            dropFollowing = !anyField;
            continue;
        }
        if (!dropFollowing)
            literal.appendTo(out);
        dropFollowing = false;
        literal.clear();
        out += field;
        anyField = true;
    }
    literal.appendTo(out);
    return out;
}

} // namespace dw::locale
