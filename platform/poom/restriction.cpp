/*
 * Turns a filter text such as [Start] >= "..." AND NOT [Name] = "x" into an SQL condition with
 * bound values, in two passes. RestrictionParser reads the text by recursive descent into a flat
 * list of nodes that refer to each other by index. Compiler then walks that list from the root,
 * asks the resolver for each property's column and kind, and writes the condition, the values and,
 * where possible, bounds on the time span. Syntax errors come from the first pass, unknown
 * properties and unsuitable values from the second, so a parsed restriction can still fail to
 * compile.
 */
#include "poom/restriction.h"

#include <algorithm>

#include "crt/utf.h"

namespace poom {

namespace {

// Deep enough for any restriction a program writes, shallow enough that no text can exhaust the stack.
constexpr int maxDepth = 64;
// Counted in UTF-16 units, not bytes.
constexpr std::size_t maxLength = 64 * 1024;

// Folds only the ASCII letters a to z; other letters must match exactly.
bool sameWord(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i] >= u'a' && a[i] <= u'z' ? a[i] - 32 : a[i];
        char16_t y = b[i] >= u'a' && b[i] <= u'z' ? b[i] - 32 : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// The no-break space counts as space too.
bool isSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xA0;
}

// Decides where a keyword or number ends, so that ORDER is not read as OR.
bool isWordChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// Children are indices into the restriction's node list, which stay valid while the list grows, as
// pointers would not.
Restriction::Node makeNode(Restriction::Node::Kind kind, std::vector<int> children) {
    Restriction::Node node;
    node.kind = kind;
    node.children = std::move(children);
    return node;
}

} // namespace

// OR binds loosest, then AND, then NOT. Each parse method returns the index of its node, or -1
// after fail has set the error. Children are added before their parent, so a node's children have
// lower indices than the node.
class RestrictionParser {
public:
    RestrictionParser(std::u16string_view text, Restriction& out, std::string& error)
        : text_(text), out_(out), error_(error) {}

