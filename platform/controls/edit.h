// Edit controls ("EDIT"): single-line with caret, typing, backspace and delete, selection by
// stylus and keys, the text limit; multi-line text broken at its line ends and wrapped at its width (notes).
#pragma once

#include <vector>

#include "controls/edit_buffer.h"
#include "controls/edit_lines.h"
#include "controls/text_control.h"

namespace controls {

class Edit : public TextControl {
public:
    Edit(HWND window, const CREATESTRUCTW& create);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool multiLine() const { return (style() & ES_MULTILINE) != 0; }
    using Line = EditLine;
    std::vector<Line> lines() const;
    size_t positionAt(POINT point);
    void userEdit(bool changed);
    void onChar(WCHAR c);
    void onKeyDown(UINT key);
    void paint(HDC dc, const RECT& area) override;

    EditBuffer buffer_;
    bool focused_ = false;
    bool modified_ = false;
    bool selecting_ = false;
    int scrollX_ = 0;
    int firstLine_ = 0;
};

void registerEdit();

} // namespace controls
