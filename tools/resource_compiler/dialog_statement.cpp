// NAME DIALOG x, y, cx, cy [STYLE s] [EXSTYLE e] [CAPTION "t"] [FONT size, "face"] [CLASS "c"]
// [MENU m] BEGIN controls END. Written as the platform's DLGTEMPLATE: the header, menu, class,
// caption and font, then each control DWORD-aligned from the template's start with its class (the
// predefined ones as ordinals), its text (a number as an ordinal: an icon of a static) and no
// creation data.
//
// Controls: CONTROL text, id, "class", style, x, y, cx, cy [, exstyle], whose style adds to
// WS_CHILD | WS_VISIBLE (an expression that starts with NOT takes from them: NOT WS_VISIBLE);
// and the short forms LTEXT, CTEXT, RTEXT, PUSHBUTTON, DEFPUSHBUTTON, AUTOCHECKBOX,
// AUTORADIOBUTTON, GROUPBOX ("text", id, x, y, cx, cy [, style [, exstyle]]), EDITTEXT and COMBOBOX
// (id, x, y, cx, cy [, style [, exstyle]]) and ICON (icon, id, x, y [, cx, cy [, style]]).
#include <cctype>

#include "script_parser.h"

namespace rc {
namespace {

// The window manager's style bits, as the template's readers expect them.
constexpr std::uint32_t kChild = 0x40000000, kVisible = 0x10000000, kTabStop = 0x00010000,
                        kGroup = 0x00020000, kBorder = 0x00800000, kSetFont = 0x40;

struct Control {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint16_t id = 0;
    std::u16string cls;
    bool textIsNumber = false;
    std::uint16_t textNumber = 0;
    std::u16string text;
};

std::uint16_t predefinedClass(const std::u16string& name) {
    std::string upper;
    for (char16_t c : name) {
        upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c < 128 ? c : '?'))));
    }
    if (upper == "BUTTON") {
        return 0x80;
    }
    if (upper == "EDIT") {
        return 0x81;
    }
    if (upper == "STATIC") {
        return 0x82;
    }
    if (upper == "LISTBOX") {
        return 0x83;
    }
    if (upper == "SCROLLBAR") {
        return 0x84;
    }
    if (upper == "COMBOBOX") {
        return 0x85;
    }
    return 0;
}

std::int16_t coordinate(StatementContext& c, std::string_view what) {
    return static_cast<std::int16_t>(c.word(what));
}

// A style expression over a default: added to it, or taken from it when it starts with NOT.
std::uint32_t styleOver(StatementContext& c, std::uint32_t base, std::string_view what) {
    bool removing = c.tokens.isKeyword("NOT");
    std::uint32_t v = c.dword(what);
    return removing ? (base & v) : (base | v);
}

void readText(StatementContext& c, Control& control, std::string_view what) {
    if (c.tokens.peek().kind == TokenKind::String) {
        control.text = toUtf16(c.tokens.next().text);
    } else {
        control.textIsNumber = true;
        control.textNumber = c.word(what);
    }
}

void readRect(StatementContext& c, Control& control) {
    control.x = coordinate(c, "as a control's x");
    c.tokens.expect(",", "after a control's x");
    control.y = coordinate(c, "as a control's y");
    c.tokens.expect(",", "after a control's y");
    control.cx = coordinate(c, "as a control's width");
    c.tokens.expect(",", "after a control's width");
    control.cy = coordinate(c, "as a control's height");
}

// Optional ", style [, exstyle]" after the rectangle.
void readTail(StatementContext& c, Control& control) {
    if (c.tokens.accept(",")) {
        control.style = styleOver(c, control.style, "as a control's style");
        if (c.tokens.accept(",")) {
            control.exStyle = c.dword("as a control's extended style");
        }
    }
}

struct ShortForm {
    const char* keyword;
    const char16_t* cls;
    std::uint32_t style;
    bool hasText;
};

// Button styles: push 0, default push 1, auto check box 3, group box 7, auto radio 9. Static: left 0,
// centre 1, right 2. Edit: left with a border; combo box: drop-down list 3.
const ShortForm kShortForms[] = {
    {"LTEXT", u"Static", kGroup | 0x0, true},
    {"CTEXT", u"Static", kGroup | 0x1, true},
    {"RTEXT", u"Static", kGroup | 0x2, true},
    {"PUSHBUTTON", u"Button", kTabStop | 0x0, true},
    {"DEFPUSHBUTTON", u"Button", kTabStop | 0x1, true},
    {"AUTOCHECKBOX", u"Button", kTabStop | 0x3, true},
    {"GROUPBOX", u"Button", 0x7, true},
    {"AUTORADIOBUTTON", u"Button", 0x9, true},
    {"EDITTEXT", u"Edit", kTabStop | kBorder, false},
    {"COMBOBOX", u"ComboBox", kTabStop | 0x3, false},
};