    bool run() {
        int root = parseOr(0);
        if (root < 0)
            return false;
        // The whole text must be used up: in "[A] = 1 [B] = 2" the first comparison parses, and
        // what follows is refused here. The root is set only after that.
        skipSpace();
        if (at_ != text_.size())
            return fail("unexpected text");
        out_.root_ = root;
        return true;
    }

private:
    bool fail(const std::string& what) {
        // The first error is kept, as it is nearest to the cause. Positions are reported from 1.
        if (error_.empty())
            error_ = "malformed restriction at character " + std::to_string(at_ + 1) + ": " + what;
        return false;
    }
    void skipSpace() {
        while (at_ < text_.size() && isSpace(text_[at_]))
            ++at_;
    }
    // Moves past the word only when it stands alone, in upper or lower case. Leading space is
    // skipped even when the word is not found.
    bool keyword(std::u16string_view word) {
        skipSpace();
        if (text_.size() - at_ < word.size() || !sameWord(text_.substr(at_, word.size()), word))
            return false;
        if (at_ + word.size() < text_.size() && isWordChar(text_[at_ + word.size()]))
            return false;
        at_ += word.size();
        return true;
    }
    int add(Restriction::Node node) {
        out_.nodes_.push_back(std::move(node));
        return static_cast<int>(out_.nodes_.size() - 1);
    }
    // A single operand is returned as it is, without a node around it; "a OR b OR c" becomes one
    // node with three children. parseAnd works the same way.
    int parseOr(int depth) {
        int first = parseAnd(depth);
        if (first < 0)
            return -1;
        if (!peekKeyword(u"OR"))
            return first;
        Restriction::Node node = makeNode(Restriction::Node::Kind::Or, {first});
        while (keyword(u"OR")) {
            int next = parseAnd(depth);
            if (next < 0)
                return -1;
            node.children.push_back(next);
        }
        return add(std::move(node));
    }
    int parseAnd(int depth) {
        int first = parseUnary(depth);
        if (first < 0)
            return -1;
        if (!peekKeyword(u"AND"))
            return first;
        Restriction::Node node = makeNode(Restriction::Node::Kind::And, {first});
        while (keyword(u"AND")) {
            int next = parseUnary(depth);
            if (next < 0)
                return -1;
            node.children.push_back(next);
        }
        return add(std::move(node));
    }
    // Puts the position back, skipped space included, so looking ahead leaves no trace.
    bool peekKeyword(std::u16string_view word) {
        std::size_t saved = at_;
        bool found = keyword(word);
        at_ = saved;
        return found;
    }
    // NOT and parentheses are what makes the parser call itself deeper, so only they raise the
    // depth. Depth 64 is still accepted, 65 is refused. The same limit bounds the recursion in
    // Compiler.
    int parseUnary(int depth) {
        if (depth > maxDepth) {
            fail("nested too deeply");
            return -1;
        }
        if (keyword(u"NOT")) {
            // Takes a single operand, so "NOT a AND b" means (NOT a) AND b.
            int operand = parseUnary(depth + 1);
            if (operand < 0)
                return -1;
            return add(makeNode(Restriction::Node::Kind::Not, {operand}));
        }
        skipSpace();
        if (at_ < text_.size() && text_[at_] == u'(') {
            ++at_;
            int inner = parseOr(depth + 1);
            if (inner < 0)
                return -1;
            skipSpace();
            if (at_ >= text_.size() || text_[at_] != u')') {
                fail("missing )");
                return -1;
            }
            ++at_;
            return inner;
        }
        return parseComparison();
    }
    int parseComparison() {
        skipSpace();
        Restriction::Node node = makeNode(Restriction::Node::Kind::Compare, {});
        if (at_ >= text_.size() || text_[at_] != u'[') {
            fail("expected [property]");
            return -1;
        }
        std::size_t close = text_.find(u']', at_);
        if (close == std::u16string_view::npos || close == at_ + 1) {
            fail("expected a property name and ]");
            return -1;
        }
        // The name is taken as written, inner spaces included; whether it exists is decided by the
        // resolver when compiling.
        node.property = std::u16string(text_.substr(at_ + 1, close - at_ - 1));
        at_ = close + 1;
        skipSpace();
        // Longer operators come first: if "<" were tried before "<=", the "=" would be left over
        // and taken for the start of the value.
        static const char* const operators[] = {"<>", "!=", "<=", ">=", "=", "<", ">"};
        for (const char* op : operators) {
            std::size_t n = std::char_traits<char>::length(op);
            bool match = text_.size() - at_ >= n;
            for (std::size_t i = 0; match && i < n; ++i)
                match = text_[at_ + i] == static_cast<char16_t>(op[i]);
            if (match) {
                // Both spellings of "not equal" become "<>", so later code has one to deal with.
                node.op = std::string(op) == "!=" ? "<>" : op;
                at_ += n;
                break;
            }
        }
        if (node.op.empty()) {
            fail("expected a comparison operator");
            return -1;
        }
        skipSpace();
        if (at_ < text_.size() && text_[at_] == u'"') {
            ++at_;
            for (;;) {
                if (at_ >= text_.size()) {
                    fail("unterminated text");
                    return -1;
                }
                if (text_[at_] == u'"') {
                    // A doubled quote stands for one quote within the text: "a ""b""" reads as a
                    // "b".
                    if (at_ + 1 < text_.size() && text_[at_ + 1] == u'"') {
                        node.text.push_back(u'"');
                        at_ += 2;
                        continue;
                    }
                    ++at_;
                    break;
                }
                node.text.push_back(text_[at_++]);
            }
            node.literal = Restriction::Node::Literal::Text;
        } else if (keyword(u"TRUE") || keyword(u"FALSE")) {
            node.literal = Restriction::Node::Literal::Boolean;
            // The keyword has just been passed, so the four characters before the position are
            // TRUE, or the ALSE of FALSE.
            node.integer = sameWord(text_.substr(at_ - 4, 4), u"TRUE") ? 1 : 0;
        } else {
            std::size_t start = at_;
            if (at_ < text_.size() && (text_[at_] == u'-' || text_[at_] == u'+'))
                ++at_;
            std::size_t digits = at_;
            // At most 15 digits are taken, which fit into 64 bits. A sixteenth is a word character
            // and makes the check below refuse the number, as it does 12abc.
            while (at_ < text_.size() && text_[at_] >= u'0' && text_[at_] <= u'9' && at_ - digits < 15)
                ++at_;
            if (at_ == digits || (at_ < text_.size() && isWordChar(text_[at_]))) {
                // Goes back so that the error names the start of the value and not a place inside
                // it.
                at_ = start;
                fail("expected a quoted text, a number, True or False");
                return -1;
            }
            node.literal = Restriction::Node::Literal::Integer;
            node.integer = std::stoll(crt::toUtf8(text_.substr(start, at_ - start)));
        }
        return add(std::move(node));
    }

    std::u16string_view text_;
    std::size_t at_ = 0;
    Restriction& out_;
    std::string& error_;
};

std::optional<Restriction> Restriction::parse(std::u16string_view text, std::string& error) {
    error.clear();
    if (text.size() > maxLength) {
        error = "restriction too long";
        return std::nullopt;
    }
    Restriction restriction;
    RestrictionParser parser(text, restriction, error);
    if (!parser.run())
        return std::nullopt;
    return restriction;
}

namespace {

// Lives for one compile call and only refers to the caller's objects. Each step appends to the
// same SQL string, so after a failure that string holds a fragment and must not be used.
struct Compiler {
    const std::vector<Restriction::Node>& nodes;
    const PropertyResolver& resolve;
    const DateTextParser& parseDate;
    CompiledRestriction& out;
    std::string& error;
    int nextParameter;

    // Keeps numbers and values in step: the value at index i belongs to the parameter
    // firstParameter + i. With firstParameter 3, two values become ?3 and ?4.
    std::string placeholder(BoundValue value) {
        out.values.push_back(std::move(value));
        return "?" + std::to_string(nextParameter++);
    }

