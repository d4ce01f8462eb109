// The menu bar as a person meets it: taps on text, image, check-group and drop-down buttons,
// tooltips on a hold, the toolbar messages, and the bar going with its window.
#include <gtest/gtest.h>

#include "aygshell.h"
#include "platform/user/dialog_test_driver.h"
#include "shell/menu_bar.h"
#include "windows.h"

using namespace dialog_driver;
using namespace shell;

namespace {

// Drives a live menu bar with stylus input and toolbar messages, and records here the commands and
// menu openings its owner window receives. The fixture builds an owner, a menu with two pop-ups
// and a five-button bar. A test then acts as the person through withPerson, drains the queue with
// pump, and compares the recorded messages with the bar's own state. Positions to tap are looked
// up in a text dump of the bar, so no coordinates are fixed in the tests.
std::vector<std::pair<UINT, WPARAM>> heard;

// Messages are noted and still passed on, so recording does not change how the owner behaves.
LRESULT CALLBACK ownerProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND || m == WM_INITMENUPOPUP) {
        heard.emplace_back(m, wp);
    }
    return DefWindowProcW(w, m, wp, lp);
}

// Handles what is still queued for the test's thread and returns once the queue is empty; the
// tests call it before reading what was heard.
void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Set during static initialization, on the thread that later runs the tests, so that the person's
// side can address its wake-up message to it.
DWORD testThread = GetCurrentThreadId();

// Lets the bar's thread take the person's input: the test's thread waits in a message loop of its
// own until the person is done.
void withPerson(const std::function<void()>& person) {
    // Atomic because the person's side sets it while the message loop reads it.
    std::atomic<bool> done{false};
    whileModal(
        [&] {
            MSG msg;
            // GetMessageW sleeps until a message arrives, so setting the flag is not enough to end
            // the loop; the WM_NULL posted below wakes it to look at the flag again.
            while (!done && GetMessageW(&msg, nullptr, 0, 0)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        },
        [&] {
            person();
            idle();
            // The flag must be set before the post. The other way round, the loop could wake,
            // still see false, and go back to sleep for good.
            done = true;
            PostThreadMessageW(testThread, WM_NULL, 0, 0);
        });
}

class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        heard.clear();
        WNDCLASSW wc{};
        wc.lpfnWndProc = ownerProc;
        wc.lpszClassName = u"BarOwner";
        RegisterClassW(&wc);
        owner = CreateWindowExW(0, u"BarOwner", u"owner", WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        menu = CreateMenu();
        HMENU tools = CreatePopupMenu();
        AppendMenuW(tools, MF_STRING, 40016, u"Fast Task Entry...");
        AppendMenuW(tools, MF_STRING, 40007, u"About...");
        HMENU fresh = CreatePopupMenu();
        AppendMenuW(fresh, MF_STRING, 40013, u"Appointment...");
        // The order of these two entries matters: New is pop-up 0 and Tools is pop-up 1, the
        // positions the drop-down buttons refer to.
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(fresh), u"New");
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(tools), u"Tools");
        toolsMenu = tools;
        MenuBarSpec spec;
        spec.menu = 103;
        // The last number of a row is the pop-up's position. The drop-down 40035 has 1 and so
        // opens Tools; the plain and check-group buttons have 2, which lies past the two pop-ups.
        spec.buttons = {
            {I_IMAGENONE, 40036, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, 0, 0},
            {I_IMAGENONE, 40035, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, 0, 1},
            {0, 41000, TBSTATE_ENABLED, TBSTYLE_CHECKGROUP | TBSTYLE_AUTOSIZE, 0, 2},
            {1, 41001, TBSTATE_ENABLED, TBSTYLE_CHECKGROUP | TBSTYLE_AUTOSIZE, 0, 2},
            {3, 40016, TBSTATE_ENABLED, TBSTYLE_BUTTON | TBSTYLE_AUTOSIZE, 0, 2},
        };
        bar = createMenuBar(owner, spec, menu, nullptr, false);
        ASSERT_NE(bar, nullptr);
        // Tips go by button position, not by command: index 3, "Week View", belongs to 41001.
        // Being static, the array stays valid after SetUp returns, whether or not the bar keeps
        // the pointer.
        static const WCHAR* tips[] = {nullptr, nullptr, u"Agenda View", u"Week View", u"Fast Task Entry"};
        SendMessageW(bar, TB_SETTOOLTIPS, 5, reinterpret_cast<LPARAM>(tips));
        pump();
        // Drops whatever creating the windows caused, so a test sees just the results of its own
        // actions.
        heard.clear();
    }
    void TearDown() override {
        // A test may have destroyed the owner itself, as the last one of this fixture does.
        if (IsWindow(owner)) {
            DestroyWindow(owner);
        }
        pump();
    }
    // The space after the number makes the match exact, so one command cannot be found as the
    // beginning of a longer one.
    POINT button(UINT command) { return centreOf(dumpOf(bar), "button " + std::to_string(command) + " "); }
    // Leaves out the WM_INITMENUPOPUP entries and keeps the low word of wParam, which holds the
    // command's number.
    std::vector<UINT> commands() const {
        std::vector<UINT> out;
        for (auto& [m, wp] : heard) {
            if (m == WM_COMMAND) {
                out.push_back(LOWORD(wp));
            }
        }
        return out;
    }
    HWND owner = nullptr;
    HWND bar = nullptr;
    HMENU menu = nullptr;
    HMENU toolsMenu = nullptr;
};

