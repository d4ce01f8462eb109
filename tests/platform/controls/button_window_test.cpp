// Buttons as a person taps them: clicks, a press that slides off, auto check boxes, radio groups,
// focus notifications and owner-drawn faces with their ODS_ states.
#include <gtest/gtest.h>

#include "control_window.h"
#include "host/automation.h"
#include "user/input.h"

using control_test::ControlWindow;
using control_test::Notice;
namespace automation = host::automation;

namespace {

// Each test has its own parent window on a thread of its own, and the buttons are made on that
// thread. Window calls therefore go through ui.run or ui.send, while the taps are given from the
// test's thread.
class ButtonWindow : public ::testing::Test {
protected:
    HWND button(const WCHAR* text, DWORD style, RECT r, int id, const WCHAR* cls = u"BUTTON") {
        return ui.create(cls, text, WS_VISIBLE | style, r, id);
    }
    // Gives the centre in screen coordinates, which is what the automation taps and the stylus
    // input expect. The rectangles passed to button are relative to the parent.
    POINT centre(HWND window) {
        return ui.run([&] {
            RECT r{};
            GetWindowRect(window, &r);
            return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        });
    }
    void tap(HWND window) {
        const POINT p = centre(window);
        automation::tap(p.x, p.y);
    }
    // Counts the clicks recorded since the last ui.clear, for this id alone. A test that clears in
    // between starts again from zero.
    int clicks(int id) {
        int n = 0;
        for (const Notice& c : ui.notices(WM_COMMAND, BN_CLICKED)) {
            n += c.id == id ? 1 : 0;
        }
        return n;
    }
    UINT check(HWND window) { return static_cast<UINT>(ui.send(window, BM_GETCHECK)); }

