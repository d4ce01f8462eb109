/*
 * Runs a text field: it edits the text, follows the caret and selection, and draws the result.
 * Messages pass through the map in processMessage() to handlers that change buffer_ and then
 * invalidate the window; paint() later breaks the text into lines, scrolls until the caret shows
 * and draws. Line breaks are not cached: lines() works them out afresh for painting, hit testing
 * and key moves, so they follow the current text, font, style and width. Changes by the user go
 * through userEdit(), which marks the text modified and tells the parent.
 */
#include "controls/edit.h"

#include <algorithm>
#include <optional>

#include "controls/edit_lines.h"
#include "controls/paint_tools.h"

namespace controls {

namespace {
// The margin in pixels beside the text. Wrapping, hit testing, scrolling and painting all subtract
// or add it, so they must keep using the same value.
constexpr int kPadding = 2;
POINT pointOf(LPARAM lParam) {
    // The words are signed: while the stylus is captured it can leave the window, and x = -5
    // arrives as 0xFFFB, which would read as 65531 without the cast.
    return {static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}
bool shiftDown() {
    // The high bit of the key state means the key is down now; the low bit is only the toggle.
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}
} // namespace

// The window's creation text goes straight into buffer_, with the caret at the start and nothing
// selected. Unlike onSetText(), this sends the parent no EN_CHANGE.
Edit::Edit(HWND window, const CREATESTRUCTW& create) : TextControl(window) {
    if (create.lpszName != nullptr) {
        buffer_.setText(create.lpszName);
        buffer_.moveTo(0, false);
    }
}

std::vector<Edit::Line> Edit::lines() const {
    // A multi-line edit that does not scroll sideways wraps its words at the text area's width.
    int width = 0;
    // Both stay empty unless the text has to wrap. The font selection is declared after the DC, so
    // it is destroyed before the DC it refers to.
    std::optional<winlib::ClientDC> client;
    std::optional<winlib::SelectedObject> selected;
    if (multiLine() && (style() & ES_AUTOHSCROLL) == 0) {
        RECT area{};
        GetClientRect(window(), &area);
        width = static_cast<int>(area.right) - 2 * kPadding;
        client.emplace(window());
        selected.emplace(client->get(), fontOr(font()));
    }
    const HDC dc = client ? client->get() : nullptr;
    // The mask has one asterisk per character, so the line offsets computed from it also hold for
    // buffer_.
    const std::u16string shown =
        (style() & ES_PASSWORD) != 0 ? std::u16string(buffer_.text().size(), u'*') : buffer_.text();
    // A width of 0 stands for no wrapping. Otherwise it is the client width less both margins: 100
    // pixels give 96.
    return breakEditLines(shown, multiLine(), dc != nullptr ? width : 0,
                          [dc](std::u16string_view text) { return textWidth(dc, text); });
}

// Turns a client point into an offset in the text. The clamp sends points above or below the text
// to the nearest line, and it relies on lines() returning at least one line. With firstLine_ 3, a
// height of 12 and y = 30, the row is 3 + 28 / 12 = 5.
size_t Edit::positionAt(POINT point) {
    const winlib::ClientDC client(window());
    const HDC dc = client.get();
    const winlib::SelectedObject selected(dc, fontOr(font()));
    const int height = textHeight(dc);
    const std::vector<Line> all = lines();
    const int row = std::clamp(firstLine_ + (static_cast<int>(point.y) - kPadding) / std::max(1, height), 0,
                               static_cast<int>(all.size()) - 1);
    const Line line = all[static_cast<size_t>(row)];
    const std::u16string_view text = std::u16string_view(buffer_.text()).substr(line.start, line.length);
    const int x = static_cast<int>(point.x) - kPadding + (multiLine() ? 0 : scrollX_);
    size_t best = 0;
    const std::vector<int> extents = textExtents(dc, text);
    // Each character's midpoint decides the side on which the caret lands. With extents 6 and 14
    // the midpoints are 3 and 10, so x = 2 gives 0, x = 5 gives 1 and x = 11 gives 2.
    for (size_t i = 1; i <= text.size(); ++i) {
        const int left = i >= 2 ? extents[i - 2] : 0;
        const int right = extents[i - 1];
        if (x >= (left + right) / 2) {
            best = i;
        }
    }
    return line.start + best;
}

// Call this after buffer_ has its final content: the parent runs inside command() and may ask for
// the text or for EM_GETMODIFY there, which is why modified_ is set first. With `changed` false
// there is just the redraw.
void Edit::userEdit(bool changed) {
    redraw();
    if (changed) {
        modified_ = true;
        command(EN_UPDATE);
        command(EN_CHANGE);
    }
}

void Edit::onChar(WCHAR c) {
    if ((style() & ES_READONLY) != 0) {
        return;
    }
    // Backspace is 0x08 and the line ends are below 0x20 too, so both must be dealt with before
    // the filter that drops control characters.
    if (c == VK_BACK) {
        userEdit(buffer_.backspace());
        return;
    }
    if (c == u'\r' || c == u'\n') {
        if (!multiLine()) {
            return;
        }
        // Either line-end character is stored as the pair "\r\n", which the left and right keys
        // then step over as one.
        const bool fitted = buffer_.replaceSelection(u"\r\n");
        userEdit(true);
        if (!fitted) {
            command(EN_MAXTEXT);
        }
        return;
    }
    if (c < 0x20 && c != u'\t') {
        return;
    }
    // A tab passes the control-character filter above but is refused here, as it is not a digit.
    if ((style() & ES_NUMBER) != 0 && (c < u'0' || c > u'9')) {
        MessageBeep(static_cast<UINT>(-1));
        return;
    }
    if ((style() & ES_UPPERCASE) != 0 && c >= u'a' && c <= u'z') {
        c = static_cast<WCHAR>(c - u'a' + u'A');
    } else if ((style() & ES_LOWERCASE) != 0 && c >= u'A' && c <= u'Z') {
        c = static_cast<WCHAR>(c - u'A' + u'a');
    }
    const size_t before = buffer_.text().size();
    const bool fitted = buffer_.replaceSelection(std::u16string_view(&c, 1));
    // When the character did not fit, a different length shows that the text changed all the same,
    // and the parent must still hear of it before EN_MAXTEXT.
    userEdit(fitted || buffer_.text().size() != before);
    if (!fitted) {
        command(EN_MAXTEXT);
    }
}

void Edit::onKeyDown(UINT key) {
    const bool extend = shiftDown();
    const std::vector<Line> all = lines();
    size_t row = 0;
    // Finds the last line that starts at or before the caret. With starts 0, 6 and 12, a caret at
    // 6 belongs to row 1, column 0, not to the end of row 0.
    while (row + 1 < all.size() && buffer_.caret() >= all[row + 1].start) {
        ++row;
    }
    const size_t column = buffer_.caret() - all[row].start;
    switch (key) {
    case VK_LEFT: {
        size_t p = buffer_.caret();
        // Without shift, an arrow key first collapses a selection to the edge on its side instead
        // of moving one step from the caret.
        if (!extend && buffer_.selectionStart() != buffer_.selectionEnd()) {
            p = buffer_.selectionStart();
        } else if (p > 0) {
            // In "ab\r\nc" the caret goes from 4 to 2, never between the two characters of the
            // pair. The test p >= 2 keeps p - 2 from wrapping below zero.
            p -= p >= 2 && buffer_.text().compare(p - 2, 2, u"\r\n") == 0 ? 2 : 1;
        }
        buffer_.moveTo(p, extend);
        break;
    }
    case VK_RIGHT: {
        size_t p = buffer_.caret();
        if (!extend && buffer_.selectionStart() != buffer_.selectionEnd()) {
            p = buffer_.selectionEnd();
        } else if (p < buffer_.text().size()) {
            p += buffer_.text().compare(p, 2, u"\r\n") == 0 ? 2 : 1;
        }
        buffer_.moveTo(p, extend);
        break;
    }
    case VK_HOME:
        buffer_.moveTo(all[row].start, extend);
        break;
    case VK_END:
        buffer_.moveTo(all[row].start + all[row].length, extend);
        break;
    case VK_UP:
    case VK_DOWN: {
        if (!multiLine()) {
            return;
        }
        if ((key == VK_UP && row == 0) || (key == VK_DOWN && row + 1 >= all.size())) {
            return;
        }
        const Line target = all[key == VK_UP ? row - 1 : row + 1];
        // The column counts characters and is cut to the target's length: from column 9 to a line
        // of 4 the caret lands at column 4. The old column is not remembered, so moving on to a
        // longer line continues from 4.
        buffer_.moveTo(target.start + std::min(column, target.length), extend);
        break;
    }
    case VK_DELETE:
        if ((style() & ES_READONLY) == 0) {
            userEdit(buffer_.deleteForward());
        }
        // userEdit() has already asked for the redraw, so this case does not share the one at the
        // end.
        return;
    default:
        return;
    }
    redraw();
}

// Called from paint(), so handlers need only move the caret and redraw. Afterwards firstLine_ of a
// multi-line edit is not beyond the caret's row, which keeps it a valid row even when the text has
// become shorter.
void Edit::keepCaretInView(const RECT& client, int height, size_t caretRow, int caretX) {
    const int width = std::max(1, static_cast<int>(client.right) - 2 * kPadding);
    if (!multiLine()) {
        if (caretX - scrollX_ > width) {
            // Scrolls a quarter of the width further than needed, so that typing does not scroll
            // at each character. With width 100, scrollX_ 0 and caretX 130 the offset becomes 55
            // and the caret shows at 75.
            scrollX_ = caretX - width + width / 4;
        } else if (caretX < scrollX_) {
            scrollX_ = std::max(0, caretX - width / 4);
        }
    } else {
        const int visible =
            std::max(1, (static_cast<int>(client.bottom) - 2 * kPadding) / std::max(1, height));
        if (static_cast<int>(caretRow) < firstLine_) {
            firstLine_ = static_cast<int>(caretRow);
        } else if (static_cast<int>(caretRow) >= firstLine_ + visible) {
            // Puts the caret's row last in view: with 5 visible rows and the caret in row 7,
            // firstLine_ becomes 3.
            firstLine_ = static_cast<int>(caretRow) - visible + 1;
        }
    }
}

// Draws the whole line in `ink`, then the selected part again over its band in the highlight
// colour. `selectedTo` is exclusive, and equal bounds mean no selection. The DC must be in
// transparent mode, or the text background would cover the band.
void Edit::paintLine(HDC dc, std::u16string_view text, POINT at, int height, size_t selectedFrom,
                     size_t selectedTo, COLORREF ink) {
    const bool selected = selectedFrom < selectedTo;
    if (selected) {
        RECT band{at.x + textWidth(dc, text.substr(0, selectedFrom)), at.y,
                  at.x + textWidth(dc, text.substr(0, selectedTo)), at.y + height};
        fillSolid(dc, band, GetSysColor(COLOR_HIGHLIGHT));
    }
    SetTextColor(dc, ink);
    TextOutW(dc, at.x, at.y, text.data(), static_cast<int>(text.size()));
    if (selected) {
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        const int sx = at.x + textWidth(dc, text.substr(0, selectedFrom));
        TextOutW(dc, sx, at.y, text.data() + selectedFrom, static_cast<int>(selectedTo - selectedFrom));
    }
}

void Edit::paint(HDC dc, const RECT&) {
    const winlib::SavedDC saved(dc);
    RECT client{};
    GetClientRect(window(), &client);
    const bool readOnly = (style() & ES_READONLY) != 0 || !IsWindowEnabled(window());
    fillSolid(dc, client, readOnly ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW));
    SelectObject(dc, fontOr(font()));
    SetBkMode(dc, TRANSPARENT);
    const int height = textHeight(dc);
    const std::vector<Line> all = lines();
    const std::u16string shown =
        (style() & ES_PASSWORD) != 0 ? std::u16string(buffer_.text().size(), u'*') : buffer_.text();

