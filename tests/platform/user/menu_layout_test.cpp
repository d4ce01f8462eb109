// Where a pop-up menu's items and the pop-up itself go.
#include <gtest/gtest.h>

#include "user/menu_layout.h"
#include "winuser.h"

using namespace user;

namespace {

// Items 0 and 1 form the first column; item 2 starts the second, which also holds the separator
// and item 4.
TEST(MenuLayout, ItemsStackAndABarBreakStartsAColumnToTheRight) {
    // The month-and-year menu: months, then the years in a second column after a bar break.
    std::vector<MenuItemMetrics> items(5);
    items[0].textWidth = 40;
    items[1].textWidth = 60;
    items[2].textWidth = 20;
    items[2].startsColumn = items[2].barBreak = true;
    items[3].separator = true;
    items[4].textWidth = 30;
    MenuLayout l = layoutMenu(items, 13);
    int h = menuItemHeight(13);
    ASSERT_EQ(l.items.size(), 5u);
    EXPECT_EQ(l.items[0].top, kMenuBorder);
    EXPECT_EQ(l.items[1].top, kMenuBorder + h);
    // Item 0's own text is 40 wide, yet it spans the 60 of item 1: an item's rectangle covers its
    // whole column.
    EXPECT_EQ(l.items[0].right - l.items[0].left, kMenuCheckMargin + 60 + kMenuTextRight)
        << "widest of column";
    EXPECT_EQ(l.items[2].top, kMenuBorder) << "a new column starts at the top";
    EXPECT_EQ(l.items[2].left, l.items[0].right + kMenuColumnGap);
    EXPECT_EQ(l.items[3].bottom - l.items[3].top, kMenuSeparatorHeight);
    EXPECT_EQ(l.items[4].top, kMenuBorder + h + kMenuSeparatorHeight);
    ASSERT_EQ(l.barLines.size(), 1u);
    EXPECT_GT(l.barLines[0], l.items[0].right);
    EXPECT_LT(l.barLines[0], l.items[2].left);
    EXPECT_EQ(l.size.cx, l.items[2].right + kMenuBorder);
    // The second column holds an item, a separator and an item, so it is one separator height
    // taller than the two items of the first.
    EXPECT_EQ(l.size.cy, 2 * h + kMenuSeparatorHeight + 2 * kMenuBorder) << "the taller column decides";
}

TEST(MenuLayout, SubMenuArrowsWidenEveryItem) {
    std::vector<MenuItemMetrics> items(2);
    items[0].textWidth = items[1].textWidth = 50;
    int plain = layoutMenu(items, 13).size.cx;
    // Only the second item opens a sub-menu, but the arrow margin is added once to the width of
    // the whole menu.
    items[1].hasSubMenu = true;
    EXPECT_EQ(layoutMenu(items, 13).size.cx, plain + kMenuArrowMargin);
}

TEST(MenuLayout, PopupPlacementFollowsTheFlagsAndStaysOnScreen) {
    const RECT screen{0, 0, 240, 320};
    const SIZE size{100, 80};
    struct Case {
        const char* name;
        POINT at;
        UINT flags;
        RECT expected;
    };
    // With a size of 100 by 80, a top of 300 would end at 380, past 320, so the pop-up ends at 300
    // instead. A left of 200 would end at 300, past 240, so it ends at 200. Right alignment at 30
    // would start at -70, and the expected pop-up then starts at the point itself, 30, rather than
    // at 0.
    const Case cases[] = {
        {"left top", {20, 50}, TPM_LEFTALIGN | TPM_TOPALIGN, {20, 50, 120, 130}},
        {"right aligned", {200, 50}, TPM_RIGHTALIGN, {100, 50, 200, 130}},
        {"centred", {120, 50}, TPM_CENTERALIGN, {70, 50, 170, 130}},
        {"bottom aligned above a menu bar", {0, 294}, TPM_BOTTOMALIGN, {0, 214, 100, 294}},
        {"flips above when it does not fit below", {20, 300}, 0, {20, 220, 120, 300}},
        {"flips left when it does not fit right", {200, 50}, 0, {100, 50, 200, 130}},
        {"clamped at the left edge", {30, 50}, TPM_RIGHTALIGN, {30, 50, 130, 130}},
    };
    for (const auto& c : cases) {
        RECT r = placePopup(size, c.at, c.flags, screen);
        EXPECT_EQ(r.left, c.expected.left) << c.name;
        EXPECT_EQ(r.top, c.expected.top) << c.name;
        EXPECT_EQ(r.right, c.expected.right) << c.name;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
    }
}

TEST(MenuLayout, CascadeOpensRightOrLeftOfItsItem) {
    const RECT screen{0, 0, 240, 320};
    RECT right = placeCascade(SIZE{80, 60}, RECT{10, 40, 110, 59}, screen);
    // The cascade overlaps its item by two pixels: 110 - 2 = 108.
    EXPECT_EQ(right.left, 108);
    RECT left = placeCascade(SIZE{80, 60}, RECT{120, 40, 230, 59}, screen);
    // On the right it would run from 228 to 308, past 240, so it goes to the left with the same
    // overlap: 120 + 2 = 122.
    EXPECT_EQ(left.right, 122);
    RECT low = placeCascade(SIZE{80, 60}, RECT{10, 300, 110, 319}, screen);
    // A top near 300 plus a height of 60 would pass 320, so the cascade is moved up until it ends
    // at the screen's edge.
    EXPECT_EQ(low.bottom, 320);
}

} // namespace
