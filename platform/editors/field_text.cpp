/*
 * Moves text and check marks between dialog controls and strings, and ties the freeing of a BSTR
 * to its holder.
 */
#include "editors/field_text.h"

namespace editors {

std::u16string itemText(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    int length = control ? GetWindowTextLengthW(control) : 0;
    // The extra unit is for the terminator; the resize below drops it again. A missing control
    // yields an empty text.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    int got = GetDlgItemTextW(dialog, id, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

void setItemText(HWND dialog, int id, const std::u16string& text) {
    SetDlgItemTextW(dialog, id, text.c_str());
}

bool isChecked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void setChecked(HWND dialog, int id, bool on) {
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

Bstr::Bstr(const std::u16string& text)
    : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}

Bstr::~Bstr() {
    SysFreeString(text_);
}

// Frees the held text first, because a getter overwrites the pointer.
BSTR* Bstr::out() {
    SysFreeString(text_);
    text_ = nullptr;
    return &text_;
}

std::u16string Bstr::str() const {
    // Takes the stored length, so embedded null characters survive.
    return text_ ? std::u16string(text_, SysStringLen(text_)) : std::u16string();
}

} // namespace editors
