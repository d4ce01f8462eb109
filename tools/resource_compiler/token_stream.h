// Reading tokens one at a time, with the checks every statement needs.
#pragma once

#include <string_view>
#include <vector>

#include "lexer.h"

namespace rc {

class TokenStream {
public:
    explicit TokenStream(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    const Token& peek(std::size_t ahead = 0) const;
    const Token& next();
    bool atEnd() const { return peek().kind == TokenKind::End; }

    // Keywords are matched without regard to case, as resource scripts write them either way.
    bool isKeyword(std::string_view word, std::size_t ahead = 0) const;
    bool acceptKeyword(std::string_view word);
    bool accept(std::string_view punctuation);
    void expect(std::string_view punctuation, std::string_view context);
    // BEGIN or "{", END or "}".
    void expectBegin(std::string_view context);
    bool acceptEnd();
    const Token& expectString(std::string_view context);

    [[noreturn]] void fail(const std::string& message) const;

private:
    std::vector<Token> tokens_;
    std::size_t index_ = 0;
};

} // namespace rc
