/*
 * Parses a script into resources, one statement at a time. parseScript reads a name, finds the
 * reader registered for the type keyword and lets it consume the rest of the statement through
 * StatementContext, which supplies range-checked numbers, file contents and the duplicate check. A
 * type without a reader takes its bytes from a file unchanged. Strings gather in Script::strings
 * and become resources only after the last statement. The registry is filled by static
 * initializers in other source files, so it must be usable before main starts.
 */
#include "script_parser.h"

#include <fstream>
#include <iterator>
#include <map>

namespace rc {
namespace {

std::map<std::string, StatementReader>& readers() {
    // Built on first use, because the initializers that register readers run in no fixed order
    // across source files; a plain global might not exist yet.
    static std::map<std::string, StatementReader> table;
    return table;
}

std::string upper(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

// Finds a keyword in any letter case, provided it was registered in upper case. Null means no
// reader, and a quoted string never has one.
const StatementReader* readerFor(const Token& t) {
    if (t.kind != TokenKind::Identifier) {
        return nullptr;
    }
    auto it = readers().find(upper(t.text));
    return it == readers().end() ? nullptr : &it->second;
}

ResourceId readName(StatementContext& context) {
    const Token& t = context.tokens.peek();
    ResourceId id;
    // An identifier is taken as text even if the platform defines a constant of that name;
    // anything else is evaluated as a number.
    if (t.kind == TokenKind::Identifier || t.kind == TokenKind::String) {
        context.tokens.next();
        id.isNumber = false;
        id.name = toUtf16(upper(t.text));
        return id;
    }
    id.number = context.word("as a resource name");
    return id;
}

void skipMemoryOptions(TokenStream& tokens) {
    static const char* const options[] = {"DISCARDABLE", "MOVEABLE",   "FIXED",  "PURE",     "IMPURE",
                                          "PRELOAD",     "LOADONCALL", "SHARED", "NONSHARED"};
    // Repeats until a full pass matches nothing, so options may come in any order and more than
    // once.
    for (bool found = true; found;) {
        found = false;
        for (const char* o : options) {
            if (tokens.acceptKeyword(o)) {
                found = true;
            }
        }
    }
}

// Strings are kept in blocks of sixteen, as the platform keeps them: block (id / 16) + 1 holds ids
// id & ~15 to id | 15, each a length word and its characters. Each string is followed by a zero
// that its length does not count, so that the pointer LoadStringW hands out reads as a C string.
void writeStringBlocks(Script& script) {
    std::map<std::uint16_t, ByteWriter> blocks;
    for (const auto& [id, text] : script.strings) {
        // The lookup alone creates the block. Id 17 falls in block 17 / 16 + 1 = 2, which the loop
        // below reads back as (2 - 1) * 16 + 1.
        blocks[static_cast<std::uint16_t>(id / 16 + 1)];
    }
    for (auto& [block, writer] : blocks) {
        for (int i = 0; i < 16; ++i) {
            auto it = script.strings.find(static_cast<std::uint16_t>((block - 1) * 16 + i));
            // An unused id still takes its slot, as a zero length and a zero terminator, since a
            // string is found by counting slots from the start of the block.
            std::u16string text = it == script.strings.end() ? std::u16string{} : it->second;
            writer.word(static_cast<std::uint16_t>(text.size()));
            writer.text(text);
        }
        script.resources.push_back(
            Resource{ResourceId{true, kString, {}}, ResourceId{true, block, {}}, std::move(writer.bytes)});
    }
}

} // namespace

std::u16string toUtf16(const std::string& utf8) {
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        char32_t code = c;
        // The lead byte tells how many bytes follow, and the mask keeps its payload bits. For E2
        // 82 AC extra is 2 and the mask 0x0F, so code goes from 2 to 0x82 to 0x20AC.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra > 0) {
            code = c & (0x3F >> extra);
        }
        ++i;
        // A sequence cut off by the end of the string yields the bits gathered so far.
        for (int k = 0; k < extra && i < utf8.size(); ++k, ++i) {
            code = (code << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
        }
        // Codes above 16 bits become a surrogate pair: U+1F600 leaves 0xF600, which gives D83D and
        // DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

std::uint16_t StatementContext::word(std::string_view what) {
    // Copied before evaluate moves on, so that the error points at the start of the expression.
    Location where = tokens.peek().where;
    Value v = evaluate(tokens, names);
    // Accepts the signed and the unsigned range together: -1 and 65535 both give 0xFFFF.
    if (v.number < -32768 || v.number > 65535) {
        throw CompileError(where, std::to_string(v.number) + " does not fit 16 bits " + std::string(what));
    }
    return static_cast<std::uint16_t>(v.number);
}

std::uint32_t StatementContext::dword(std::string_view what) {
    Location where = tokens.peek().where;
    Value v = evaluate(tokens, names);
    // The same double range in 32 bits: -1 gives 0xFFFFFFFF, and 0x80000000 passes as a positive
    // number.
    if (v.number < INT32_MIN || v.number > UINT32_MAX) {
        throw CompileError(where, std::to_string(v.number) + " does not fit 32 bits " + std::string(what));
    }
    return static_cast<std::uint32_t>(v.number);
}

std::vector<std::uint8_t> StatementContext::readFile(const Token& fileName) {
    std::filesystem::path path(fileName.text);
    if (path.is_relative()) {
        path = baseDir / path;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw CompileError(fileName.where, "cannot read " + path.string());
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw CompileError(fileName.where, "cannot read " + path.string());
    }
    // Recorded only after a successful read, with the base directory applied; the set keeps a file
    // used twice as one entry.
    script.inputs.insert(path);
    return bytes;
}

void StatementContext::add(ResourceId type, ResourceId name, std::vector<std::uint8_t> bytes,
                           const Location& where) {
    for (const Resource& r : script.resources) {
        // Type and name must both match, and a number never equals a string: 1 and "1" are
        // different names.
        if (r.type == type && r.name == name) {
            throw CompileError(where, "a resource of this type and name is already defined");
        }
    }
    script.resources.push_back(Resource{std::move(type), std::move(name), std::move(bytes)});
}

bool registerStatement(const std::string& keyword, StatementReader reader) {
    // Registering a keyword again replaces its earlier reader.
    readers()[keyword] = std::move(reader);
    // The result exists only so that the call can initialize a constant at namespace scope.
    return true;
}

Script parseScript(TokenStream& tokens, const PlatformNames& names, const std::filesystem::path& baseDir) {
    Script script;
    StatementContext context{tokens, names, baseDir, script};
    while (!tokens.atEnd()) {
        // Taken before the name is read, so a duplicate is reported where its statement begins.
        Location where = tokens.peek().where;
        // LANGUAGE and STRINGTABLE are tested first because no name precedes them; readName would
        // take the keyword itself as a name.
        if (tokens.acceptKeyword("LANGUAGE")) {
            // Both numbers are checked for range and then dropped, so the resources carry no
            // language.
            context.word("as a language");
            tokens.expect(",", "between the language and sublanguage");
            context.word("as a sublanguage");
            continue;
        }
        if (tokens.isKeyword("STRINGTABLE")) {
            const StatementReader* reader = readerFor(tokens.next());
            skipMemoryOptions(tokens);
            (*reader)(context, nullptr, where);
            continue;
        }
        ResourceId name = readName(context);
        if (const StatementReader* reader = readerFor(tokens.peek())) {
            tokens.next();
            skipMemoryOptions(tokens);
            (*reader)(context, &name, where);
            continue;
        }
        // Any other type, by number or by name, is a file taken as it is.
        if (tokens.peek().kind != TokenKind::Identifier && tokens.peek().kind != TokenKind::Number) {
            // readName would accept a quoted string, which may serve as a name but not as a type.
            tokens.fail("expected a resource type after the resource name");
        }
        ResourceId type = readName(context);
        skipMemoryOptions(tokens);
        const Token& file = tokens.expectString("naming the resource's file");
        context.add(type, name, context.readFile(file), where);
    }
    writeStringBlocks(script);
    return script;
}

} // namespace rc
