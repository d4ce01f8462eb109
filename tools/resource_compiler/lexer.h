// Tokens of a preprocessed resource script. The preprocessor's line markers ("# 12 \"file\"")
// are followed so that every token knows the file and line it came from.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rc {

struct Location {
    std::string file;
    int line = 0;
};

// A mistake in the script, reported as "file:line: message".
class CompileError : public std::runtime_error {
public:
    CompileError(const Location& where, const std::string& message)
        : std::runtime_error(where.file + ":" + std::to_string(where.line) + ": " + message) {}
};

enum class TokenKind { Identifier, Number, String, Punctuation, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;        // identifiers and punctuation as written; strings decoded to UTF-8
    std::int64_t value = 0;  // numbers
    bool longNumber = false; // a number written with an L suffix (a DWORD in RCDATA)
    bool wide = false;       // a string written L"..."
    Location where;
};

std::vector<Token> tokenize(std::string_view text, const std::string& fileName);

} // namespace rc