    // topLevel tells whether the comparison must hold for the whole restriction to hold, which is
    // so only while every node above it is an AND. Only then may it narrow the time span.
    bool compile(int index, std::string& sql, bool topLevel) {
        const Restriction::Node& node = nodes[static_cast<std::size_t>(index)];
        switch (node.kind) {
        case Restriction::Node::Kind::Or:
        case Restriction::Node::Kind::And: {
            const char* joiner = node.kind == Restriction::Node::Kind::Or ? " OR " : " AND ";
            sql += "(";
            for (std::size_t i = 0; i < node.children.size(); ++i) {
                if (i)
                    sql += joiner;
                // Under OR an item may match through another branch, so a bound from one branch
                // would lose items.
                if (!compile(node.children[i], sql, topLevel && node.kind == Restriction::Node::Kind::And))
                    return false;
            }
            sql += ")";
            return true;
        }
        case Restriction::Node::Kind::Not:
            sql += "(NOT ";
            // Under NOT a comparison holds for the items that do not match it, so its bound would
            // point the wrong way.
            if (!compile(node.children[0], sql, false))
                return false;
            sql += ")";
            return true;
        case Restriction::Node::Kind::Compare:
            return compare(node, sql, topLevel);
        }
        return false;
    }

    // The resolver supplies the column expression, the parser's fixed list the operator, and the
    // value goes in as a parameter. The column's kind decides which literals are accepted.
    bool compare(const Restriction::Node& node, std::string& sql, bool topLevel) {
        auto column = resolve(node.property);
        if (!column) {
            error = "unknown property [" + crt::toUtf8(node.property) + "]";
            return false;
        }
        std::string value;
        switch (column->kind) {
        case ValueKind::Date: {
            if (node.literal != Restriction::Node::Literal::Text) {
                error = "[" + crt::toUtf8(node.property) + "] needs a quoted date and time";
                return false;
            }
            auto seconds = parseDate(node.text);
            if (!seconds) {
                error = "\"" + crt::toUtf8(node.text) + "\" is not a date and time of the device's locale";
                return false;
            }
            value = placeholder(*seconds);
            // Bounds come in addition to the comparison, which still goes into the SQL below.
            if (topLevel)
                narrow(node.property, node.op, *seconds);
            break;
        }
        case ValueKind::Text:
            if (node.literal != Restriction::Node::Literal::Text) {
                error = "[" + crt::toUtf8(node.property) + "] needs a quoted text";
                return false;
            }
            // The collation on the right side governs the whole comparison, so text is compared
            // without regard to ASCII case.
            value = placeholder(node.text) + " COLLATE NOCASE";
            break;
        case ValueKind::Integer:
        case ValueKind::Boolean: {
            std::int64_t number = node.integer;
            if (node.literal == Restriction::Node::Literal::Text) {
                std::string narrowText = crt::toUtf8(node.text);
                if (narrowText.empty() || narrowText.find_first_not_of("-0123456789") != std::string::npos ||
                    narrowText.size() > 15) {
                    error = "[" + crt::toUtf8(node.property) + "] needs a number";
                    return false;
                }
                number = std::stoll(narrowText);
            }
            // Any number other than 0 counts as true, so a comparison with 5 is made with 1.
            if (column->kind == ValueKind::Boolean)
                number = number ? 1 : 0;
            value = placeholder(number);
            break;
        }
        }
        sql += "(" + column->sql + " " + node.op + " " + value + ")";
        return true;
    }

    // Collects bounds for the span: startAtMost from upper limits, endAtLeast from lower ones.
    // Both are inclusive even for < and >, so they may admit an item too many, which the condition
    // then excludes. "<>" gives no bound.
    void narrow(std::u16string_view property, const std::string& op, LocalSeconds value) {
        auto atMost = [&](LocalSeconds v) {
            // Top-level comparisons must all hold, so the tightest bound wins: limits of 17:00 and
            // 15:00 leave 15:00. endAtLeast keeps the latest in the same way.
            out.startAtMost = out.startAtMost ? std::min(*out.startAtMost, v) : v;
        };
        auto atLeast = [&](LocalSeconds v) {
            out.endAtLeast = out.endAtLeast ? std::max(*out.endAtLeast, v) : v;
        };
        bool start = sameWord(property, u"Start");
        bool end = sameWord(property, u"End");
        if (!start && !end)
            return;
        // Start <= End always, so a bound on either edge bounds the span.
        if (op == "<" || op == "<=" || op == "=")
            atMost(value);
        // "=" sets both bounds: for [Start] = 09:00 the item starts at 09:00 at the latest and
        // ends then at the earliest.
        if (op == ">" || op == ">=" || op == "=")
            atLeast(value);
    }
};

} // namespace

// Changes nothing in the restriction, so one parsed text can be compiled repeatedly.
// firstParameter leaves lower numbers to the caller's own parameters in the surrounding query. The
// result is emptied first and is usable only when true is returned.
bool Restriction::compile(const PropertyResolver& resolve, const DateTextParser& parseDate,
                          int firstParameter, CompiledRestriction& out, std::string& error) const {
    out = CompiledRestriction{};
    error.clear();
    Compiler compiler{nodes_, resolve, parseDate, out, error, firstParameter};
    return compiler.compile(root_, out.condition, true);
}

} // namespace poom