    // Keep the caret in view.
    size_t caretRow = 0;
    while (caretRow + 1 < all.size() && buffer_.caret() >= all[caretRow + 1].start) {
        ++caretRow;
    }
    const std::u16string_view caretLine =
        std::u16string_view(shown).substr(all[caretRow].start, all[caretRow].length);
    const std::size_t caretColumn = buffer_.caret() - all[caretRow].start;
    // Measured on the shown text, so in a password field the caret stands between asterisks.
    // Extent i ends after character i, hence the - 1 and the separate case for column 0.
    const int caretX = caretColumn == 0 ? 0 : textExtents(dc, caretLine)[caretColumn - 1];
    keepCaretInView(client, height, caretRow, caretX);
    const int offsetX = multiLine() ? 0 : scrollX_;
    const int top = multiLine() ? kPadding : (static_cast<int>(client.bottom) - height) / 2;
    const size_t selStart = buffer_.selectionStart();
    const size_t selEnd = buffer_.selectionEnd();
    const bool showSelection = focused_ || (style() & ES_NOHIDESEL) != 0;
    // The clip is one pixel wider than the text area on each side so that a caret at the very end
    // shows. In a client 100 wide the text is 96 wide and that caret is at x = 98; the clip ends
    // before 99.
    IntersectClipRect(dc, kPadding - 1, 0, client.right - kPadding + 1, client.bottom);
    for (size_t row = static_cast<size_t>(firstLine_); row < all.size(); ++row) {
        const int y = top + (static_cast<int>(row) - firstLine_) * height;
        if (y > client.bottom) {
            break;
        }
        const std::u16string_view text = std::u16string_view(shown).substr(all[row].start, all[row].length);
        // Cuts the selection to this row. For a row at 10 with length 5, a selection from 8 to 12
        // gives 0 to 2, while one from 20 to 25 gives 5 to 5, which draws no band.
        const size_t a =
            std::clamp(selStart, all[row].start, all[row].start + all[row].length) - all[row].start;
        const size_t b =
            std::clamp(selEnd, all[row].start, all[row].start + all[row].length) - all[row].start;
        const COLORREF ink =
            GetSysColor(readOnly && !IsWindowEnabled(window()) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
        paintLine(dc, text, {kPadding - offsetX, y}, height, showSelection && a < b ? a : 0,
                  showSelection && a < b ? b : 0, ink);
    }
    if (focused_ && selStart == selEnd) {
        const int x = kPadding - offsetX + caretX;
        const int y = top + (static_cast<int>(caretRow) - firstLine_) * height;
        drawLine(dc, x, y, x, y + height, GetSysColor(COLOR_WINDOWTEXT));
    }
}

bool Edit::processMessage(winlib::Message& m) {
    using E = Edit;
    // The base's lines come first, so what TextControl and its bases do with a message happens
    // before the edit's own handler runs.
    static constexpr winlib::MessageMap map{
        winlib::chain<TextControl>(),
        winlib::on(WM_SETTEXT, &E::onSetText),
        winlib::on(WM_GETTEXT, &E::onGetText),
        winlib::on(WM_GETTEXTLENGTH,
                   [](E& e, UINT, WPARAM, LPARAM) { return static_cast<LRESULT>(e.buffer_.text().size()); }),
        winlib::on(WM_GETDLGCODE,
                   [](E& e, UINT, WPARAM, LPARAM) -> LRESULT {
                       // DLGC_WANTALLKEYS makes a dialog leave Enter to a multi-line edit for a
                       // new line; a single-line edit lets Enter reach the default button.
                       return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
                              (e.multiLine() ? DLGC_WANTALLKEYS : 0);
                   }),
        winlib::on(WM_SETFOCUS, &E::onFocus),
        winlib::on(WM_KILLFOCUS, &E::onFocus),
        winlib::on(WM_LBUTTONDOWN, &E::onLButtonDown),
        winlib::on(WM_MOUSEMOVE, &E::onMouseMove),
        winlib::on(WM_LBUTTONUP, &E::onLButtonUp),
        winlib::on(WM_LBUTTONDBLCLK, [](E& e, UINT, WPARAM, LPARAM) { e.selectAll(); }),
        winlib::on(WM_CAPTURECHANGED, [](E& e, UINT, WPARAM, LPARAM) { e.selecting_ = false; }),
        winlib::on(WM_CHAR, [](E& e, UINT, WPARAM wParam, LPARAM) { e.onChar(static_cast<WCHAR>(wParam)); }),
        winlib::on(WM_KEYDOWN,
                   [](E& e, UINT, WPARAM wParam, LPARAM) { e.onKeyDown(static_cast<UINT>(wParam)); }),
        winlib::on(WM_CLEAR, &E::onClear),
        winlib::on(EM_LIMITTEXT, [](E& e, UINT, WPARAM wParam,
                                    LPARAM) { e.buffer_.setLimit(static_cast<size_t>(wParam)); }),
        winlib::on(EM_GETLIMITTEXT,
                   [](E& e, UINT, WPARAM, LPARAM) { return static_cast<LRESULT>(e.buffer_.limit()); }),
        winlib::on(EM_GETSEL, &E::onGetSel),
        winlib::on(EM_SETSEL, &E::onSetSel),
        winlib::on(EM_REPLACESEL, &E::onReplaceSel),
        winlib::on(EM_GETMODIFY,
                   [](E& e, UINT, WPARAM, LPARAM) -> LRESULT { return e.modified_ ? TRUE : FALSE; }),
        winlib::on(EM_SETMODIFY, [](E& e, UINT, WPARAM wParam, LPARAM) { e.modified_ = wParam != 0; }),
        winlib::on(EM_GETLINECOUNT,
                   [](E& e, UINT, WPARAM, LPARAM) { return static_cast<LRESULT>(e.lines().size()); }),
        winlib::on(EM_LINEINDEX, &E::onLineIndex),
        winlib::on(EM_SETREADONLY, &E::onSetReadOnly),
    };
    return map.dispatch(*this, m);
}

// Text set by the program counts as unmodified, and the parent gets EN_CHANGE without EN_UPDATE. A
// null pointer empties the field. The flags and scroll offsets are reset before command(), since
// the parent may query the control or set the text again from there.
LRESULT Edit::onSetText(UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* text = reinterpret_cast<LPCWSTR>(lParam);
    buffer_.setText(text == nullptr ? std::u16string() : std::u16string(text));
    buffer_.moveTo(0, false);
    modified_ = false;
    scrollX_ = 0;
    firstLine_ = 0;
    byDefault(message, wParam, lParam);
    redraw();
    command(EN_CHANGE);
    return TRUE;
}

LRESULT Edit::onGetText(UINT, WPARAM wParam, LPARAM lParam) {
    auto* out = reinterpret_cast<LPWSTR>(lParam);
    const int capacity = static_cast<int>(wParam);
    if (out == nullptr || capacity <= 0) {
        return 0;
    }
    // The capacity includes the terminator: with room for 5, a text of 8 yields 4 characters and a
    // zero, and 4 is returned.
    const size_t n = std::min(buffer_.text().size(), static_cast<size_t>(capacity - 1));
    std::copy_n(buffer_.text().data(), n, out);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT Edit::onFocus(UINT message, WPARAM, LPARAM) {
    focused_ = message == WM_SETFOCUS;
    redraw();
    command(focused_ ? EN_SETFOCUS : EN_KILLFOCUS);
    return 0;
}

// Starts a drag selection; with shift held, the tap extends the present selection instead. Capture
// keeps the moves coming when the stylus leaves the window.
LRESULT Edit::onLButtonDown(UINT, WPARAM wParam, LPARAM lParam) {
    buffer_.moveTo(positionAt(pointOf(lParam)), (wParam & MK_SHIFT) != 0);
    selecting_ = true;
    SetCapture(window());
    redraw();
    return 0;
}

LRESULT Edit::onMouseMove(UINT, WPARAM, LPARAM lParam) {
    if (selecting_) {
        buffer_.moveTo(positionAt(pointOf(lParam)), true);
        redraw();
    }
    return 0;
}

LRESULT Edit::onLButtonUp(UINT, WPARAM, LPARAM) {
    if (selecting_) {
        // Cleared before ReleaseCapture(), which sends WM_CAPTURECHANGED back to this window. The
        // test above keeps a release that ended no drag from giving up the capture.
        selecting_ = false;
        ReleaseCapture();
    }
    return 0;
}

void Edit::selectAll() {
    // An end of -1 means the end of the text, as in EM_SETSEL.
    buffer_.select(0, -1);
    redraw();
}

LRESULT Edit::onClear(UINT, WPARAM, LPARAM) {
    if ((style() & ES_READONLY) == 0) {
        userEdit(buffer_.replaceSelection({}) && buffer_.selectionStart() == buffer_.selectionEnd());
    }
    return 0;
}

LRESULT Edit::onGetSel(UINT, WPARAM wParam, LPARAM lParam) {
    if (wParam != 0) {
        *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(buffer_.selectionStart());
    }
    if (lParam != 0) {
        *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(buffer_.selectionEnd());
    }
    // The packed answer has 16 bits for each end, so an offset of 70000 is reported as 0xFFFF; the
    // full values go out through the pointers, either of which may be null.
    return MAKELONG(std::min<size_t>(buffer_.selectionStart(), 0xFFFF),
                    std::min<size_t>(buffer_.selectionEnd(), 0xFFFF));
}

LRESULT Edit::onSetSel(UINT, WPARAM wParam, LPARAM lParam) {
    // The cast through INT_PTR keeps the sign, so that -1 reaches select() as -1.
    buffer_.select(static_cast<long>(static_cast<INT_PTR>(wParam)), static_cast<long>(lParam));
    redraw();
    return 0;
}

LRESULT Edit::onReplaceSel(UINT, WPARAM, LPARAM lParam) {
    const auto* text = reinterpret_cast<LPCWSTR>(lParam);
    // A null pointer counts as empty text, which deletes the selection.
    buffer_.replaceSelection(text == nullptr ? std::u16string_view() : std::u16string_view(text));
    userEdit(true);
    return 0;
}

// A negative index asks for the line with the caret; one past the last line yields -1. Lines are
// counted as wrapped, so the answer can change with the window's width.
LRESULT Edit::onLineIndex(UINT, WPARAM wParam, LPARAM) {
    const std::vector<Line> all = lines();
    size_t row = 0;
    if (static_cast<INT_PTR>(wParam) < 0) {
        while (row + 1 < all.size() && buffer_.caret() >= all[row + 1].start) {
            ++row;
        }
    } else {
        row = wParam;
    }
    return row < all.size() ? static_cast<LRESULT>(all[row].start) : -1;
}

LRESULT Edit::onSetReadOnly(UINT, WPARAM wParam, LPARAM) {
    const LONG_PTR s = GetWindowLongW(window(), GWL_STYLE);
    // The style bit is the only record of the read-only state; typing, deleting and painting read
    // it anew each time.
    SetWindowLongW(window(), GWL_STYLE,
                   wParam != 0 ? (s | ES_READONLY) : (s & ~static_cast<LONG_PTR>(ES_READONLY)));
    redraw();
    return TRUE;
}

void registerEdit() {
    // Without CS_DBLCLKS the second tap would arrive as WM_LBUTTONDOWN and the line that selects
    // all would not run.
    registerControlClass<Edit>(u"EDIT", CS_DBLCLKS);
}

} // namespace controls