TEST_F(MenuBarTest, SitsAlongTheBottomAndDumpsItsButtons) {
    RECT r;
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.top, 320 - kMenuBarHeight);
    EXPECT_EQ(r.bottom, 320);
    EXPECT_EQ(r.right - r.left, 240);
    EXPECT_EQ(GetWindow(bar, GW_OWNER), owner);
    std::string dump = dumpOf(bar);
    EXPECT_NE(dump.find("button 40036 dropdown at"), std::string::npos) << dump;
    EXPECT_NE(dump.find("button 41000 image=0 at"), std::string::npos) << dump;
    EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 5);
    EXPECT_EQ(reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, 40035)), toolsMenu);
    // A command without a button gives 0 and not some other button's pop-up.
    EXPECT_EQ(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, 12345), 0);
    EXPECT_EQ(menuBarOf(owner), bar);
}

TEST_F(MenuBarTest, CheckGroupButtonsStayPressedOneAtATime) {
    // Presses the first button by message so that the tap has something to release. The list of
    // commands later holds only 41001, which shows that checking by message sends the owner
    // nothing.
    EXPECT_TRUE(SendMessageW(bar, TB_CHECKBUTTON, 41000, TRUE));
    EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONCHECKED, 41000, 0));
    withPerson([&] { tap(button(41001)); });
    pump();
    EXPECT_EQ(commands(), std::vector<UINT>{41001});
    EXPECT_FALSE(SendMessageW(bar, TB_ISBUTTONCHECKED, 41000, 0));
    EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONCHECKED, 41001, 0));
    EXPECT_NE(dumpOf(bar).find("button 41001 image=1 checked"), std::string::npos);
}

TEST_F(MenuBarTest, ADisabledButtonIgnoresTapsAndShowsGrey) {
    EXPECT_TRUE(SendMessageW(bar, TB_ENABLEBUTTON, 40016, FALSE));
    EXPECT_NE(dumpOf(bar).find("button 40016 image=3 disabled"), std::string::npos);
    withPerson([&] { tap(button(40016)); });
    pump();
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(SendMessageW(bar, TB_ENABLEBUTTON, 40016, TRUE));
    // The same tap now gets through, so the silence before was due to the disabled state and not
    // to a missed spot. As the record was not cleared, a single entry also proves that the earlier
    // tap was not delivered late.
    withPerson([&] { tap(button(40016)); });
    pump();
    EXPECT_EQ(commands(), std::vector<UINT>{40016});
    EXPECT_FALSE(SendMessageW(bar, TB_ENABLEBUTTON, 999, TRUE)) << "no such button";
}

