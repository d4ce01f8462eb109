// A control that looks different while disabled shows its new look as soon as it is enabled or
// disabled, with nothing else repainting it: a field that turned grey under a check box must not
// keep looking editable.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "commctrl.h"
#include "control_window.h"
#include "host/automation.h"
#include "user/screen_frame.h"

using control_test::ControlWindow;
namespace automation = host::automation;

namespace {

struct EnableCase {
    const char* name;
    const WCHAR* className;
    DWORD style;
    bool checked = false; // a box or radio button shows its mark, which greys too
};

class ControlEnable : public ::testing::TestWithParam<EnableCase> {
protected:
    // The control's pixels on the screen, row by row.
    std::vector<std::uint32_t> pixels(HWND control) {
        EXPECT_TRUE(automation::idle());
        const RECT r = ui.run([&] {
            RECT rect{};
            GetWindowRect(control, &rect);
            return rect;
        });
        const auto frame = user::screen::frame();
        std::vector<std::uint32_t> out;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                out.push_back(frame.pixel(x, y));
            }
        }
        return out;
    }

    ControlWindow ui;
};

TEST_P(ControlEnable, TheControlRepaintsWhenItIsDisabledAndEnabledAgain) {
    const EnableCase& c = GetParam();
    HWND control = ui.create(c.className, u"Lunch", WS_VISIBLE | c.style, {10, 10, 150, 30}, 1);
    ASSERT_NE(control, nullptr);
    if (std::u16string_view(c.className) == u"COMBOBOX") {
        ui.send(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Every day"));
        ui.send(control, CB_SETCURSEL, 0);
    } else if (c.checked) {
        ui.send(control, BM_SETCHECK, BST_CHECKED);
    }
    const std::vector<std::uint32_t> enabled = pixels(control);

    ui.run([&] { return EnableWindow(control, FALSE); });
    EXPECT_NE(pixels(control), enabled) << "drawn disabled";
    ui.run([&] { return EnableWindow(control, TRUE); });
    EXPECT_EQ(pixels(control), enabled) << "drawn as it was once enabled again";
}

// The classes whose look depends on being enabled: grey ink, and a field's grey face.
INSTANTIATE_TEST_SUITE_P(Classes, ControlEnable,
                         ::testing::Values(EnableCase{"Edit", u"EDIT", WS_BORDER},
                                           EnableCase{"ReadOnlyEdit", u"EDIT", WS_BORDER | ES_READONLY},
                                           EnableCase{"ComboBox", u"COMBOBOX", CBS_DROPDOWNLIST},
                                           EnableCase{"PushButton", u"BUTTON", BS_PUSHBUTTON},
                                           EnableCase{"CheckBox", u"BUTTON", BS_AUTOCHECKBOX, true},
                                           EnableCase{"RadioButton", u"BUTTON", BS_AUTORADIOBUTTON, true}),
                         [](const ::testing::TestParamInfo<EnableCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
