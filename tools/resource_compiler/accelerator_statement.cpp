// NAME ACCELERATORS BEGIN event, command [, VIRTKEY | ASCII] [, NOINVERT] [, SHIFT] [, CONTROL]
// [, ALT] ... END. The event is a character in quotes ("^Q" for Ctrl+Q as a character) or a
// virtual key. Written as the platform's table: per entry the flags, the key, the command and a
// padding word; the last entry's flags carry 0x80.
#include "script_parser.h"

namespace rc {
namespace {

// Bits of an entry's flags word. The script's options set all but kLast, which is added only when
// the table is written.
constexpr std::uint16_t kVirtKey = 0x01, kNoInvert = 0x02, kShift = 0x04, kControl = 0x08, kAlt = 0x10,
                        kLast = 0x80;

// The key is a virtual key when flags has kVirtKey, otherwise a character code.
struct Entry {
    std::uint16_t flags, key, command;
};

void readAccelerators(StatementContext& c, const ResourceId* name, const Location& where) {
    c.tokens.expectBegin("after ACCELERATORS");
    std::vector<Entry> entries;
    while (!c.tokens.acceptEnd()) {
        Entry e{};
        const Token& event = c.tokens.peek();
        // Stays empty when the key is written as a number, which is how the checks after the
        // options tell the two forms apart.
        std::u16string character;
        if (event.kind == TokenKind::String) {
            c.tokens.next();
            character = toUtf16(event.text);
            // A lone "^" has one unit and so counts as the plain character.
            bool control = character.size() == 2 && character[0] == u'^';
            if (character.size() != 1 && !control) {
                throw CompileError(event.where,
                                   "an accelerator's character is one letter or ^letter, not \"" +
                                       event.text + "\"");
            }
            // Clearing 0x20 makes the letter upper case, and subtracting '@' (0x40) gives its
            // control code: "^q" goes from 0x71 to 0x51 to 0x11, the same as "^Q".
            e.key = control ? static_cast<std::uint16_t>((character[1] & ~0x20) - u'@') : character[0];
        } else {
            e.key = c.word("as an accelerator's key");
        }
        c.tokens.expect(",", "after the accelerator's key");
        e.command = c.word("as an accelerator's command");
        // Options may come in any order and may repeat; of VIRTKEY and ASCII the last one written
        // wins. Flags start at zero, so an entry with neither is a character.
        while (c.tokens.accept(",")) {
            const Token& option = c.tokens.next();
            std::string o = option.text;
            for (char& ch : o) {
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            }
            if (o == "VIRTKEY") {
                e.flags |= kVirtKey;
            } else if (o == "ASCII") {
                e.flags &= static_cast<std::uint16_t>(~kVirtKey);
            } else if (o == "NOINVERT") {
                e.flags |= kNoInvert;
            } else if (o == "SHIFT") {
                e.flags |= kShift;
            } else if (o == "CONTROL") {
                e.flags |= kControl;
            } else if (o == "ALT") {
                e.flags |= kAlt;
            } else {
                throw CompileError(option.where, "unknown accelerator option '" + option.text + "'");
            }
        }
        // This has to wait until all the options are read, since VIRTKEY may be the last of them.
        if ((e.flags & kVirtKey) && !character.empty()) {
            if (character.size() != 1) {
                throw CompileError(event.where, "a virtual key cannot be written with ^");
            }
            // Virtual keys of letters are the upper-case letters.
            if (e.key >= u'a' && e.key <= u'z') {
                // "a" with VIRTKEY goes from 0x61 to 0x41. A key given as a number is left alone,
                // because 0x61 is a virtual key of its own there, the keypad's 1.
                e.key = static_cast<std::uint16_t>(e.key - 0x20);
            }
        }
        // NOINVERT is not in this test, so it is accepted on a character entry too.
        if (!(e.flags & kVirtKey) && (e.flags & (kShift | kControl | kAlt))) {
            throw CompileError(event.where, "SHIFT, CONTROL and ALT need VIRTKEY");
        }
        entries.push_back(e);
    }
    // Without an entry there would be nothing to carry the end mark.
    if (entries.empty()) {
        throw CompileError(where, "an accelerator table needs at least one entry");
    }
    ByteWriter out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // With three entries only the one at index 2 gets kLast. Each entry takes four words, so
        // that table is 24 bytes long.
        out.word(static_cast<std::uint16_t>(entries[i].flags | (i + 1 == entries.size() ? kLast : 0)));
        out.word(entries[i].key);
        out.word(entries[i].command);
        out.word(0);
    }
    // The name is dereferenced without a test, so the statement must be called with one.
    c.add(ResourceId{true, kAccelerator, {}}, *name, std::move(out.bytes), where);
}

// The variable exists for its initializer, which ties the keyword to the reader during static
// initialization.
const bool registered = registerStatement("ACCELERATORS", readAccelerators);

} // namespace
} // namespace rc
