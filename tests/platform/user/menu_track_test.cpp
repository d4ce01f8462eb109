// A tracked pop-up menu as a person meets it: taps, keys, taps outside, sub-menus, and what the
// owner hears.
#include <gtest/gtest.h>

#include "aygshell.h"
#include "dialog_test_driver.h"
#include "message_log.h"
#include "windows.h"

using namespace testing_user;
using namespace dialog_driver;

namespace {

// Gives each test a logging owner window and a menu of five entries, one with a sub-menu. track
// runs the menu while a callback plays the user; openPopups and commands then tell what is on the
// screen and what the owner received.
class MenuTrack : public ::testing::Test {
protected:
    void SetUp() override {
        messageLog().clear();
        owner = createOwner();
        ASSERT_NE(owner, nullptr);
        sub = CreatePopupMenu();
        AppendMenuW(sub, MF_STRING, 2110, u"High");
        AppendMenuW(sub, MF_STRING, 2111, u"Normal");
        // The radio mark goes on 2111, so the dump of the sub-menu can show one marked and one
        // unmarked item.
        CheckMenuRadioItem(sub, 2110, 2111, 2111, MF_BYCOMMAND);
        menu = CreatePopupMenu();
        // The order matters to the key tests: a plain item, a separator, the sub-menu, a grayed
        // item and a last plain item.
        AppendMenuW(menu, MF_STRING, 40014, u"New Task...");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Priority");
        AppendMenuW(menu, MF_STRING | MF_GRAYED, 1110, u"Delete");
        AppendMenuW(menu, MF_STRING, 111, u"Beam...");
        pump();
        // Drops what the creation and first paint of the owner logged, so that the first entry in
        // a test comes from the menu.
        messageLog().clear();
    }
    void TearDown() override {
        // DestroyMenu also destroys the sub-menus attached to a menu, so sub needs no call of its
        // own.
        DestroyMenu(menu);
        DestroyWindow(owner);
        pump();
    }
    // The open levels, the deepest (topmost) first.
    static std::vector<HWND> openPopups() {
        std::vector<HWND> out;
        // GW_CHILD of the desktop is the topmost window and GW_HWNDNEXT goes down from there,
        // which puts the deepest menu level at the front.
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
            WCHAR name[16];
            GetClassNameW(w, name, 16);
            // #32768 is the system's window class for menus.
            if (std::u16string(name) == u"#32768" && IsWindowVisible(w)) {
                out.push_back(w);
            }
        }
        return out;
    }
    static HWND openPopup() {
        auto all = openPopups();
        return all.empty() ? nullptr : all.front();
    }
    int track(UINT flags, const std::function<void()>& person) {
        // No item has the id -1, so this value left over means that the call did not return a
        // result.
        int result = -1;
        // TrackPopupMenuEx does not return until the menu closes, so the user's actions have to
        // run while it is still waiting.
        whileModal([&] { result = TrackPopupMenuEx(menu, flags, 20, 60, owner, nullptr); }, person);
        // Without TPM_RETURNCMD the command is posted, so it reaches the owner's log only when the
        // queue is run.
        pump();
        return result;
    }
    std::vector<UINT> commands() const {
        std::vector<UINT> out;
        for (const auto& m : messageLog()) {
            if (m.window == owner && m.message == WM_COMMAND) {
                // The low word of wParam is the item's id.
                out.push_back(LOWORD(m.wParam));
            }
        }
        return out;
    }
    HWND owner = nullptr;
    HMENU menu = nullptr;
    HMENU sub = nullptr;
};

TEST_F(MenuTrack, ATapOnAnItemReturnsItsCommandAndTellsTheOwnerFirst) {
    std::string dump;
    int result = track(TPM_RETURNCMD, [&] {
        idle();
        HWND popup = openPopup();
        // A failed ASSERT leaves this lambda only; the checks after track still run.
        ASSERT_NE(popup, nullptr);
        dump = dumpOf(popup);
        // The space after 111 keeps the search from stopping at item 1110, which comes earlier in
        // the menu.
        tap(centreOf(dump, "item 111 "));
    });
    EXPECT_EQ(result, 111);
    EXPECT_TRUE(commands().empty()) << "TPM_RETURNCMD sends no command";
    auto init = messagesOf(owner, {WM_INITMENUPOPUP});
    ASSERT_EQ(init.size(), 1u);
    // The owner must hear of the menu before anything else, while it can still change the items.
    EXPECT_EQ(messageLog().front().message, static_cast<UINT>(WM_INITMENUPOPUP));
    EXPECT_EQ(reinterpret_cast<HMENU>(messageLog().front().wParam), menu);
    EXPECT_NE(dump.find("separator"), std::string::npos) << dump;
    EXPECT_NE(dump.find("item 1110 \"Delete\" grayed"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"Priority\" submenu"), std::string::npos) << dump;
    EXPECT_EQ(openPopup(), nullptr) << "the pop-up is gone";
}

