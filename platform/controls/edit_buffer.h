// The text of an edit control with its caret and selection, and the edits a user makes: typing
// over the selection, backspace and delete, caret moves that extend the selection, the limit.
#pragma once

#include <string>

namespace controls {

class EditBuffer {
public:
    const std::u16string& text() const { return text_; }
    size_t caret() const { return caret_; }
    size_t selectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    size_t selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    size_t limit() const { return limit_; }

    void setText(std::u16string text); // caret at the end, nothing selected; not limited
    void setLimit(size_t limit) { limit_ = limit == 0 ? kNoLimit : limit; }
    // EM_SETSEL: -1 as start removes the selection; an end of -1 means the end of the text.
    void select(long start, long end);
    // Replaces the selection, cut to what the limit allows; false when nothing at all fitted.
    bool replaceSelection(std::u16string_view with);
    bool backspace();
    bool deleteForward();
    void moveTo(size_t position, bool extend);

    static constexpr size_t kNoLimit = 0x7FFFFFFE;

private:
    std::u16string text_;
    size_t caret_ = 0;
    size_t anchor_ = 0;
    size_t limit_ = 30000; // the device's default for a new edit control
};

} // namespace controls