    ControlWindow ui;
};

// The button is 70 by 22 pixels, so a drag from its centre by 100 and 60 ends well outside it. The
// press must then be given up without a click, and the pushed state must not remain.
TEST_F(ButtonWindow, ATapClicksAndAPressThatSlidesOffDoesNot) {
    HWND ok = button(u"OK", BS_DEFPUSHBUTTON, {10, 10, 80, 32}, IDOK);
    tap(ok);
    EXPECT_EQ(clicks(IDOK), 1);
    ui.clear();
    const POINT p = centre(ok);
    automation::drag(p.x, p.y, p.x + 100, p.y + 60);
    EXPECT_EQ(clicks(IDOK), 0);
    EXPECT_EQ(ui.send(ok, BM_GETSTATE) & BST_PUSHED, 0) << "released when the stylus is lifted";
    EXPECT_EQ(ui.send(ok, WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
}

// A radio group runs from a button with WS_GROUP to the next sibling that has it, in sibling
// order. That is why the buttons are created in this order: 21 to 23 form one group and 24 begins
// another.
TEST_F(ButtonWindow, AutoCheckBoxesToggleAndRadioButtonsCheckOnlyWithinTheirGroup) {
    HWND box = button(u"Show all-day events", BS_AUTOCHECKBOX, {10, 10, 200, 30}, 20);
    HWND a = button(u"Day", BS_AUTORADIOBUTTON | WS_GROUP, {10, 40, 100, 60}, 21);
    HWND b = button(u"Week", BS_AUTORADIOBUTTON, {10, 62, 100, 82}, 22);
    HWND c = button(u"Month", BS_AUTORADIOBUTTON, {10, 84, 100, 104}, 23);
    HWND other = button(u"Subject", BS_AUTORADIOBUTTON | WS_GROUP, {120, 40, 220, 60}, 24);
    // BM_SETCHECK gives both groups a checked button, so that the tap on the third radio button
    // has something to clear in its own group and something to leave alone in the other.
    ui.send(a, BM_SETCHECK, BST_CHECKED);
    ui.send(other, BM_SETCHECK, BST_CHECKED);

    tap(box);
    EXPECT_EQ(check(box), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(clicks(20), 1);
    EXPECT_NE(automation::dump().find("text=\"Show all-day events\""), std::string::npos);
    const std::string dump = automation::dump();
    const auto line = dump.find("text=\"Show all-day events\"");
    // The state follows on the line after the control's own in the dump. The nine characters
    // compared are four spaces and the word check.
    EXPECT_EQ(dump.substr(dump.find('\n', line) + 1, 9), "    check") << dump;
    tap(box);
    EXPECT_EQ(check(box), static_cast<UINT>(BST_UNCHECKED));

    tap(c);
    EXPECT_EQ(check(a), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(check(b), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(check(c), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(check(other), static_cast<UINT>(BST_CHECKED)) << "another group";
    tap(c);
    EXPECT_EQ(check(c), static_cast<UINT>(BST_CHECKED)) << "a radio button stays checked when tapped again";

    // Identifiers 21 to 23 bound the group and 22 is the one to check, which must clear 23 from
    // the tap before.
    ui.run([&] { return CheckRadioButton(ui.parent(), 21, 23, 22); });
    EXPECT_EQ(check(b), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(check(c), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_TRUE(ui.run([&] { return IsDlgButtonChecked(ui.parent(), 22); }));
    ui.run([&] { return CheckDlgButton(ui.parent(), 20, BST_CHECKED); });
    EXPECT_EQ(check(box), static_cast<UINT>(BST_CHECKED));
}

TEST_F(ButtonWindow, NotifyButtonsTellOfTheirFocus) {
    HWND first = button(u"First", BS_PUSHBUTTON | BS_NOTIFY, {10, 10, 80, 32}, 30);
    HWND second = button(u"Second", BS_PUSHBUTTON | BS_NOTIFY, {90, 10, 160, 32}, 31);
    // The first tap only brings the focus to the first button. Its notices are cleared, so that
    // what follows is just the change from one button to the other.
    tap(first);
    ui.clear();
    tap(second);
    std::vector<std::pair<UINT, int>> seen;
    for (const Notice& n : ui.notices()) {
        // The second tap also sends a click, which is left out here. The order of the rest counts:
        // the old button reports the loss before the new one reports the gain.
        if (n.message == WM_COMMAND && (n.code == BN_SETFOCUS || n.code == BN_KILLFOCUS)) {
            seen.emplace_back(n.code, n.id);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::pair<UINT, int>>{{BN_KILLFOCUS, 30}, {BN_SETFOCUS, 31}}));
}

TEST_F(ButtonWindow, OwnerDrawnButtonsAreDrawnPressedWhileTheStylusIsDown) {
    // The parent answers the drawing request as done and leaves other messages to their default
    // handling. Messages are recorded before they are answered, so the draws still appear in the
    // notices.
    ui.answer([](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return message == WM_DRAWITEM ? std::optional<LRESULT>(TRUE) : std::nullopt;
    });
    HWND face = button(u"~~today", BS_OWNERDRAW, {10, 10, 40, 35}, 40, u"TTBUTTON");
    automation::idle();
    ui.clear();
    // Down and up apart, so that the pressed face is surely drawn before the stylus is lifted.
    const POINT at = centre(face);
    user::input::stylusDown(at);
    automation::idle();
    const auto pressed = ui.notices(WM_DRAWITEM, ODA_DRAWENTIRE);
    ASSERT_FALSE(pressed.empty());
    EXPECT_EQ(pressed.back().id, 40);
    // Only the two bits under test are compared, so other state bits may be set without failing
    // the test. The last draw is taken, since focus and press can each cause one.
    EXPECT_EQ(pressed.back().flags & (ODS_SELECTED | ODS_FOCUS), static_cast<UINT>(ODS_SELECTED | ODS_FOCUS));
    EXPECT_EQ(clicks(40), 0) << "not clicked before the lift";
    user::input::stylusUp(at);
    automation::idle();
    const auto released = ui.notices(WM_DRAWITEM, ODA_DRAWENTIRE);
    // The notices were not cleared after the press, so the list must have grown. Otherwise the
    // last entry would still be the pressed draw and say nothing about the lift.
    ASSERT_GT(released.size(), pressed.size());
    EXPECT_EQ(released.back().flags & (ODS_SELECTED | ODS_FOCUS), static_cast<UINT>(ODS_FOCUS));
    EXPECT_EQ(clicks(40), 1);

    ui.clear();
    ui.run([&] { return EnableWindow(face, FALSE); });
    // A repaint is asked for explicitly, so that the check below has a full draw made after the
    // button was disabled.
    ui.run([&] { return InvalidateRect(face, nullptr, TRUE); });
    automation::idle();
    const auto disabled = ui.notices(WM_DRAWITEM, ODA_DRAWENTIRE);
    ASSERT_FALSE(disabled.empty());
    EXPECT_TRUE(disabled.back().flags & ODS_DISABLED);
    tap(face);
    EXPECT_EQ(clicks(40), 0) << "a disabled button is not clicked";
}

} // namespace
