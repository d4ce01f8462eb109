// The drop-down list combo box as a person uses it: a tap opens the list, a tap on a string
// chooses it, a tap elsewhere closes it, keys step through the strings.
#include <gtest/gtest.h>

#include "control_window.h"
#include "host/automation.h"

using control_test::ControlWindow;
namespace automation = host::automation;

namespace {

// Each test starts with a closed list of three strings and no selection set by the fixture. The
// style has no CBS_SORT, so the strings keep the order they were added in: Red is 0, Green 1 and
// Blue 2.
class ComboBoxWindow : public ::testing::Test {
protected:
    void SetUp() override {
        combo =
            ui.create(u"COMBOBOX", u"", WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, {20, 20, 160, 120}, 50);
        for (const WCHAR* text : {u"Red", u"Green", u"Blue"}) {
            ui.send(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
    }
    RECT screenRect(HWND window) {
        return ui.run([&] {
            RECT r{};
            GetWindowRect(window, &r);
            return r;
        });
    }
    void tapField() {
        const RECT r = screenRect(combo);
        automation::tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The dropped list is a top-level window of its own, not a child of the combo box, so it is
    // looked up by its class name. The result is null when no such window exists.
    HWND droppedList() {
        return ui.run([] { return FindWindowW(u"ComboLBox", nullptr); });
    }
    std::u16string textOf(int index) {
        WCHAR text[32] = {};
        ui.send(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        return text;
    }

    ControlWindow ui;
    HWND combo = nullptr;
};

// A selection is made first to show that the refused index 7 does not keep it: the combo box is
// left with none. Index 3 is the first one past the three strings.
TEST_F(ComboBoxWindow, ABadIndexIsRefusedAndLeavesNoSelection) {
    EXPECT_EQ(ui.send(combo, CB_SETCURSEL, 1), 1);
    EXPECT_EQ(ui.send(combo, CB_SETCURSEL, 7), CB_ERR);
    EXPECT_EQ(ui.send(combo, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(ui.send(combo, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(u"")), CB_ERR);
    EXPECT_NE(automation::dump().find("selection none"), std::string::npos);
}

TEST_F(ComboBoxWindow, ATapOpensTheListAndATapOnAStringChoosesIt) {
    ui.send(combo, CB_SETCURSEL, 0);
    tapField();
    EXPECT_TRUE(ui.send(combo, CB_GETDROPPEDSTATE));
    const HWND list = droppedList();
    ASSERT_NE(list, nullptr);
    const RECT field = screenRect(combo);
    const RECT drop = screenRect(list);
    EXPECT_EQ(drop.top, field.bottom) << "the list opens below the field";
    EXPECT_NE(automation::dump().find("selection \"Red\"; dropped"), std::string::npos) << automation::dump();

    // Cleared after opening, so that the single CBN_SELCHANGE counted below comes from the choice
    // itself.
    ui.clear();
    const int height = static_cast<int>(ui.send(combo, CB_GETITEMHEIGHT, 0));
    ASSERT_GT(height, 0);
    // Aims at the middle of the third row: two full rows down and half a row more. With rows of 16
    // pixels that would be 40 below the top of the list.
    automation::tap(drop.left + 20, drop.top + 2 * height + height / 2);
    EXPECT_EQ(ui.send(combo, CB_GETCURSEL), 2);
    EXPECT_EQ(textOf(2), u"Blue");
    EXPECT_FALSE(ui.send(combo, CB_GETDROPPEDSTATE));
    // The list is a separate window, but opening it and tapping in it must take neither the focus
    // from the combo box nor the activation from the parent.
    EXPECT_EQ(ui.run([] { return GetFocus(); }), combo) << "the combo box keeps the focus";
    EXPECT_EQ(ui.run([] { return GetActiveWindow(); }), ui.parent());
    const auto changes = ui.notices(WM_COMMAND, CBN_SELCHANGE);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].id, 50);
    // The line break straight after the string shows that the dropped mark seen earlier is gone.
    EXPECT_NE(automation::dump().find("selection \"Blue\"\n"), std::string::npos) << automation::dump();
}

TEST_F(ComboBoxWindow, ATapOutsideTheOpenListClosesItWithoutAChange) {
    ui.send(combo, CB_SETCURSEL, 1);
    tapField();
    ASSERT_TRUE(ui.send(combo, CB_GETDROPPEDSTATE));
    ui.clear();
    // This point is still within the parent, which covers the screen from 26 down to 294, but lies
    // to the right of the combo box and below its list.
    automation::tap(220, 280);
    EXPECT_FALSE(ui.send(combo, CB_GETDROPPEDSTATE));
    EXPECT_EQ(ui.send(combo, CB_GETCURSEL), 1);
    EXPECT_TRUE(ui.notices(WM_COMMAND, CBN_SELCHANGE).empty());
}

// Three presses from index 0 go to 1, to 2, and then stay at 2; Up goes back to 1. Three change
// notices for four keys show that the press at the end sends none. CB_SETCURSEL sends none either.
TEST_F(ComboBoxWindow, UpAndDownKeysStepThroughTheStrings) {
    ui.send(combo, CB_SETCURSEL, 0);
    // Focus belongs to a thread's own input state, so it is set on the thread that owns the combo
    // box.
    ui.run([&] { return SetFocus(combo); });
    automation::key("Down");
    automation::key("Down");
    automation::key("Down");
    EXPECT_EQ(ui.send(combo, CB_GETCURSEL), 2) << "stops at the last";
    automation::key("Up");
    EXPECT_EQ(ui.send(combo, CB_GETCURSEL), 1);
    EXPECT_EQ(ui.notices(WM_COMMAND, CBN_SELCHANGE).size(), 3u);
}

} // namespace
