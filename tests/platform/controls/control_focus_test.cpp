// The focus a tap gives: the controls a person types into or steers with keys take it, a static,
// a group box and a tab control leave it where it was.
#include <gtest/gtest.h>

#include "commctrl.h"
#include "control_window.h"
#include "controls/tab_control.h"
#include "host/automation.h"

using control_test::ControlWindow;
namespace automation = host::automation;

namespace {

struct TapCase {
    const char* name;
    const WCHAR* className;
    DWORD style;
    bool takesFocus;
};

class ControlFocus : public ::testing::TestWithParam<TapCase> {};

TEST_P(ControlFocus, ATapFocusesOnlyAControlThatTakesTheFocus) {
    const TapCase& c = GetParam();
    ControlWindow ui;
    ui.run([] {
        controls::registerTabControl();
        return 0;
    });
    HWND before = ui.create(u"EDIT", u"", WS_VISIBLE | WS_BORDER, {10, 200, 230, 222}, 1);
    HWND tapped = ui.create(c.className, u"Label", WS_VISIBLE | c.style, {10, 10, 200, 150}, 2);
    ASSERT_NE(tapped, nullptr);
    ui.run([&] { return SetFocus(before); });

    // Near the upper left corner: inside the combo box's field, which keeps only the field's
    // height, and away from its arrow and from a list's scroll bar.
    const POINT p = ui.screen(tapped, {20, 8});
    automation::tap(p.x, p.y);
    ASSERT_TRUE(automation::idle());

    EXPECT_EQ(ui.run([] { return GetFocus(); }), c.takesFocus ? tapped : before);
}

INSTANTIATE_TEST_SUITE_P(Classes, ControlFocus,
                         ::testing::Values(TapCase{"Edit", u"EDIT", WS_BORDER, true},
                                           TapCase{"PushButton", u"BUTTON", BS_PUSHBUTTON, true},
                                           TapCase{"CheckBox", u"BUTTON", BS_AUTOCHECKBOX, true},
                                           TapCase{"GroupBox", u"BUTTON", BS_GROUPBOX, false},
                                           TapCase{"ComboBox", u"COMBOBOX", CBS_DROPDOWNLIST, true},
                                           TapCase{"ListView", WC_LISTVIEWW, LVS_REPORT, true},
                                           TapCase{"MonthCalendar", MONTHCAL_CLASSW, 0, true},
                                           TapCase{"Static", u"STATIC", SS_LEFT | SS_NOTIFY, false},
                                           TapCase{"TabControl", WC_TABCONTROLW, 0, false}),
                         [](const ::testing::TestParamInfo<TapCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
