/*
 * Evaluates the numeric expressions of a script and the macro bodies they name. evaluate takes an
 * operand from primary, then folds in operator and operand pairs, while primary goes back to
 * evaluate for parentheses. For a name, primary asks PlatformNames::value, which runs evaluate on
 * a separate stream over the stored body, so macros built on other macros resolve by recursion.
 * The table must be filled before a script names a constant.
 */
#include "expression.h"

#include <fstream>

namespace rc {
namespace {

Value primary(TokenStream& tokens, const PlatformNames& names) {
    const Token& t = tokens.peek();
    if (t.kind == TokenKind::Number) {
        tokens.next();
        return Value{t.value, t.longNumber};
    }
    if (tokens.accept("(")) {
        Value v = evaluate(tokens, names);
        tokens.expect(")", "to close the parenthesis");
        return v;
    }
    if (tokens.accept("~") || tokens.acceptKeyword("NOT")) {
        Value v = primary(tokens, names);
        return Value{~v.number, v.isLong};
    }
    if (tokens.accept("-")) {
        Value v = primary(tokens, names);
        return Value{-v.number, v.isLong};
    }
    if (t.kind == TokenKind::Identifier) {
        if (auto v = names.value(t.text)) {
            tokens.next();
            return *v;
        }
        tokens.fail("unknown name '" + t.text + "' (not a number, nor a constant of the platform's headers)");
    }
    tokens.fail("expected a number");
}

} // namespace

bool PlatformNames::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("#define ")) {
            continue;
        }
        // Offset 8 is the length of "#define ". In "#define WS_CHILD 0x40000000L" nameEnd is 16,
        // which leaves WS_CHILD and 0x40000000L; a name with nothing after it is skipped.
        std::size_t nameEnd = line.find_first_of(" (", 8);
        if (nameEnd == std::string::npos || line[nameEnd] == '(') {
            continue; // function-like macros are not constants
        }
        bodies_[line.substr(8, nameEnd - 8)] = line.substr(nameEnd + 1);
    }
    return true;
}

std::optional<Value> PlatformNames::value(const std::string& name) const {
    auto it = bodies_.find(name);
    // A name already being evaluated counts as unknown, which ends the recursion when A is defined
    // as B and B as A.
    if (it == bodies_.end() || evaluating_.contains(name)) {
        return std::nullopt;
    }
    evaluating_.insert(name);
    std::optional<Value> result;
    try {
        TokenStream body(tokenize(it->second, name));
        if (startsExpression(body)) {
            Value v = evaluate(body, *this);
            // Tokens left over, as in "1 2", mean that the body is not one expression, so the name
            // gets no value.
            if (body.atEnd()) {
                result = v;
            }
        }
    } catch (const CompileError&) {
        // A macro whose body is not a constant expression (a cast, a string) names no number.
    }
    evaluating_.erase(name);
    return result;
}

bool startsExpression(const TokenStream& tokens) {
    const Token& t = tokens.peek();
    return t.kind == TokenKind::Number || t.kind == TokenKind::Identifier ||
           (t.kind == TokenKind::Punctuation && (t.text == "(" || t.text == "~" || t.text == "-"));
}

// The binary operators share one precedence and group from the left: 2 + 3 * 4 gives 20. The first
// token that is no operator, such as a comma, is left for the caller.
Value evaluate(TokenStream& tokens, const PlatformNames& names) {
    Value v = primary(tokens, names);
    for (;;) {
        const Token& t = tokens.peek();
        if (t.kind != TokenKind::Punctuation || t.text.find_first_of("|&+-*/") != 0) {
            return v;
        }
        char op = t.text[0];
        tokens.next();
        // NOT must be taken here, before primary sees it as a complement: 0x30 | NOT 0x10 is 0x20,
        // but OR with the complement would give -1.
        bool clear = op == '|' && tokens.acceptKeyword("NOT");
        Value rhs = primary(tokens, names);
        v.isLong = v.isLong || rhs.isLong;
        switch (op) {
        case '|':
            v.number = clear ? (v.number & ~rhs.number) : (v.number | rhs.number);
            break;
        case '&':
            v.number &= rhs.number;
            break;
        case '+':
            v.number += rhs.number;
            break;
        case '-':
            v.number -= rhs.number;
            break;
        case '*':
            v.number *= rhs.number;
            break;
        default:
            if (rhs.number == 0) {
                throw CompileError(t.where, "division by zero");
            }
            v.number /= rhs.number;
        }
    }
}

} // namespace rc
