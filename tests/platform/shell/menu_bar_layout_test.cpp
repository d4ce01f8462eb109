// The menu bar resource and the buttons' places along the bar.
#include <gtest/gtest.h>

#include "aygshell.h"
#include "shell/menu_bar_layout.h"
#include "shell/menu_bar_resource.h"

using namespace shell;

namespace {

// Tests the two steps that turn a menu bar resource into places on the screen, each without a
// window. The parser reads an array of 16-bit words: the menu number, the button count, then seven
// words for each button. The layout takes ready-made text widths and image flags, so its results
// do not depend on a font, and returns one rectangle per button in the same order.
TEST(MenuBarResource, TheMainMenuBarReadsAsSixButtons) {
    // Menu 103: New, Tools, three view buttons and Fast Task Entry.
    const WORD data[] = {103,
                         6,
                         static_cast<WORD>(I_IMAGENONE),
                         40036,
                         TBSTATE_ENABLED,
                         TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE,
                         40003,
                         0,
                         0,
                         static_cast<WORD>(I_IMAGENONE),
                         40035,
                         TBSTATE_ENABLED,
                         TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE,
                         40006,
                         0,
                         1,
                         0,
                         41000,
                         TBSTATE_ENABLED,
                         TBSTYLE_CHECKGROUP | TBSTYLE_AUTOSIZE,
                         0,
                         0,
                         2,
                         1,
                         41001,
                         TBSTATE_ENABLED,
                         TBSTYLE_CHECKGROUP | TBSTYLE_AUTOSIZE,
                         0,
                         0,
                         2,
                         2,
                         41002,
                         TBSTATE_ENABLED,
                         TBSTYLE_CHECKGROUP | TBSTYLE_AUTOSIZE,
                         0,
                         0,
                         2,
                         3,
                         40016,
                         TBSTATE_ENABLED,
                         TBSTYLE_BUTTON | TBSTYLE_AUTOSIZE,
                         40010,
                         0,
                         2};
    std::string error;
    auto spec = parseMenuBarResource(data, sizeof(data), &error);
    ASSERT_TRUE(spec) << error;
    EXPECT_EQ(spec->menu, 103u);
    ASSERT_EQ(spec->buttons.size(), 6u);
    // The resource holds this value cut down to 16 bits, so the parser has to restore the sign for
    // the comparison to hold.
    EXPECT_EQ(spec->buttons[0].image, I_IMAGENONE);
    EXPECT_EQ(spec->buttons[1].command, 40035u);
    EXPECT_EQ(spec->buttons[1].labelString, 40006u);
    // The popup is the last of a button's seven words, a position counted from 0, so 1 means the
    // second pop-up.
    EXPECT_EQ(spec->buttons[1].popup, 1);
    EXPECT_EQ(spec->buttons[3].image, 1);
    EXPECT_EQ(spec->buttons[3].style, TBSTYLE_CHECKGROUP | TBSTYLE_AUTOSIZE);
    EXPECT_EQ(spec->buttons[5].command, 40016u);

    // Two header words and 6 * 7 button words make 44 words, or 88 bytes. Passing 86 cuts off the
    // last word, and the parser must refuse it instead of reading past the end.
    EXPECT_FALSE(parseMenuBarResource(data, sizeof(data) - 2, &error));
    EXPECT_NE(error.find("6 buttons need 88 bytes"), std::string::npos) << error;
    // Two bytes hold the menu number but not the button count, so even the header is incomplete.
    EXPECT_FALSE(parseMenuBarResource(data, 2, &error));
}

TEST(MenuBarLayout, ButtonsSitSideBySideSizedByImageAndLabel) {
    std::vector<BarButtonMetrics> buttons(5);
    buttons[0].textWidth = 20; // "New"
    buttons[1].textWidth = 27; // "Tools"
    buttons[2].image = true;
    buttons[3].separator = true;
    buttons[4].image = true;
    buttons[4].textWidth = 30;
    auto r = layoutMenuBar(buttons);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].left, 0);
    // A text button has padding on both sides of its label, here around a width of 20.
    EXPECT_EQ(r[0].right, 2 * kBarTextPadding + 20);
    // Buttons touch without a gap, so a change in one button's width shifts those after it.
    EXPECT_EQ(r[1].left, r[0].right);
    EXPECT_EQ(r[2].right - r[2].left, kBarImageSize + 2 * kBarImagePadding);
    EXPECT_EQ(r[3].right - r[3].left, kBarSeparatorWidth);
    // With both an image and a label, the image keeps its padding on either side and the label
    // adds its width of 30 and one text padding, not two.
    EXPECT_EQ(r[4].right - r[4].left, kBarImageSize + 2 * kBarImagePadding + 30 + kBarTextPadding);
    for (const auto& b : r) {
        EXPECT_EQ(b.top, 1) << "below the bar's top line";
        EXPECT_EQ(b.bottom, kMenuBarHeight);
    }
}

} // namespace
