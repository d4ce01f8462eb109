/*
 * Turns the bytes of a value into UTF-8 and words a problem when the named character set does not
 * fit them. An empty or UTF-8 name takes the short path through validUtf8; another name opens an
 * ICU converter, which convert runs strictly first and, if that fails, again with substitution.
 * charsetDecoded feeds this from a content line, with the transfer encoding already undone, and
 * files a problem under the line's number.
 */
#include "poom/charset_decoder.h"

#include <memory>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

namespace poom {

namespace {

bool validUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        // U8_NEXT moves i past the sequence it reads and sets c negative when that is ill-formed,
        // so a sequence cut off by the end of the bytes fails too.
        U8_NEXT(s, i, length, c);
        if (c < 0) {
            return false;
        }
    }
    return true;
}

std::string fromLatin1(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Latin-1 values equal their code points, so two bytes are enough: 0xE9 becomes 0xC0 |
            // 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Writes U+FFFD for a byte sequence that is not of the character set (ICU's own substitute is the
// control character U+001A for some of them).
void toReplacement(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                   UConverterCallbackReason reason, UErrorCode* error) {
    // The later reasons (reset, close, clone) report on the converter and carry no bad bytes. For
    // the others the error must be cleared, or the conversion would end at this sequence.
    if (reason <= UCNV_IRREGULAR) {
        static const UChar replacement = 0xFFFD;
        *error = U_ZERO_ERROR;
        ucnv_cbToUWriteUChars(args, &replacement, 1, 0, error);
    }
}

// What the converter makes of the bytes, through UTF-16; false when a byte sequence is not of its
// character set (with `substitute`, such sequences become U+FFFD and the result is still true).
bool convert(UConverter* converter, std::string_view bytes, bool substitute, std::string& out) {
    UErrorCode error = U_ZERO_ERROR;
    if (substitute) {
        ucnv_setToUCallBack(converter, toReplacement, nullptr, nullptr, nullptr, &error);
    } else {
        ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    }
    ucnv_reset(converter);
    // With no buffer this run just measures: an overflow error is the expected outcome and
    // `needed` the length in UTF-16 units. Another failure means that the stop callback met bad
    // bytes.
    const int32_t needed =
        ucnv_toUChars(converter, nullptr, 0, bytes.data(), static_cast<int32_t>(bytes.size()), &error);
    if (error != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(error)) {
        return false;
    }
    error = U_ZERO_ERROR;
    ucnv_reset(converter);
    // The extra unit leaves room for the terminating zero that ICU writes; resize drops it again
    // below.
    std::u16string wide(static_cast<std::size_t>(needed) + 1, u'\0');
    const int32_t length =
        ucnv_toUChars(converter, reinterpret_cast<UChar*>(wide.data()), static_cast<int32_t>(wide.size()),
                      bytes.data(), static_cast<int32_t>(bytes.size()), &error);
    if (U_FAILURE(error)) {
        return false;
    }
    wide.resize(static_cast<std::size_t>(length));
    out.clear();
    UErrorCode back = U_ZERO_ERROR;
    int32_t bytesNeeded = 0;
    u_strToUTF8(nullptr, 0, &bytesNeeded, reinterpret_cast<const UChar*>(wide.data()), length, &back);
    out.resize(static_cast<std::size_t>(bytesNeeded));
    // Measuring left an overflow error here, and ICU functions do nothing when they are entered
    // with a failure code.
    back = U_ZERO_ERROR;
    u_strToUTF8(out.data(), bytesNeeded, nullptr, reinterpret_cast<const UChar*>(wide.data()), length, &back);
    return U_SUCCESS(back);
}

// Fallback for an unknown character set; `how` receives the name of the reading chosen, for the
// caller's message.
std::string keptAs(std::string_view bytes, std::string& how) {
    if (validUtf8(bytes)) {
        how = "UTF-8";
        return std::string(bytes);
    }
    how = "Latin-1";
    return fromLatin1(bytes);
}

} // namespace

std::string decodeCharset(std::string_view bytes, std::string_view charset, std::string& problem) {
    problem.clear();
    std::string upper(charset);
    // Changes ASCII letters alone, so the result does not depend on the C locale. Messages still
    // quote the name as it was written.
    for (char& c : upper) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    if (upper.empty() || upper == "UTF-8" || upper == "UTF8") {
        if (validUtf8(bytes)) {
            return std::string(bytes);
        }
        problem = upper.empty() ? "the text is not UTF-8 and names no CHARSET; it is read as Latin-1"
                                : "the text is not valid UTF-8; it is read as Latin-1";
        return fromLatin1(bytes);
    }
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<UConverter, void (*)(UConverter*)> converter(ucnv_open(upper.c_str(), &error),
                                                                 ucnv_close);
    if (U_FAILURE(error) || !converter) {
        std::string how;
        std::string text = keptAs(bytes, how);
        problem = "CHARSET=" + std::string(charset) +
                  " is not a character set known here; the text is kept as " + how;
        return text;
    }
    std::string out;
    // The strict run comes first so that clean text leaves `problem` empty.
    if (convert(converter.get(), bytes, false, out)) {
        return out;
    }
    problem = "the text has bytes that are not " + std::string(charset) + "; they are replaced by U+FFFD";
    convert(converter.get(), bytes, true, out);
    return out;
}

std::string charsetDecoded(const ContentLine& line, std::string_view kind,
                           std::vector<std::string>& problems) {
    std::string problem;
    std::string text = decodeCharset(line.decoded(), line.parameter("CHARSET"), problem);
    if (!problem.empty()) {
        problems.push_back("line " + std::to_string(line.line) + ": " + std::string(kind) + ": " + line.name +
                           ": " + problem);
    }
    return text;
}

} // namespace poom