bool readControl(StatementContext& c, std::vector<Control>& out) {
    Control control;
    control.style = kChild | kVisible;
    if (c.tokens.acceptKeyword("CONTROL")) {
        readText(c, control, "as a control's text");
        c.tokens.expect(",", "after a control's text");
        control.id = c.word("as a control's id");
        c.tokens.expect(",", "after a control's id");
        control.cls = toUtf16(c.tokens.expectString("as a control's class").text);
        c.tokens.expect(",", "after a control's class");
        control.style = styleOver(c, control.style, "as a control's style");
        c.tokens.expect(",", "after a control's style");
        readRect(c, control);
        if (c.tokens.accept(",")) {
            control.exStyle = c.dword("as a control's extended style");
        }
        out.push_back(std::move(control));
        return true;
    }
    if (c.tokens.acceptKeyword("ICON")) {
        readText(c, control, "as an icon");
        c.tokens.expect(",", "after an icon");
        control.id = c.word("as a control's id");
        control.cls = u"Static";
        control.style |= 0x3; // SS_ICON
        c.tokens.expect(",", "after a control's id");
        control.x = coordinate(c, "as a control's x");
        c.tokens.expect(",", "after a control's x");
        control.y = coordinate(c, "as a control's y");
        if (c.tokens.accept(",")) {
            control.cx = coordinate(c, "as a control's width");
            c.tokens.expect(",", "after a control's width");
            control.cy = coordinate(c, "as a control's height");
            readTail(c, control);
        }
        out.push_back(std::move(control));
        return true;
    }
    for (const ShortForm& form : kShortForms) {
        if (!c.tokens.acceptKeyword(form.keyword)) {
            continue;
        }
        if (form.hasText) {
            readText(c, control, "as a control's text");
            c.tokens.expect(",", "after a control's text");
        }
        control.id = c.word("as a control's id");
        c.tokens.expect(",", "after a control's id");
        control.cls = form.cls;
        control.style |= form.style;
        readRect(c, control);
        readTail(c, control);
        out.push_back(std::move(control));
        return true;
    }
    return false;
}

void writeName(ByteWriter& out, bool isNumber, std::uint16_t number, const std::u16string& text) {
    if (isNumber) {
        out.word(0xFFFF);
        out.word(number);
    } else {
        out.text(text);
    }
}

void readDialog(StatementContext& c, const ResourceId* name, const Location& where) {
    std::int16_t rect[4];
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            c.tokens.expect(",", "between a dialog's position and size");
        }
        rect[i] = coordinate(c, "as a dialog's position or size");
    }
    std::uint32_t style = 0x80000000 | 0x00C00000; // WS_POPUP | WS_CAPTION unless STYLE says
    std::uint32_t exStyle = 0;
    std::u16string caption, face, cls;
    std::uint16_t pointSize = 0;
    bool hasFont = false;
    bool menuIsNumber = false;
    std::uint16_t menuNumber = 0;
    std::u16string menuName;
    for (;;) {
        if (c.tokens.acceptKeyword("STYLE")) {
            style = c.dword("as a dialog's style");
        } else if (c.tokens.acceptKeyword("EXSTYLE")) {
            exStyle = c.dword("as a dialog's extended style");
        } else if (c.tokens.acceptKeyword("CAPTION")) {
            caption = toUtf16(c.tokens.expectString("as a dialog's caption").text);
        } else if (c.tokens.acceptKeyword("FONT")) {
            pointSize = c.word("as a font's size");
            c.tokens.expect(",", "after a font's size");
            face = toUtf16(c.tokens.expectString("as a font's face").text);
            hasFont = true;
        } else if (c.tokens.acceptKeyword("CLASS")) {
            cls = toUtf16(c.tokens.expectString("as a dialog's class").text);
        } else if (c.tokens.acceptKeyword("MENU")) {
            if (c.tokens.peek().kind == TokenKind::Identifier) {
                menuName = toUtf16(c.tokens.next().text);
            } else {
                menuIsNumber = true;
                menuNumber = c.word("as a dialog's menu");
            }
        } else {
            break;
        }
    }
    if (hasFont) {
        style |= kSetFont;
    }
    std::vector<Control> controls;
    c.tokens.expectBegin("to open a dialog's controls");
    while (!c.tokens.acceptEnd()) {
        if (!readControl(c, controls)) {
            c.tokens.fail("expected a control (CONTROL, LTEXT, PUSHBUTTON, ...) or END in a dialog");
        }
    }
    if (controls.size() > 0xFFFF) {
        throw CompileError(where, "a dialog holds at most 65535 controls");
    }

    ByteWriter out;
    out.dword(style);
    out.dword(exStyle);
    out.word(static_cast<std::uint16_t>(controls.size()));
    for (std::int16_t v : rect) {
        out.word(static_cast<std::uint16_t>(v));
    }
    if (menuIsNumber || !menuName.empty()) {
        writeName(out, menuIsNumber, menuNumber, menuName);
    } else {
        out.word(0);
    }
    if (cls.empty()) {
        out.word(0);
    } else {
        out.text(cls);
    }
    out.text(caption);
    if (hasFont) {
        out.word(pointSize);
        out.text(face);
    }
    for (const Control& control : controls) {
        out.alignTo(4);
        out.dword(control.style);
        out.dword(control.exStyle);
        out.word(static_cast<std::uint16_t>(control.x));
        out.word(static_cast<std::uint16_t>(control.y));
        out.word(static_cast<std::uint16_t>(control.cx));
        out.word(static_cast<std::uint16_t>(control.cy));
        out.word(control.id);
        std::uint16_t ordinal = predefinedClass(control.cls);
        writeName(out, ordinal != 0, ordinal, control.cls);
        writeName(out, control.textIsNumber, control.textNumber, control.text);
        out.word(0); // no creation data
    }
    c.add(ResourceId{true, kDialog, {}}, *name, std::move(out.bytes), where);
}

const bool registered = registerStatement("DIALOG", readDialog);

} // namespace
} // namespace rc
