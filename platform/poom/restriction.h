// Restriction texts of Find and Restrict, parsed into a tree and compiled to an SQL condition
// whose values are all bound parameters: the text itself never becomes SQL.
//
//   restriction := or
//   or          := and { "OR" and }
//   and         := unary { "AND" unary }
//   unary       := "NOT" unary | "(" or ")" | "[" property "]" operator value
//   operator    := "=" | "<>" | "!=" | "<" | "<=" | ">" | ">="
//   value       := '"' text '"' ("" stands for one ") | integer | "True" | "False"
// Keywords and property names ignore case.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "poom/local_time.h"

namespace poom {

enum class ValueKind { Date, Text, Integer, Boolean };

// How a property of the searched items reads in SQL.
struct PropertyColumn {
    std::string sql;
    ValueKind kind;
};
using PropertyResolver = std::function<std::optional<PropertyColumn>(std::u16string_view name)>;
using DateTextParser = std::function<std::optional<LocalSeconds>(std::u16string_view text)>;

using BoundValue = std::variant<std::int64_t, std::u16string>;

struct CompiledRestriction {
    std::string condition; // SQL, with ?N placeholders numbered from the first index given
    std::vector<BoundValue> values;
    // Bounds that every matching item satisfies, for the span index: Start at most, End at least.
    std::optional<LocalSeconds> startAtMost;
    std::optional<LocalSeconds> endAtLeast;
};

class Restriction {
public:
    // Null with `error` naming the fault and its character position when the text is malformed.
    static std::optional<Restriction> parse(std::u16string_view text, std::string& error);

    // False with `error` set for an unknown property or a value that does not fit it.
    bool compile(const PropertyResolver& resolve, const DateTextParser& parseDate, int firstParameter,
                 CompiledRestriction& out, std::string& error) const;

    struct Node {
        enum class Kind { Or, And, Not, Compare } kind = Kind::Compare;
        std::vector<int> children;
        std::u16string property;
        std::string op;
        enum class Literal { Text, Integer, Boolean } literal = Literal::Text;
        std::u16string text;
        std::int64_t integer = 0;
    };

private:
    std::vector<Node> nodes_;
    int root_ = -1;
    friend class RestrictionParser;
};

} // namespace poom
