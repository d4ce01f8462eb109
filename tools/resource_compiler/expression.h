// Numeric expressions of a resource script: numbers, names of the platform's constants (WS_CHILD,
// VK_F1, TBSTATE_ENABLED, ...), ( ) and the operators | & + - ~ and NOT ("a | NOT b" clears b).
// The program's own names (resource.h) are already numbers once the script is preprocessed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "token_stream.h"

namespace rc {

struct Value {
    std::int64_t number = 0;
    bool isLong = false; // some part was written with an L suffix
};

// The #define lines of the platform's headers ("cc -E -dM" output); a name is evaluated when used.
class PlatformNames {
public:
    bool load(const std::filesystem::path& file, std::string& error);
    void define(const std::string& name, const std::string& body) { bodies_[name] = body; }
    std::optional<Value> value(const std::string& name) const;

private:
    std::map<std::string, std::string> bodies_;
    mutable std::set<std::string> evaluating_;
};

bool startsExpression(const TokenStream& tokens);
Value evaluate(TokenStream& tokens, const PlatformNames& names);

} // namespace rc
