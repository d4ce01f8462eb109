// The edit control as a person types into it: the caret after a tap, typing, backspace, selection
// by dragging, typing over a selection, and the text limit.
#include <gtest/gtest.h>

#include "commctrl.h"
#include "control_window.h"
#include "host/automation.h"

using control_test::ControlWindow;
namespace automation = host::automation;

namespace {

// Gives each test a fresh parent with an empty single-line edit. `left` and `right` are screen
// points 3 pixels inside its two ends at half its height, ready for taps and drags.
class EditWindow : public ::testing::Test {
protected:
    void SetUp() override {
        edit = ui.create(u"EDIT", u"", WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, {10, 10, 230, 30}, 60);
        const RECT r = ui.run([&] {
            RECT w{};
            GetWindowRect(edit, &w);
            return w;
        });
        left = {r.left + 3, (r.top + r.bottom) / 2};
        right = {r.right - 3, left.y};
    }
    std::u16string text() {
        return ui.run([&] {
            WCHAR buffer[64] = {};
            GetWindowTextW(edit, buffer, 64);
            return std::u16string(buffer);
        });
    }
    std::pair<int, int> selection() {
        DWORD start = 0, end = 0;
        // The two ends come back through the pointers, so the locals must live until `send`
        // returns with the answer.
        ui.send(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {static_cast<int>(start), static_cast<int>(end)};
    }
    ControlWindow ui;
    HWND edit = nullptr;
    POINT left{};
    POINT right{};
};

TEST_F(EditWindow, TypingBackspaceAndTypingOverADraggedSelection) {
    // The tap gives the edit the focus; without it the typed keys would not reach it.
    automation::tap(right.x, right.y);
    automation::type(u"Lunch witj");
    automation::key("Back");
    automation::type(u"h Anna");
    EXPECT_EQ(text(), u"Lunch with Anna");
    EXPECT_EQ(selection(), (std::pair<int, int>{15, 15})) << "the caret follows the text";
    EXPECT_TRUE(ui.send(edit, EM_GETMODIFY));
    // A lower bound: two typed strings and one backspace are three changes, whether or not a
    // string is reported character by character.
    EXPECT_GE(ui.notices(WM_COMMAND, EN_CHANGE).size(), 3u);

    automation::drag(left.x, left.y, right.x, right.y);
    EXPECT_EQ(selection(), (std::pair<int, int>{0, 15})) << "dragging over the text selects it";
    automation::type(u"Gym");
    EXPECT_EQ(text(), u"Gym");
    automation::tap(left.x, left.y);
    EXPECT_EQ(selection(), (std::pair<int, int>{0, 0})) << "a tap before the text puts the caret first";
    automation::key("Back");
    EXPECT_EQ(text(), u"Gym") << "nothing before the caret";
}

TEST_F(EditWindow, TheLimitStopsTypingAndTellsTheParent) {
    ui.send(edit, EM_LIMITTEXT, 5);
    automation::tap(right.x, right.y);
    // Seven characters against a limit of five: "st" is refused, and EN_MAXTEXT reports it.
    automation::type(u"Dentist");
    EXPECT_EQ(text(), u"Denti");
    EXPECT_FALSE(ui.notices(WM_COMMAND, EN_MAXTEXT).empty());
    // Backspace frees one of the five places, so the "!" fits.
    automation::key("Back");
    automation::type(u"!");
    EXPECT_EQ(text(), u"Dent!");
    ui.run([&] { return SetWindowTextW(edit, u"Set by the program"); });
    EXPECT_EQ(text(), u"Set by the program") << "the limit binds the user, not WM_SETTEXT";
}

TEST_F(EditWindow, AMultiLineNoteWrapsItsWordsAndTheStylusAndKeysFollowTheLines) {
    // Without ES_AUTOHSCROLL a multi-line edit wraps at its width, here 120 pixels with the
    // border.
    HWND note = ui.create(u"EDIT", u"", WS_VISIBLE | WS_BORDER | ES_MULTILINE, {10, 40, 130, 120}, 61);
    const RECT r = ui.run([&] {
        RECT w{};
        GetWindowRect(note, &w);
        return w;
    });
    automation::tap(r.left + 5, r.top + 5);
    automation::type(u"Bring the slides, the printed agenda and the budget");
    const int lines = static_cast<int>(ui.send(note, EM_GETLINECOUNT));
    ASSERT_GE(lines, 3) << "a long note wraps in a narrow edit";
    // Line numbers count from 0, so 1 asks for the first character of the second line.
    const int second = static_cast<int>(ui.send(note, EM_LINEINDEX, 1));
    const int third = static_cast<int>(ui.send(note, EM_LINEINDEX, 2));
    // This also guards the index `second - 1` below.
    ASSERT_GT(second, 0);
    const std::u16string text = ui.run([&] {
        WCHAR buffer[128] = {};
        GetWindowTextW(note, buffer, 128);
        return std::u16string(buffer);
    });
    EXPECT_EQ(text, u"Bring the slides, the printed agenda and the budget") << "wrapping adds no line ends";
    EXPECT_EQ(text[static_cast<size_t>(second) - 1], u' ') << "lines break after a space";

    // The caret line height is the font's: a tap at the left of the second line goes to its start.
    const int lineHeight = ui.run([&] {
        HDC dc = GetDC(note);
        // A window's DC starts with the system font, so the edit's own font is selected before
        // measuring, and the old one put back before the release.
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(note, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(note, dc);
        return static_cast<int>(metrics.tmHeight);
    });
    // Aims at the middle of the second line: 3 pixels down to the text, one whole line, then half
    // a line. With a height of 13 that is 3 + 13 + 6 = 22 below the top.
    automation::tap(r.left + 2, r.top + 1 + 2 + lineHeight + lineHeight / 2);
    DWORD start = 0, end = 0;
    ui.send(note, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(static_cast<int>(start), second);
    // The caret stands in column 0, so the same column of the next line is the index where the
    // third line starts.
    automation::key("Down");
    ui.send(note, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(static_cast<int>(start), third) << "Down moves to the same column of the next line";
}

} // namespace
