/*
 * Holds text with a caret and an anchor; the selection is the span between them, in either
 * direction, and is empty when they meet. User edits all end in replaceSelection(), which applies
 * the limit and leaves both at the end of what it inserted.
 */
#include "controls/edit_buffer.h"

#include <algorithm>

namespace controls {

void EditBuffer::setText(std::u16string text) {
    text_ = std::move(text);
    caret_ = anchor_ = text_.size();
}

void EditBuffer::select(long start, long end) {
    if (start < 0) {
        anchor_ = caret_;
        return;
    }
    const size_t size = text_.size();
    const size_t s = std::min(static_cast<size_t>(start), size);
    const size_t e = end < 0 ? size : std::min(static_cast<size_t>(end), size);
    anchor_ = s;
    caret_ = e;
}

bool EditBuffer::replaceSelection(std::u16string_view with) {
    const size_t start = selectionStart();
    const size_t end = selectionEnd();
    const size_t kept = text_.size() - (end - start);
    // setText() may exceed the limit, so the subtraction is guarded against wrapping. With limit
    // 10, 9 characters, 2 selected and 5 offered, 7 are kept, 3 go in and the result is false.
    const size_t room = kept >= limit_ ? 0 : limit_ - kept;
    const std::u16string_view fitted = with.substr(0, std::min(with.size(), room));
    if (fitted.empty() && start == end) {
        return with.empty();
    }
    text_.replace(start, end - start, fitted);
    caret_ = anchor_ = start + fitted.size();
    return fitted.size() == with.size();
}

bool EditBuffer::backspace() {
    if (selectionStart() == selectionEnd()) {
        if (caret_ == 0) {
            return false;
        }
        // A line break "\r\n" goes as one.
        const size_t width = caret_ >= 2 && text_.compare(caret_ - 2, 2, u"\r\n") == 0 ? 2 : 1;
        // Selects the characters to remove, so that replacing the selection with nothing deletes
        // them.
        anchor_ = caret_ - width;
    }
    replaceSelection({});
    return true;
}

bool EditBuffer::deleteForward() {
    if (selectionStart() == selectionEnd()) {
        if (caret_ >= text_.size()) {
            return false;
        }
        const size_t width = text_.compare(caret_, 2, u"\r\n") == 0 ? 2 : 1;
        anchor_ = caret_ + width;
    }
    replaceSelection({});
    return true;
}

void EditBuffer::moveTo(size_t position, bool extend) {
    caret_ = std::min(position, text_.size());
    if (!extend) {
        anchor_ = caret_;
    }
}

} // namespace controls
