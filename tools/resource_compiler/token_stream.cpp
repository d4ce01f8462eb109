/*
 * Walks a token list with one index that moves forward and stops on the last token. The accept
 * calls consume a token only when it matches, so a failed attempt leaves it in place for another
 * try or for the error. The expect calls build on them and throw through fail, which reports the
 * current token and its position.
 */
#include "token_stream.h"

#include <strings.h>

namespace rc {

const Token& TokenStream::peek(std::size_t ahead) const {
    std::size_t i = index_ + ahead;
    // Looking too far ahead yields the last token, so the list must not be empty.
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
}

const Token& TokenStream::next() {
    const Token& t = peek();
    // With three tokens the index stays at 2, and further calls return that last token again.
    if (index_ + 1 < tokens_.size()) {
        ++index_;
    }
    return t;
}

bool TokenStream::isKeyword(std::string_view word, std::size_t ahead) const {
    const Token& t = peek(ahead);
    // Equal sizes are required first, since strncasecmp alone would let BEGINNING match BEGIN.
    return t.kind == TokenKind::Identifier && t.text.size() == word.size() &&
           strncasecmp(t.text.c_str(), word.data(), word.size()) == 0;
}

bool TokenStream::acceptKeyword(std::string_view word) {
    if (!isKeyword(word)) {
        return false;
    }
    next();
    return true;
}

bool TokenStream::accept(std::string_view punctuation) {
    if (peek().kind != TokenKind::Punctuation || peek().text != punctuation) {
        return false;
    }
    next();
    return true;
}

void TokenStream::expect(std::string_view punctuation, std::string_view context) {
    if (!accept(punctuation)) {
        fail("expected '" + std::string(punctuation) + "' " + std::string(context));
    }
}

void TokenStream::expectBegin(std::string_view context) {
    if (!acceptKeyword("BEGIN") && !accept("{")) {
        fail("expected BEGIN " + std::string(context));
    }
}

bool TokenStream::acceptEnd() {
    return acceptKeyword("END") || accept("}");
}

const Token& TokenStream::expectString(std::string_view context) {
    if (peek().kind != TokenKind::String) {
        fail("expected a quoted string " + std::string(context));
    }
    return next();
}

void TokenStream::fail(const std::string& message) const {
    const Token& t = peek();
    std::string found = t.kind == TokenKind::End ? "the end of the script" : "'" + t.text + "'";
    throw CompileError(t.where, message + ", found " + found);
}

} // namespace rc
