/*
 * Turns script text, or the body of a macro, into a list of tokens closed by an End token. Scanner
 * makes one pass: run skips blanks and comments, hands directives to lineMarker, and picks the
 * reader for each token by its first character. The readers share pos_, which they leave just past
 * what they consumed, and where_, which is copied into each token. Code that steps over a newline
 * must therefore also update where_, or later errors name the wrong line. Malformed input ends the
 * scan with a CompileError.
 */
#include "lexer.h"

#include <cctype>
#include <cstdlib>

namespace rc {
namespace {

bool identifierStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool identifierPart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Works for a single run, since pos_ is not reset, and keeps only a view of the text, which must
// outlive it.
class Scanner {
public:
    Scanner(std::string_view text, const std::string& file) : text_(text) {
        where_.file = file, where_.line = 1;
    }

    std::vector<Token> run() {
        std::vector<Token> tokens;
        // True while only blanks have been seen on the line. A '#' starts a directive only then;
        // after a token or comment it is an unexpected character.
        bool lineStart = true;
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            // Must come before the isspace test, which also matches a newline and would skip it
            // without counting the line.
            if (c == '\n') {
                ++where_.line;
                ++pos_;
                lineStart = true;
                continue;
            }
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
                continue;
            }
            if (lineStart && c == '#') {
                lineMarker();
                continue;
            }
            lineStart = false;
            if (c == '/' && peek(1) == '/') {
                // Stops at the newline and leaves it to the main loop, which counts it.
                while (pos_ < text_.size() && text_[pos_] != '\n') {
                    ++pos_;
                }
                continue;
            }
            if (c == '/' && peek(1) == '*') {
                blockComment();
                continue;
            }
            // Must come before the identifier case, which would otherwise take the L as a name. An
            // L without a quote after it, as in LTEXT, still becomes an identifier.
            if ((c == 'L' || c == 'l') && peek(1) == '"') {
                ++pos_;
                tokens.push_back(string(true));
            } else if (c == '"') {
                tokens.push_back(string(false));
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                tokens.push_back(number());
            } else if (identifierStart(c)) {
                Token t{TokenKind::Identifier, {}, 0, false, false, where_};
                while (pos_ < text_.size() && identifierPart(text_[pos_])) {
                    t.text += text_[pos_++];
                }
                tokens.push_back(std::move(t));
            } else if (std::string_view(",|&+-~(){}*/").find(c) != std::string_view::npos) {
                tokens.push_back(Token{TokenKind::Punctuation, std::string(1, c), 0, false, false, where_});
                ++pos_;
            } else {
                throw CompileError(where_, std::string("unexpected character '") + c + "'");
            }
        }
        // Carries the last position reached, so that an error about a premature end still has a
        // file and line.
        tokens.push_back(Token{TokenKind::End, {}, 0, false, false, where_});
        return tokens;
    }

private:
    // Gives '\0' past the end, so callers can look ahead without a bounds check of their own.
    char peek(std::size_t ahead) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }

    // "# 12 \"file.rc\" 2" sets the place of the next line; other directives (#pragma) are skipped.
    void lineMarker() {
        std::size_t end = text_.find('\n', pos_);
        std::string_view line =
            text_.substr(pos_ + 1, end == std::string_view::npos ? std::string_view::npos : end - pos_ - 1);
        // The newline is consumed along with the directive, so each path below has to set or
        // advance the line itself.
        pos_ = end == std::string_view::npos ? text_.size() : end + 1;
        std::size_t i = line.find_first_not_of(" \t");
        if (i != std::string_view::npos && line.substr(i).starts_with("line")) {
            i += 4;
        }
        if (i == std::string_view::npos) {
            ++where_.line;
            return;
        }
        char* after = nullptr;
        std::string rest(line.substr(i));
        long number = std::strtol(rest.c_str(), &after, 10);
        if (after == rest.c_str()) {
            ++where_.line; // not a line marker
            return;
        }
        // The number already belongs to the line that follows, so it is stored without an
        // increment.
        where_.line = static_cast<int>(number);
        std::size_t open = rest.find('"');
        std::size_t close = open == std::string::npos ? std::string::npos : rest.find('"', open + 1);
        // A marker without a quoted name changes the line and keeps the current file.
        if (close != std::string::npos) {
            where_.file = rest.substr(open + 1, close - open - 1);
        }
    }

    void blockComment() {
        pos_ += 2;
        while (pos_ < text_.size() && !(text_[pos_] == '*' && peek(1) == '/')) {
            if (text_[pos_] == '\n') {
                ++where_.line;
            }
            ++pos_;
        }
        if (pos_ >= text_.size()) {
            throw CompileError(where_, "unterminated comment");
        }
        pos_ += 2;
    }

    Token number() {
        Token t{TokenKind::Number, {}, 0, false, false, where_};
        std::size_t start = pos_;
        // Takes letters too, so that "12ab" is reported as one bad number instead of splitting
        // into a number and a name.
        while (pos_ < text_.size() && identifierPart(text_[pos_])) {
            ++pos_;
        }
        std::string digits(text_.substr(start, pos_ - start));
        t.text = digits;
        // Suffixes come off in any order and number: "0x10UL" leaves "0x10", value 16, with
        // longNumber set by the L. t.text keeps the full spelling for the error message.
        while (!digits.empty() && (digits.back() == 'L' || digits.back() == 'l' || digits.back() == 'U' ||
                                   digits.back() == 'u')) {
            if (digits.back() == 'L' || digits.back() == 'l') {
                t.longNumber = true;
            }
            digits.pop_back();
        }
        char* end = nullptr;
        // Base 0 reads 0x as hexadecimal and a leading 0 as octal, so "010" is 8 and "09" fails
        // below at the 9. In 64 bits 0x80000000 stays positive.
        t.value = static_cast<std::int64_t>(std::strtoull(digits.c_str(), &end, 0));
        if (digits.empty() || *end != '\0') {
            throw CompileError(where_, "bad number '" + t.text + "'");
        }
        return t;
    }

    // Expects pos_ on the opening quote; for a wide string run has already passed the L.
    Token string(bool wide) {
        Token t{TokenKind::String, {}, 0, false, wide, where_};
        ++pos_; // the opening quote
        for (;;) {
            if (pos_ >= text_.size() || text_[pos_] == '\n') {
                throw CompileError(t.where, "unterminated string");
            }
            char c = text_[pos_++];
            if (c == '"') {
                // "a""b" is thus one token with the text a"b, while a blank between the two
                // strings makes two tokens.
                if (peek(0) == '"') { // "" stands for one quote
                    t.text += '"';
                    ++pos_;
                    continue;
                }
                break;
            }
            if (c != '\\') {
                t.text += c;
                continue;
            }
            // A backslash at the very end yields '\0', which matches no case and is reported as an
            // unknown escape.
            char e = pos_ < text_.size() ? text_[pos_++] : '\0';
            switch (e) {
            case 'n':
                t.text += '\n';
                break;
            case 't':
                t.text += '\t';
                break;
            case 'r':
                t.text += '\r';
                break;
            case 'a':
                t.text += '\b';
                break;
            case '0':
                t.text += '\0';
                break;
            case '\\':
            case '"':
            case '\'':
                t.text += e;
                break;
            case 'x': {
                // Takes at most four digits, so a fifth is plain text. \x00e9 gives U+00E9, stored
                // as the bytes C3 A9.
                std::size_t start = pos_;
                while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_])) &&
                       pos_ - start < 4) {
                    ++pos_;
                }
                if (pos_ == start) {
                    throw CompileError(where_, "\\x needs hexadecimal digits");
                }
                unsigned long code =
                    std::strtoul(std::string(text_.substr(start, pos_ - start)).c_str(), nullptr, 16);
                appendUtf8(t.text, static_cast<char32_t>(code));
                break;
            }
            default:
                throw CompileError(where_, std::string("unknown escape '\\") + e + "'");
            }
        }
        return t;
    }

    // Three bytes are enough because \x yields at most 0xFFFF. A surrogate half is encoded like
    // any other code, and toUtf16 turns it back into the same unit.
    static void appendUtf8(std::string& out, char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    Location where_;
};

} // namespace

std::vector<Token> tokenize(std::string_view text, const std::string& fileName) {
    return Scanner(text, fileName).run();
}

} // namespace rc
