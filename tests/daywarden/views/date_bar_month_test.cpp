// The month date bar: its buttons, the month-and-year menu and its choices.
#include "date_bar_fixture.h"
#include "views/month_date_bar.h"

namespace date_bar_test {
namespace {

using MonthBar = BarTest<MonthDateBar>;

// Items are read by position because the month and year entries are checked in the order they are
// shown. The zeroed buffer gives an empty string for an item without text.
std::u16string itemText(HMENU menu, int position) {
    WCHAR text[32] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), text, 32, MF_BYPOSITION);
    return text;
}

TEST_F(MonthBar, MenuHasTwelveMonthsAndAYearColumnAroundTheShownYear) {
    // The menu is built without being opened, so the test owns the handle and destroys it at the
    // end.
    HMENU menu = MonthDateBar::buildMonthYearMenu(navigator.date);
    ASSERT_NE(menu, nullptr);
    // Twelve months, eight years, then a separator and command 103.
    ASSERT_EQ(GetMenuItemCount(menu), 12 + 8 + 2);
    EXPECT_EQ(itemText(menu, 0), u"January");
    EXPECT_EQ(itemText(menu, 11), u"December");
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(GetMenuItemID(menu, i), static_cast<UINT>(3100 + i));
        // The fixture's date is 19 March 2003, so index 2 alone may be checked.
        EXPECT_EQ((GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0, i == 2) << i;
    }
    for (int i = 0; i < 8; ++i) {
        int position = 12 + i;
        EXPECT_EQ(GetMenuItemID(menu, position), static_cast<UINT>(3197 + i));
        // The shown year 2003 sits fourth in its column, which runs from 2000 to 2007, so one
        // changing digit is enough to build the text.
        EXPECT_EQ(itemText(menu, position), std::u16string(u"200") + static_cast<char16_t>(u'0' + i));
        UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
        EXPECT_EQ((state & MF_CHECKED) != 0, 3197 + i == 3200) << "year " << 2000 + i;
        // The break belongs to the first year alone: it starts the second column, and another one
        // would split the years.
        EXPECT_EQ((state & MF_MENUBARBREAK) != 0, i == 0) << "year " << 2000 + i;
    }
    EXPECT_NE(GetMenuState(menu, 20, MF_BYPOSITION) & MF_SEPARATOR, 0u);
    EXPECT_EQ(GetMenuItemID(menu, 21), 103u);
    DestroyMenu(menu);
}

TEST_F(MonthBar, ButtonsSitInTheMiddleOfTheBarAndCommandsReachTheNavigator) {
    HWND next = GetDlgItem(bar.window(), 101);
    ASSERT_NE(next, nullptr);
    RECT r{};
    GetWindowRect(next, &r);
    // Two points turn both corners of the rectangle from screen into bar coordinates.
    MapWindowPoints(nullptr, bar.window(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.left, 218);

    // On 31 January 2004, February is 29 February; then 2005 from there is 28 February 2005.
    navigator.date = support::makeTime(2004, 1, 31);
    // The commands build on each other, because the navigator stores the date of each goToDate:
    // 3101 leaves 29 February 2004, and 3201 starts from there.
    SendMessageW(bar.window(), WM_COMMAND, 3101, 0);
    SendMessageW(bar.window(), WM_COMMAND, 3201, 0);
    SendMessageW(bar.window(), WM_COMMAND, 103, 0);
    EXPECT_EQ(navigator.calls,
              (std::vector<std::string>{"goToDate 2004-2-29", "goToDate 2005-2-28", "today"}));
}

TEST_F(MonthBar, TitleTapOpensTheMenuAndAChoiceGoesToThatMonth) {
    // The title's rectangle is known only after a paint, which the fixture's SetUp has done; an
    // empty one would make the tap below meaningless.
    ASSERT_FALSE(IsRectEmpty(&bar.titleRect()));
    // Down to January, then Down twice more: March is marked, but keys walk from the top.
    tapIntoMenu(bar.window(), POINT{bar.titleRect().left + 2, 12}, [] {
        // Two presses in all: the first lands on January and the second on February, so Return
        // yields 19 February.
        press(VK_DOWN);
        press(VK_DOWN);
        press(VK_RETURN);
    });
    pump();
    EXPECT_EQ(navigator.calls, std::vector<std::string>{"goToDate 2003-2-19"});
    navigator.calls.clear();
    tap(bar.window(), POINT{150, 12});
    EXPECT_TRUE(navigator.calls.empty()) << "away from the title a tap does nothing";
}

TEST_F(MonthBar, IgnoresKeys) {
    // The bar needs the focus, or the keys would go elsewhere and the empty call list would prove
    // nothing.
    SetFocus(bar.window());
    key(VK_LEFT);
    key(VK_RIGHT);
    EXPECT_TRUE(navigator.calls.empty());
}

} // namespace
} // namespace date_bar_test
