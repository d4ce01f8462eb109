// Dialog templates in the device's binary form (DLGTEMPLATE): the header, menu, class, caption,
// font, then each control DWORD-aligned with its class, text and creation data. Coordinates are
// dialog units. parse reads a template; DialogTemplateBuilder writes one (for the property
// sheet's frame, the program's resources and tests).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "winuser.h"

namespace user {

// A name in a template: an ordinal (0xFFFF, n) or a string; empty when neither.
struct TemplateName {
    WORD ordinal = 0;
    std::u16string text;
    bool isOrdinal() const { return ordinal != 0; }
    bool empty() const { return ordinal == 0 && text.empty(); }
};

struct DialogItem {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    WORD id = 0;
    TemplateName cls;
    TemplateName text;
    std::vector<BYTE> data; // creation data, without its length word

    // The class's name, predefined ordinals (0x80 BUTTON ... 0x85 COMBOBOX) resolved.
    std::u16string className() const;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;
    TemplateName cls;
    std::u16string caption;
    WORD pointSize = 0;
    std::u16string face;
    std::vector<DialogItem> items;
};

struct TemplateError {
    std::string what;
    std::size_t offset = 0;
};

// Reads at most `size` bytes; an error names what was cut short and where.
std::optional<DialogTemplate> parseDialogTemplate(const void* data, std::size_t size,
                                                  TemplateError* error = nullptr);

// Predefined control classes of templates.
inline constexpr WORD kButtonClass = 0x0080;
inline constexpr WORD kEditClass = 0x0081;
inline constexpr WORD kStaticClass = 0x0082;
inline constexpr WORD kListBoxClass = 0x0083;
inline constexpr WORD kScrollBarClass = 0x0084;
inline constexpr WORD kComboBoxClass = 0x0085;

class DialogTemplateBuilder {
public:
    // DS_SETFONT is added when a face is given.
    DialogTemplateBuilder(DWORD style, short x, short y, short cx, short cy, std::u16string_view caption,
                          WORD pointSize = 8, std::u16string_view face = u"Tahoma", DWORD exStyle = 0);
    DialogTemplateBuilder& item(WORD classOrdinal, std::u16string_view text, WORD id, DWORD style, short x,
                                short y, short cx, short cy, DWORD exStyle = 0);
    DialogTemplateBuilder& item(std::u16string_view className, std::u16string_view text, WORD id, DWORD style,
                                short x, short y, short cx, short cy, DWORD exStyle = 0);
    // A control whose text is a resource ordinal (an icon of a static control).
    DialogTemplateBuilder& itemWithOrdinalText(WORD classOrdinal, WORD textOrdinal, WORD id, DWORD style,
                                               short x, short y, short cx, short cy);

    // WORD storage keeps the template aligned for DLGTEMPLATE.
    const std::vector<WORD>& words() const { return words_; }
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void header(const DLGITEMTEMPLATE& head);
    void text(std::u16string_view s);
    void ordinal(WORD n);

    std::vector<WORD> words_;
};

} // namespace user