TEST_F(MenuTrack, WithoutReturnCmdTheChoiceIsPostedAsACommand) {
    int result = track(0, [&] {
        idle();
        tap(centreOf(dumpOf(openPopup()), "item 40014 "));
    });
    // Without TPM_RETURNCMD the result tells only that something was chosen; the id arrives with
    // the command.
    EXPECT_EQ(result, TRUE);
    EXPECT_EQ(commands(), std::vector<UINT>{40014});
}

TEST_F(MenuTrack, ATapOutsideOrOnAGrayedItemChoosesNothing) {
    int result = track(0, [&] {
        idle();
        // This tap must neither choose nor close; the second one, outside the menu, ends the
        // tracking with FALSE.
        tap(centreOf(dumpOf(openPopup()), "item 1110 "));
        ASSERT_NE(openPopup(), nullptr) << "a grayed item keeps the menu open";
        tap(POINT{230, 310});
    });
    EXPECT_EQ(result, FALSE);
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(openPopup(), nullptr);
}

TEST_F(MenuTrack, SubMenusOpenOnATapAndShowTheirMarks) {
    std::string subDump;
    int result = track(TPM_RETURNCMD, [&] {
        idle();
        tap(centreOf(dumpOf(openPopup()), "\"Priority\""));
        // Both levels stay open, and openPopup now gives the sub-menu because it lies on top.
        ASSERT_EQ(openPopups().size(), 2u);
        subDump = dumpOf(openPopup());
        tap(centreOf(subDump, "item 2110 "));
    });
    EXPECT_EQ(result, 2110);
    EXPECT_NE(subDump.find("item 2111 \"Normal\" radio at"), std::string::npos) << subDump;
    // With "at" directly after the label there is no room for a mark, so High is shown unmarked.
    EXPECT_NE(subDump.find("item 2110 \"High\" at"), std::string::npos) << subDump;
    auto init = sequence({WM_INITMENUPOPUP});
    // One message for each level: the menu itself, then the sub-menu when it opens.
    ASSERT_EQ(init.size(), 2u);
    EXPECT_EQ(reinterpret_cast<HMENU>(messageLog()[1].wParam) == sub ||
                  std::any_of(messageLog().begin(), messageLog().end(),
                              [&](const Logged& l) {
                                  return l.message == WM_INITMENUPOPUP &&
                                         reinterpret_cast<HMENU>(l.wParam) == sub;
                              }),
              true);
}

TEST_F(MenuTrack, KeysMoveOverSeparatorsIntoSubMenusAndEscapeBacksOut) {
    struct Case {
        const char* name;
        std::vector<UINT> keys;
        int expected;
    };
    // Nothing is selected at first, so Down goes to New Task and a second Down passes the
    // separator to Priority. Up from the start wraps to Beam, and a second Up reaches the grayed
    // Delete. After Escape in the sub-menu the selection is still on Priority, so Up passes the
    // separator again and Return gives 40014.
    const Case cases[] = {
        {"down, down skips the separator", {VK_DOWN, VK_DOWN, VK_RETURN}, 0 /* opens Priority, see below */},
        {"up wraps to the last item", {VK_UP, VK_RETURN}, 111},
        {"right opens the sub-menu", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN}, 2110},
        {"return on a grayed item does nothing, escape cancels", {VK_UP, VK_UP, VK_RETURN, VK_ESCAPE}, 0},
        {"escape closes only the sub-menu", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_UP, VK_RETURN}, 40014},
    };
    for (const auto& c : cases) {
        std::vector<UINT> keys = c.keys;
        // An expected 0 stands for two things, told apart by the last key: after Return the
        // sub-menu has just opened and needs more keys, while after Escape 0 is the real result.
        if (c.expected == 0 && keys.back() == VK_RETURN) {
            keys.push_back(VK_DOWN); // into the sub-menu: Return picks its first item
            keys.push_back(VK_RETURN);
        }
        // The sub-menu opens with its first item selected, as the case that ends in 2110 shows, so
        // one Down before Return gives 2111.
        int expected = c.expected == 0 && c.keys.back() == VK_RETURN ? 2111 : c.expected;
        int result = track(TPM_RETURNCMD, [&] {
            for (UINT k : keys) {
                press(k);
            }
        });
        EXPECT_EQ(result, expected) << c.name;
    }
}

TEST_F(MenuTrack, AnUnknownMenuOrOwnerFails) {
    HMENU gone = CreatePopupMenu();
    DestroyMenu(gone);
    // Called without whileModal because a refused call must return at once; nobody is there to
    // close a menu that opened.
    EXPECT_FALSE(TrackPopupMenuEx(gone, TPM_RETURNCMD, 0, 0, owner, nullptr));
    // A valid menu is refused too when there is no owner to receive its messages.
    EXPECT_FALSE(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 0, nullptr, nullptr));
}

} // namespace
