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
    bool processMessage(winlib::Message& m) override;

private:
    bool multiLine() const { return (style() & ES_MULTILINE) != 0; }
    using Line = EditLine;
    std::vector<Line> lines() const;
    size_t positionAt(POINT point);
    void userEdit(bool changed);
    void onChar(WCHAR c);
    void onKeyDown(UINT key);
    void paint(HDC dc, const RECT& area) override;
    // Scrolls a single line sideways, or the lines of a multi-line edit, so that the caret shows.
    void keepCaretInView(const RECT& client, int height, size_t caretRow, int caretX);
    // One line at `at`; the characters from selectedFrom to selectedTo (none when equal) highlighted.
    void paintLine(HDC dc, std::u16string_view text, POINT at, int height, size_t selectedFrom,
                   size_t selectedTo, COLORREF ink);
    bool takesFocusOnTap() const override { return true; }
    void selectAll();

    LRESULT onSetText(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onGetText(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onFocus(UINT message, WPARAM, LPARAM); // WM_SETFOCUS and WM_KILLFOCUS
    LRESULT onLButtonDown(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onMouseMove(UINT, WPARAM, LPARAM lParam);
    LRESULT onLButtonUp(UINT, WPARAM, LPARAM);
    LRESULT onClear(UINT, WPARAM, LPARAM);
    LRESULT onGetSel(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onSetSel(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onReplaceSel(UINT, WPARAM, LPARAM lParam);
    LRESULT onLineIndex(UINT, WPARAM wParam, LPARAM);
    LRESULT onSetReadOnly(UINT, WPARAM wParam, LPARAM);

    EditBuffer buffer_;
    bool focused_ = false;
    bool modified_ = false;
    bool selecting_ = false;
    int scrollX_ = 0;
    int firstLine_ = 0;
};

void registerEdit();

} // namespace controls
