// Building menus and reading them back: the calls the item menus, the date bar's menus and the
// menu bar's pop-ups rely on.
#include <gtest/gtest.h>

#include <vector>

#include "aygshell.h"
#include "windows.h"

namespace {

// Pop-up menus are built item by item and read back by command or by position, including handles
// already destroyed and sub-menus that change owner. The guard owns a test's top menu and destroys
// it on leaving the scope, even when an ASSERT returns early. Sub-menus attached to it are
// destroyed along with it, so tests do not free those themselves.
struct MenuGuard {
    HMENU menu = CreatePopupMenu();
    ~MenuGuard() { DestroyMenu(menu); }
};

TEST(MenuApi, ItemsKeepTheirDataSubMenuAndText) {
    MenuGuard m;
    HMENU sub = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(sub, MF_STRING, 1900, u"30 Minutes"));
    MENUITEMINFOW data{};
    data.cbSize = sizeof(data);
    // fMask picks the fields that are written, so the item's id and text stay as they were.
    data.fMask = MIIM_DATA;
    data.dwItemData = 30;
    ASSERT_TRUE(SetMenuItemInfoW(sub, 1900, FALSE, &data));

    ASSERT_TRUE(AppendMenuW(m.menu, MF_STRING, 109, u"New Appointment..."));
    ASSERT_TRUE(AppendMenuW(m.menu, MF_SEPARATOR, 0, nullptr));
    MENUITEMINFOW popup{};
    popup.cbSize = sizeof(popup);
    // MIIM_ID is left out; the item opens a sub-menu and is addressed by position below.
    popup.fMask = MIIM_TYPE | MIIM_SUBMENU;
    popup.fType = MFT_STRING;
    popup.hSubMenu = sub;
    popup.dwTypeData = const_cast<LPWSTR>(u"Move Appointment By");
    // Position 2 is just past the two items already there, so this one goes to the end.
    ASSERT_TRUE(InsertMenuItemW(m.menu, 2, TRUE, &popup));
    // Goes in front of the item with command 109 and moves the rest down by one. The order is then
    // 5, 109, separator, pop-up, which the positions below rely on.
    ASSERT_TRUE(InsertMenuW(m.menu, 109, MF_BYCOMMAND | MF_STRING, 5, u"first"));

    EXPECT_EQ(GetMenuItemCount(m.menu), 4);
    EXPECT_EQ(GetMenuItemID(m.menu, 0), 5u);
    EXPECT_EQ(GetMenuItemID(m.menu, 1), 109u);
    EXPECT_EQ(GetMenuItemID(m.menu, 3), static_cast<UINT>(-1)) << "a pop-up has no command";
    EXPECT_EQ(GetSubMenu(m.menu, 3), sub);
    EXPECT_EQ(GetSubMenu(m.menu, 1), nullptr);
    EXPECT_TRUE(GetMenuState(m.menu, 2, MF_BYPOSITION) & MF_SEPARATOR);

    // By command, the search goes into sub-menus.
    MENUITEMINFOW read{};
    read.cbSize = sizeof(read);
    read.fMask = MIIM_DATA | MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfoW(m.menu, 1900, FALSE, &read));
    EXPECT_EQ(read.dwItemData, 30u);
    EXPECT_EQ(read.wID, 1900u);

    WCHAR small[5];
    MENUITEMINFOW text{};
    text.cbSize = sizeof(text);
    text.fMask = MIIM_TYPE;
    text.dwTypeData = small;
    // The size counts the terminator: five characters hold "Move" and a null. On return cch is the
    // length copied, 4.
    text.cch = 5;
    ASSERT_TRUE(GetMenuItemInfoW(m.menu, 3, TRUE, &text));
    EXPECT_EQ(std::u16string(small), u"Move");
    EXPECT_EQ(text.cch, 4u);
    // With no buffer the call copies nothing and puts the full length of "Move Appointment By", 19
    // characters, into cch.
    text.dwTypeData = nullptr;
    ASSERT_TRUE(GetMenuItemInfoW(m.menu, 3, TRUE, &text));
    EXPECT_EQ(text.cch, 19u) << "without a buffer the length is reported";
}

TEST(MenuApi, BadHandlesAndMissingItemsFail) {
    MenuGuard m;
    AppendMenuW(m.menu, MF_STRING, 1, u"one");
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID;
    EXPECT_FALSE(GetMenuItemInfoW(m.menu, 2, FALSE, &info));
    // The only item is at position 0 with command 1, so 1 read as a position is already past the
    // end.
    EXPECT_FALSE(GetMenuItemInfoW(m.menu, 1, TRUE, &info));
    // Failure is -1, because 0 is MF_UNCHECKED and a valid previous state.
    EXPECT_EQ(CheckMenuItem(m.menu, 7, MF_CHECKED), static_cast<DWORD>(-1));
    HMENU gone = CreatePopupMenu();
    DestroyMenu(gone);
    EXPECT_FALSE(AppendMenuW(gone, MF_STRING, 1, u"x"));
    EXPECT_EQ(GetMenuItemCount(gone), -1);
    EXPECT_FALSE(AppendMenuW(m.menu, MF_POPUP, reinterpret_cast<UINT_PTR>(gone), u"dead sub-menu"));
}

