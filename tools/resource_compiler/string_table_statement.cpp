// STRINGTABLE BEGIN id, "text" ... END
#include "script_parser.h"

namespace rc {
namespace {

void readStringTable(StatementContext& c, const ResourceId*, const Location&) {
    c.tokens.expectBegin("after STRINGTABLE");
    while (!c.tokens.acceptEnd()) {
        // Taken before the id is consumed, so a duplicate error points at the id and not at the
        // text after it.
        Location where = c.tokens.peek().where;
        std::uint16_t id = c.word("as a string id");
        // The result is ignored, which makes the comma optional: both 5, "a" and 5 "a" are read.
        c.tokens.accept(",");
        const Token& text = c.tokens.expectString("as the text of a string");
        if (c.script.strings.contains(id)) {
            throw CompileError(where, "string " + std::to_string(id) + " is already defined");
        }
        c.script.strings[id] = toUtf16(text.text);
    }
}

// Registration happens as a side effect of initialising this constant.
const bool registered = registerStatement("STRINGTABLE", readStringTable);

} // namespace
} // namespace rc