TEST_F(MenuBarTest, ADropDownOpensItsPopUpAboveTheBarForTheOwner) {
    std::string popupDump;
    RECT popupRect{};
    withPerson([&] {
        POINT tools = button(40035);
        idle();
        // Press and lift are sent separately with a pause between them, and the pop-up is looked
        // for after the lift, so it has to stay open without the stylus.
        user::input::stylusDown(tools);
        idle();
        user::input::stylusUp(tools);
        idle();
        // This is the system's window class for pop-up menus.
        HWND popup = FindWindowW(u"#32768", nullptr);
        ASSERT_NE(popup, nullptr);
        GetWindowRect(popup, &popupRect);
        popupDump = dumpOf(popup);
        tap(centreOf(popupDump, "item 40007 "));
    });
    pump();
    EXPECT_NE(popupDump.find("\"Fast Task Entry...\""), std::string::npos) << popupDump;
    EXPECT_EQ(popupRect.bottom, 320 - kMenuBarHeight) << "bottom-aligned on the bar's top";
    ASSERT_FALSE(heard.empty());
    // The owner must hear of the opening before any command, since this message is its chance to
    // update the items. Its wParam is the handle of the pop-up, which shows that Tools was opened
    // and not New.
    EXPECT_EQ(heard.front().first, static_cast<UINT>(WM_INITMENUPOPUP));
    EXPECT_EQ(reinterpret_cast<HMENU>(heard.front().second), toolsMenu);
    EXPECT_EQ(commands(), std::vector<UINT>{40007});
}

TEST_F(MenuBarTest, HoldingAButtonShowsItsTipAndSendsNothing) {
    std::string tipDump;
    bool tipGone = false;
    withPerson([&] {
        POINT week = button(41001);
        idle();
        // The second argument makes the press count as a hold at once, so the test need not wait
        // for the delay.
        user::input::stylusDown(week, true);
        idle();
        // The tip is looked for while the stylus is still down, because lifting it must take the
        // tip away again.
        HWND tip = FindWindowW(u"tooltips_class32", nullptr);
        ASSERT_NE(tip, nullptr);
        tipDump = dumpOf(tip);
        user::input::stylusUp(week);
        idle();
        tipGone = FindWindowW(u"tooltips_class32", nullptr) == nullptr;
    });
    pump();
    EXPECT_NE(tipDump.find("tooltip \"Week View\""), std::string::npos) << tipDump;
    EXPECT_TRUE(tipGone);
    EXPECT_TRUE(commands().empty());
    // Lifting after a hold must not count as a tap: no command is sent and the check-group button
    // stays unpressed.
    EXPECT_FALSE(SendMessageW(bar, TB_ISBUTTONCHECKED, 41001, 0));
}

TEST_F(MenuBarTest, TheBarGoesWithItsWindow) {
    // The bar is owned by this window, and destroying an owner destroys the windows it owns.
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(bar));
}

TEST(ShellMenuBar, EmptyBarsAndBadRequests) {
    // Its own class: run alone, no fixture has registered one.
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"LonelyBarOwner";
    RegisterClassW(&wc);
    HWND owner = CreateWindowExW(0, u"LonelyBarOwner", u"lonely", WS_VISIBLE, 0, 26, 240, 294, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    SHMENUBARINFO info{};
    info.cbSize = 36;
    info.hwndParent = owner;
    info.dwFlags = SHCMBF_EMPTYBAR;
    ASSERT_TRUE(SHCreateMenuBar(&info));
    ASSERT_NE(info.hwndMB, nullptr);
    EXPECT_EQ(SendMessageW(info.hwndMB, TB_BUTTONCOUNT, 0, 0), 0);
    RECT r;
    GetWindowRect(owner, &r);
    // The owner was made from 26 with a height of 294, so its bottom was at 320; creating the bar
    // must have moved it up by the bar's height.
    EXPECT_EQ(r.bottom, 320 - kMenuBarHeight) << "the window makes room for its bar";
    EXPECT_TRUE(CommandBar_Show(info.hwndMB, FALSE));
    EXPECT_FALSE(IsWindowVisible(info.hwndMB));

    // Both bad requests start as copies of the one that worked, so a refusal is down to the fields
    // changed here. This one claims a size of 20 in place of 36.
    SHMENUBARINFO small = info;
    small.cbSize = 20;
    EXPECT_FALSE(SHCreateMenuBar(&small));
    SHMENUBARINFO missing = info;
    // Without the empty-bar flag the call has to find the resource named by nToolBarId, and there
    // is none with this number.
    missing.dwFlags = 0;
    missing.nToolBarId = 9999;
    EXPECT_FALSE(SHCreateMenuBar(&missing)) << "no such menu bar resource";
    EXPECT_EQ(CommandBar_AddBitmap(owner, nullptr, 106, 4, 16, 16), -1) << "not a menu bar";
    DestroyWindow(owner);
}

} // namespace
