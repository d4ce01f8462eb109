/*
 * Expands a printf-style UTF-16 format into one growing string. formatWide walks the format once,
 * gathers the flags, width, precision and size of a conversion into a fresh Spec, then hands the
 * argument to formatInteger or formatString, which both append through pad. Arguments are taken
 * strictly in format order, a * width first, then a * precision, then the value, so a size that
 * does not match what the caller passed can also misread the arguments after it.
 */
#include "crt/format.h"

#include <cstdint>
#include <cstring>

#include "crt/utf.h"
#include "wcrt.h"

namespace crt {
namespace {

// Wide (the w prefix) matters only to strings and characters; an integer conversion treats it like
// Default.
enum class Size { Default, Short, Long, LongLong, Wide };

struct Spec {
    bool left = false;
    bool zero = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    int width = 0;
    int precision = -1; // none
    Size size = Size::Default;
};

void pad(std::u16string& out, const std::u16string& body, const Spec& spec) {
    // Compared as int first, because the unsigned subtraction would wrap for a body longer than
    // the field. The width is a minimum, so such a body is appended whole.
    auto fill = spec.width > static_cast<int>(body.size()) ? spec.width - body.size() : 0;
    if (spec.left) {
        out += body;
        out.append(fill, u' ');
    } else {
        out.append(fill, u' ');
        out += body;
    }
}

// Builds digits and prefix separately so that zeros can go between them. For %+06d and 42 the
// digits are "42" and the prefix "+", a total of 3, so three zeros are inserted and the result is
// "+00042".
void formatInteger(std::u16string& out, std::uint64_t magnitude, bool negative, WCHAR type,
                   const Spec& spec) {
    unsigned base = type == u'x' || type == u'X' ? 16 : 10;
    const char* digitSet = type == u'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    std::u16string digits;
    // A zero value with an explicit precision of 0 yields no digits at all; any other zero still
    // gets its single 0 from the do loop.
    if (!(magnitude == 0 && spec.precision == 0)) {
        do {
            digits.insert(digits.begin(), static_cast<char16_t>(digitSet[magnitude % base]));
            magnitude /= base;
        } while (magnitude != 0);
    }
    if (spec.precision > static_cast<int>(digits.size()))
        digits.insert(0, spec.precision - digits.size(), u'0');

    // At most one prefix applies. The # prefix is withheld from a zero value, even one that the
    // precision has widened to 0000, hence the search for a non-zero digit.
    std::u16string prefix;
    bool isSigned = type == u'd' || type == u'i';
    if (negative)
        prefix = u"-";
    else if (isSigned && spec.plus)
        prefix = u"+";
    else if (isSigned && spec.space)
        prefix = u" ";
    else if (base == 16 && spec.alternate && !digits.empty() && digits.find_first_not_of(u'0') != digits.npos)
        prefix = type == u'X' ? u"0X" : u"0x";

    // Zero padding goes between the sign or prefix and the digits, and gives way to a precision.
    if (spec.zero && !spec.left && spec.precision < 0) {
        int total = static_cast<int>(prefix.size() + digits.size());
        if (spec.width > total)
            digits.insert(0, spec.width - total, u'0');
    }
    pad(out, prefix + digits, spec);
}

// Here the precision is a maximum, counted in UTF-16 units after conversion rather than in bytes
// of a narrow argument: %-6.3s with "hello" gives "hel" and three spaces.
void formatString(std::u16string& out, std::u16string text, const Spec& spec) {
    if (spec.precision >= 0 && text.size() > static_cast<size_t>(spec.precision))
        text.resize(spec.precision);
    pad(out, text, spec);
}

} // namespace

std::u16string formatWide(const WCHAR* format, va_list args) {
    std::u16string out;
    const WCHAR* p = format;
    while (*p) {
        if (*p != u'%') {
            out += *p++;
            continue;
        }
        ++p;
        Spec spec;
        // Flags may come in any order and repeat. A leading 0 is consumed here, so in %05d it sets
        // zero and only the 5 is left for the width.
        for (;; ++p) {
            if (*p == u'-')
                spec.left = true;
            else if (*p == u'0')
                spec.zero = true;
            else if (*p == u'+')
                spec.plus = true;
            else if (*p == u' ')
                spec.space = true;
            else if (*p == u'#')
                spec.alternate = true;
            else
                break;
        }
        if (*p == u'*') {
            spec.width = va_arg(args, int);
            // A negative * width means left alignment: -8 acts as the - flag with a width of 8.
            if (spec.width < 0) {
                spec.left = true;
                spec.width = -spec.width;
            }
            ++p;
        } else {
            while (iswdigit(*p))
                spec.width = spec.width * 10 + (*p++ - u'0');
        }
        if (*p == u'.') {
            ++p;
            // A lone dot means precision 0, which differs from the -1 of no precision; a negative
            // * argument goes back to -1.
            spec.precision = 0;
            if (*p == u'*') {
                spec.precision = va_arg(args, int);
                if (spec.precision < 0)
                    spec.precision = -1;
                ++p;
            } else {
                while (iswdigit(*p))
                    spec.precision = spec.precision * 10 + (*p++ - u'0');
            }
        }
        // The double l must be tested before the single one, which would otherwise match first and
        // leave the second l to be taken as the conversion type.
        if (*p == u'h') {
            spec.size = Size::Short;
            ++p;
        } else if (*p == u'l' && p[1] == u'l') {
            spec.size = Size::LongLong;
            p += 2;
        } else if (*p == u'I' && p[1] == u'6' && p[2] == u'4') {
            spec.size = Size::LongLong;
            p += 3;
        } else if (*p == u'l') {
            spec.size = Size::Long;
            ++p;
        } else if (*p == u'w') {
            spec.size = Size::Wide;
            ++p;
        }

        WCHAR type = *p;
        // A format that ends inside a conversion, such as a trailing %5, stops here and prints
        // nothing for it; stepping on would read past the terminator.
        if (type == 0)
            break;
        ++p;
        switch (type) {
        case u'd':
        case u'i': {
            // Variadic calls promote a short to int, so it is read as an int and then cut to 16
            // bits: %hd with 65535 prints -1.
            std::int64_t value;
            // The device's long is 32 bits: a long argument keeps only its low half.
            if (spec.size == Size::LongLong)
                value = va_arg(args, long long);
            else if (spec.size == Size::Long)
                value = static_cast<std::int32_t>(va_arg(args, long));
            else if (spec.size == Size::Short)
                value = static_cast<short>(va_arg(args, int));
            else
                value = va_arg(args, int);
            // Negated as unsigned, because the most negative 64-bit value has no positive signed
            // counterpart.
            auto magnitude = static_cast<std::uint64_t>(value);
            formatInteger(out, value < 0 ? 0 - magnitude : magnitude, value < 0, type, spec);
            break;
        }
        case u'u':
        case u'x':
        case u'X': {
            std::uint64_t value;
            if (spec.size == Size::LongLong)
                value = va_arg(args, unsigned long long);
            else if (spec.size == Size::Long)
                value = static_cast<std::uint32_t>(va_arg(args, unsigned long));
            else if (spec.size == Size::Short)
                value = static_cast<unsigned short>(va_arg(args, unsigned));
            else
                value = va_arg(args, unsigned);
            formatInteger(out, value, false, type, spec);
            break;
        }
        case u'c':
        case u'C': {
            int value = va_arg(args, int);
            // Lowercase c is wide unless h is given; uppercase C is narrow unless l or w is given.
            bool narrow = spec.size == Size::Short ||
                          (type == u'C' && spec.size != Size::Long && spec.size != Size::Wide);
            std::u16string text;
            if (narrow) {
                // One byte is a complete UTF-8 sequence only below 0x80; a higher one comes out as
                // U+FFFD.
                char c = static_cast<char>(value);
                text = fromUtf8(std::string_view(&c, 1));
            } else {
                text = std::u16string(1, static_cast<char16_t>(value));
            }
            // The precision is dropped so that %.0c still prints its character.
            Spec charSpec = spec;
            charSpec.precision = -1;
            formatString(out, text, charSpec);
            break;
        }
        case u's':
        case u'S': {
            bool narrow = spec.size == Size::Short ||
                          (type == u'S' && spec.size != Size::Long && spec.size != Size::Wide);
            // The "(null)" text shown for a null pointer obeys width and precision as well, so
            // %.3s prints "(nu".
            if (narrow) {
                const char* text = va_arg(args, const char*);
                formatString(out, text ? fromUtf8(text) : u"(null)", spec);
            } else {
                const WCHAR* text = va_arg(args, const WCHAR*);
                formatString(out, text ? std::u16string(text) : u"(null)", spec);
            }
            break;
        }
        default:
            // %% and anything unknown are copied as the character itself.
            out += type;
            break;
        }
    }
    return out;
}

} // namespace crt
