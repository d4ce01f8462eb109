/*
 * Builds a dialog template row by row: row() hands out the current top and moves down one step,
 * and the caller places controls at that top. The functions that add controls return the form, so
 * calls can be chained.
 */
#include "editors/form_layout.h"

namespace editors {
namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

} // namespace

FormLayout::FormLayout(std::u16string_view caption)
    : builder_(WS_POPUP | WS_CAPTION, 0, 0, kFormWidth, kFormHeight, caption) {}

short FormLayout::row(std::u16string_view label) {
    short top = row();
    // The label sits 2 units lower than its field and is 45 - 3 - 1 = 41 units wide.
    text(label, kLabelX, top + 2, kFieldX - kLabelX - 1);
    return top;
}

short FormLayout::row() {
    short top = y_;
    // Tops run 3, 16, 29 and so on.
    y_ = static_cast<short>(y_ + kRowStep);
    return top;
}

FormLayout& FormLayout::edit(WORD id, short x, short y, short cx, DWORD extraStyle, short cy) {
    builder_.item(user::kEditClass, u"", id, kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | extraStyle, x,
                  y, cx, cy);
    return *this;
}

FormLayout& FormLayout::check(WORD id, std::u16string_view label, short x, short y, short cx) {
    builder_.item(user::kButtonClass, label, id, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, x, y, cx, kRowHeight);
    return *this;
}

FormLayout& FormLayout::list(WORD id, short x, short y, short cx, short reach) {
    // A combo box's height includes its opened list, hence `reach` instead of the row height.
    builder_.item(user::kComboBoxClass, u"", id, kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, x, y,
                  cx, reach);
    return *this;
}

FormLayout& FormLayout::text(std::u16string_view label, short x, short y, short cx) {
    builder_.item(user::kStaticClass, label, static_cast<WORD>(-1), kChild | SS_LEFT, x, y, cx,
                  kRowHeight - 2);
    return *this;
}

} // namespace editors
