// The editors' forms in dialog units: a label column and a field column over the 160 units of
// the screen's width, one row of fields every 13 units from the top of the work area.
#pragma once

#include <string_view>

#include "user/dialog_template.h"

namespace editors {

inline constexpr short kFormWidth = 160;
// The work area between the navigation bar and the menu bar (268 pixels at 13 per 8 units).
inline constexpr short kFormHeight = 164;
inline constexpr short kLabelX = 3;
inline constexpr short kFieldX = 45;
inline constexpr short kFieldWidth = kFormWidth - kFieldX - 3;
inline constexpr short kRowHeight = 12;
inline constexpr short kRowStep = 13;

class FormLayout {
public:
    explicit FormLayout(std::u16string_view caption);

    // Starts a row with its label and returns the row's top.
    short row(std::u16string_view label);
    // A row without a label.
    short row();

    FormLayout& edit(WORD id, short x, short y, short cx, DWORD extraStyle = 0, short cy = kRowHeight);
    FormLayout& check(WORD id, std::u16string_view text, short x, short y, short cx);
    // A drop-down list; `reach` is how far its list opens below it.
    FormLayout& list(WORD id, short x, short y, short cx, short reach = 70);
    FormLayout& text(std::u16string_view text, short x, short y, short cx);

    const DLGTEMPLATE* get() const { return builder_.get(); }

private:
    user::DialogTemplateBuilder builder_;
    short y_ = 3;
};

} // namespace editors
