// NAME RCDATA BEGIN values END, or NAME RCDATA "file". A value is a 16-bit word, or 32 bits when
// written with an L suffix; "text" is its bytes and L"text" its UTF-16 units, neither terminated,
// as the platform's compiler writes them. The shell's menu bar resources are written this way.
#include "script_parser.h"

namespace rc {
namespace {

void readData(StatementContext& c, const ResourceId* name, const Location& where) {
    ByteWriter out;
    if (c.tokens.peek().kind == TokenKind::String) {
        out.bytes = c.readFile(c.tokens.next());
    } else {
        c.tokens.expectBegin("after RCDATA");
        while (!c.tokens.acceptEnd()) {
            const Token& t = c.tokens.peek();
            if (t.kind == TokenKind::String) {
                c.tokens.next();
                if (t.wide) {
                    out.text(toUtf16(t.text), false);
                } else {
                    out.bytes.insert(out.bytes.end(), t.text.begin(), t.text.end());
                }
            } else {
                Location at = t.where;
                Value v = evaluate(c.tokens, c.names);
                if (v.isLong) {
                    out.dword(static_cast<std::uint32_t>(v.number));
                } else if (v.number < -32768 || v.number > 65535) {
                    throw CompileError(at,
                                       std::to_string(v.number) + " does not fit a word (write it with L)");
                } else {
                    out.word(static_cast<std::uint16_t>(v.number));
                }
            }
            c.tokens.accept(",");
        }
    }
    c.add(ResourceId{true, kData, {}}, *name, std::move(out.bytes), where);
}

const bool registered = registerStatement("RCDATA", readData);

} // namespace
} // namespace rc