TEST(MenuApi, CheckEnableAndStateReportThePreviousState) {
    MenuGuard m;
    AppendMenuW(m.menu, MF_STRING, 1, u"one");
    EXPECT_EQ(CheckMenuItem(m.menu, 1, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(m.menu, 1, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(EnableMenuItem(m.menu, 1, MF_GRAYED), MF_ENABLED);
    // Position 0 is the same item as command 1, so the answer is the grey state set one line
    // above.
    EXPECT_EQ(EnableMenuItem(m.menu, 0, MF_BYPOSITION | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(GetMenuState(m.menu, 1, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), 0u);
}

// The month menu's and the sort menu's radio groups.
TEST(MenuApi, CheckMenuRadioItemMarksOneItemOfTheRange) {
    struct Case {
        const char* name;
        UINT first, last, check, flags;
        bool ok;
        std::vector<bool> marked; // items 3100..3104
    };
    // 3104 lies outside each valid range and keeps its mark. A range given backwards still works:
    // 3103 to 3100 clears all four but 3100. The two failing cases must change nothing, so all
    // five marks remain; 3199 does not exist, although 3100 and 3101 do.
    const Case cases[] = {
        {"by command", 3100, 3103, 3102, MF_BYCOMMAND, true, {false, false, true, false, true}},
        {"by position", 0, 3, 1, MF_BYPOSITION, true, {false, true, false, false, true}},
        {"range reversed by command",
         3103,
         3100,
         3100,
         MF_BYCOMMAND,
         true,
         {true, false, false, false, true}},
        {"check outside the range", 3100, 3102, 3103, MF_BYCOMMAND, false, {true, true, true, true, true}},
        {"unknown command", 3100, 3199, 3101, MF_BYCOMMAND, false, {true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        MenuGuard m;
        for (UINT id = 3100; id <= 3104; ++id) {
            // Each item starts checked, so the clearing of the others in the range shows as well
            // as the setting of one.
            AppendMenuW(m.menu, MF_STRING | MF_CHECKED, id, u"month");
        }
        EXPECT_EQ(CheckMenuRadioItem(m.menu, c.first, c.last, c.check, c.flags) != FALSE, c.ok) << c.name;
        for (UINT i = 0; i < 5; ++i) {
            bool checked = (GetMenuState(m.menu, i, MF_BYPOSITION) & MF_CHECKED) != 0;
            EXPECT_EQ(checked, c.marked[i]) << c.name << ", item " << i;
        }
    }
}

TEST(MenuApi, RadioItemReachesASubMenuByCommand) {
    MenuGuard m;
    HMENU sort = CreatePopupMenu();
    for (UINT id = 40031; id <= 40034; ++id) {
        AppendMenuW(sort, MF_STRING, id, u"sort");
    }
    AppendMenuW(m.menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sort), u"Arrange Task By");
    // The commands exist only in the sub-menu, yet the call is made on the menu above it.
    ASSERT_TRUE(CheckMenuRadioItem(m.menu, 40031, 40034, 40034, MF_BYCOMMAND));
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE | MIIM_TYPE;
    // Position 3 is the fourth item, 40034. The check is kept in its state and the round radio
    // mark in its type.
    ASSERT_TRUE(GetMenuItemInfoW(sort, 3, TRUE, &info));
    EXPECT_TRUE(info.fState & MFS_CHECKED);
    EXPECT_TRUE(info.fType & MFT_RADIOCHECK);
}

TEST(MenuApi, DeleteAndDestroyFreeSubMenusRemoveDoesNot) {
    HMENU top = CreatePopupMenu();
    HMENU kept = CreatePopupMenu();
    HMENU deleted = CreatePopupMenu();
    HMENU withTop = CreatePopupMenu();
    AppendMenuW(top, MF_POPUP, reinterpret_cast<UINT_PTR>(kept), u"kept");
    AppendMenuW(top, MF_POPUP, reinterpret_cast<UINT_PTR>(deleted), u"deleted");
    AppendMenuW(top, MF_POPUP, reinterpret_cast<UINT_PTR>(withTop), u"with top");
    ASSERT_TRUE(RemoveMenu(top, 0, MF_BYPOSITION));
    // With `kept` removed the others have moved up, so position 0 is now `deleted`.
    ASSERT_TRUE(DeleteMenu(top, 0, MF_BYPOSITION));
    // A count of 0 means a live but empty menu, whereas -1 means the handle is no longer valid.
    EXPECT_EQ(GetMenuItemCount(kept), 0);
    EXPECT_EQ(GetMenuItemCount(deleted), -1);
    ASSERT_TRUE(DestroyMenu(top));
    EXPECT_EQ(GetMenuItemCount(withTop), -1);
    EXPECT_FALSE(DestroyMenu(top));
    // Removing it detached it from `top`, so destroying `top` did not reach it and it is freed
    // here.
    DestroyMenu(kept);
}

} // namespace
