// NAME MENU BEGIN POPUP "text" [, options] BEGIN MENUITEM "text", id [, options] | MENUITEM
// SEPARATOR ... END ... END. Written as the platform's menu template: a header of two zero words,
// then per item its flags word (MF_POPUP for a sub-menu, MF_END on the last item of a level), the
// command (items only) and the text with its terminating zero; a separator is flags 0, id 0, "".
#include "script_parser.h"

namespace rc {
namespace {

constexpr std::uint16_t kGrayed = 0x01, kInactive = 0x02, kChecked = 0x08, kPopup = 0x10,
                        kMenuBarBreak = 0x20, kMenuBreak = 0x40, kEnd = 0x80, kHelp = 0x4000;

std::uint16_t readOptions(StatementContext& c) {
    std::uint16_t flags = 0;
    struct Named {
        const char* name;
        std::uint16_t flag;
    };
    static const Named named[] = {{"GRAYED", kGrayed},       {"INACTIVE", kInactive},
                                  {"CHECKED", kChecked},     {"MENUBARBREAK", kMenuBarBreak},
                                  {"MENUBREAK", kMenuBreak}, {"HELP", kHelp}};
    for (;;) {
        c.tokens.accept(",");
        bool found = false;
        for (const Named& n : named) {
            if (c.tokens.acceptKeyword(n.name)) {
                flags |= n.flag;
                found = true;
            }
        }
        if (!found) {
            return flags;
        }
    }
}

void readItems(StatementContext& c, ByteWriter& out, const Location& where) {
    c.tokens.expectBegin("to open a menu's items");
    std::vector<std::size_t> flagOffsets;
    while (!c.tokens.acceptEnd()) {
        if (c.tokens.acceptKeyword("MENUITEM")) {
            flagOffsets.push_back(out.bytes.size());
            if (c.tokens.acceptKeyword("SEPARATOR")) {
                out.word(0);
                out.word(0);
                out.word(0);
                continue;
            }
            const Token& text = c.tokens.expectString("as a menu item's text");
            c.tokens.expect(",", "after a menu item's text");
            std::uint16_t id = c.word("as a menu item's command");
            out.word(readOptions(c));
            out.word(id);
            out.text(toUtf16(text.text));
        } else if (c.tokens.acceptKeyword("POPUP")) {
            flagOffsets.push_back(out.bytes.size());
            const Token& text = c.tokens.expectString("as a pop-up's text");
            out.word(static_cast<std::uint16_t>(readOptions(c) | kPopup));
            out.text(toUtf16(text.text));
            readItems(c, out, text.where);
        } else {
            c.tokens.fail("expected MENUITEM, POPUP or END in a menu");
        }
    }
    if (flagOffsets.empty()) {
        throw CompileError(where, "a menu level needs at least one item");
    }
    out.bytes[flagOffsets.back()] |= kEnd;
}

void readMenu(StatementContext& c, const ResourceId* name, const Location& where) {
    ByteWriter out;
    out.word(0); // version
    out.word(0); // header size
    readItems(c, out, where);
    c.add(ResourceId{true, kMenu, {}}, *name, std::move(out.bytes), where);
}

const bool registered = registerStatement("MENU", readMenu);

} // namespace
} // namespace rc
