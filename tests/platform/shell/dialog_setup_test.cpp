// SHInitDialog's sizing and Done button, the SIPPREF control, the out-of-memory box, activation
// and the special folders.
#include <gtest/gtest.h>

#include "aygshell.h"
#include "platform/user/dialog_test_driver.h"
#include "shell/menu_bar_layout.h"
#include "user/dialog_template.h"
#include "windows.h"

using namespace dialog_driver;

namespace {

// Checks the shell helpers against real windows on a 240 by 320 screen: dialogs are made from an
// in-memory template, passed to SHInitDialog, and then judged by their rectangle and extended
// style. The dialog procedure handles nothing, so a change of size or style comes from the call
// under test. The remaining tests make plain windows of the dialog class for the SIPPREF control,
// saved focus and the out-of-memory box, which needs a second thread of action to dismiss it.
BOOL CALLBACK quiet(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

struct Dialogs : ::testing::Test {
    HWND make(DWORD style, HWND parent = nullptr) {
        user::DialogTemplateBuilder b(style, 0, 0, 100, 60, u"Daywarden");
        HWND d = CreateDialogIndirectParamW(nullptr, b.get(), parent, quiet, 0);
        made.push_back(d);
        return d;
    }
    void TearDown() override {
        // Going backwards destroys a page before the sheet it was made on. The IsWindow check
        // passes over a dialog that has already gone, perhaps along with its parent.
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            if (IsWindow(*it)) {
                DestroyWindow(*it);
            }
        }
    }
    std::vector<HWND> made;
};

TEST_F(Dialogs, FullScreenWithDoneButton) {
    struct Case {
        const char* name;
        DWORD flags;
        bool withBar;
        RECT expected;
    };
    // The top edge stays at 26 in each case and just the bottom moves: room for a menu bar is left
    // whether or not the dialog has one yet, and SHIDIF_FULLSCREENNOMENUBAR alone takes the full
    // height to 320.
    const Case cases[] = {
        {"full screen leaves the menu bar's room",
         SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN,
         false,
         {0, 26, 240, 320 - shell::kMenuBarHeight}},
        {"with its own bar too", SHIDIF_SIZEDLGFULLSCREEN, true, {0, 26, 240, 320 - shell::kMenuBarHeight}},
        {"no menu bar asked for", SHIDIF_FULLSCREENNOMENUBAR, false, {0, 26, 240, 320}},
    };
    for (const auto& c : cases) {
        HWND d = make(WS_POPUP | WS_VISIBLE);
        // The bar has to exist before SHInitDialog runs, so that this case shows its room is not
        // taken off twice.
        if (c.withBar) {
            SHMENUBARINFO bar{};
            bar.cbSize = 36;
            bar.hwndParent = d;
            bar.dwFlags = SHCMBF_EMPTYBAR;
            ASSERT_TRUE(SHCreateMenuBar(&bar));
        }
        SHINITDLGINFO info{SHIDIM_FLAGS, d, c.flags};
        ASSERT_TRUE(SHInitDialog(&info)) << c.name;
        RECT r;
        GetWindowRect(d, &r);
        EXPECT_EQ(r.left, c.expected.left) << c.name;
        EXPECT_EQ(r.top, c.expected.top) << c.name;
        EXPECT_EQ(r.right, c.expected.right) << c.name;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
        bool ok = (GetWindowLongW(d, GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN) != 0;
        // Both sides are reduced to a bool, so cases without SHIDIF_DONEBUTTON also prove that the
        // button is absent.
        EXPECT_EQ(ok, (c.flags & SHIDIF_DONEBUTTON) != 0) << c.name;
    }
    // The mask is 0, which marks dwFlags as not filled in, so the call must fail although a flag
    // is set.
    SHINITDLGINFO bad{0, made.front(), SHIDIF_DONEBUTTON};
    EXPECT_FALSE(SHInitDialog(&bad)) << "without SHIDIM_FLAGS";
}

TEST_F(Dialogs, APageHandsTheDoneButtonToItsSheetAndKeepsItsSize) {
    HWND sheet = make(WS_POPUP | WS_VISIBLE);
    // WS_CHILD with the sheet as parent is what makes this dialog a page. The same flags that
    // resize a top-level dialog must then leave its width alone and put the Done button on the
    // sheet.
    HWND page = make(WS_CHILD | WS_VISIBLE | DS_CONTROL, sheet);
    RECT before;
    GetWindowRect(page, &before);
    SHINITDLGINFO info{SHIDIM_FLAGS, page, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
    ASSERT_TRUE(SHInitDialog(&info));
    RECT after;
    GetWindowRect(page, &after);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_TRUE(GetWindowLongW(sheet, GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN);
}

TEST(ShellControls, SipPrefExistsOnceRegistered) {
    // Registers the SIPPREF class; creating a window of an unregistered class would give null
    // below.
    ASSERT_TRUE(SHInitExtraControls());
    HWND owner =
        CreateWindowExW(0, WC_DIALOG, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND sip = CreateWindowExW(0, u"SIPPREF", u"", WS_CHILD, 0, 0, 6, 6, owner, nullptr, nullptr, nullptr);
    EXPECT_NE(sip, nullptr);
    EXPECT_FALSE(IsWindowVisible(sip));
    DestroyWindow(owner);
}

TEST(ShellFolders, TheDocumentsFolderAndUnknownOnes) {
    WCHAR path[MAX_PATH];
    ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, FALSE));
    EXPECT_EQ(std::u16string(path), u"\\My Documents");
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, 0x7777, FALSE));
    // A null buffer must be reported as failure, even for a folder that exists.
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, nullptr, CSIDL_PERSONAL, FALSE));
}

TEST(ShellActivation, FocusComesBackWhenTheWindowIsActivatedAgain) {
    HWND frame = CreateWindowExW(0, WC_DIALOG, u"frame", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr,
                                 nullptr, nullptr, nullptr);
    HWND child = CreateWindowExW(0, WC_DIALOG, u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, frame, nullptr,
                                 nullptr, nullptr);
    SetFocus(child);
    // This one structure carries the state between the calls: deactivation stores the focused
    // window in it and activation reads it back, so it must live across both.
    SHACTIVATEINFO info{};
    info.cbSize = 12;
    ASSERT_TRUE(SHHandleWMActivate(frame, WA_INACTIVE, 0, &info, 0));
    EXPECT_EQ(info.hwndLastFocus, child);
    // Moves the focus off the child, so that finding it there again can only be the work of the
    // WA_ACTIVE call.
    SetFocus(frame);
    ASSERT_TRUE(SHHandleWMActivate(frame, WA_ACTIVE, 0, &info, 0));
    EXPECT_EQ(GetFocus(), child);
    EXPECT_TRUE(SHHandleWMSettingChange(frame, 0, 0, &info));
    DestroyWindow(frame);
}

TEST(ShellBoxes, OutOfMemoryIsAnOkBoxOverItsOwner) {
    HWND owner = CreateWindowExW(0, WC_DIALOG, u"frame", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr,
                                 nullptr, nullptr, nullptr);
    std::string dump;
    // The first function blocks until the box closes, so the second has to find the box and tap it
    // away. The dump is taken while the box is open and checked after it has gone.
    whileModal([&] { SHShowOutOfMemory(owner, 0); },
               [&] {
                   idle();
                   HWND box = FindWindowW(WC_DIALOG, u"Out of Memory");
                   ASSERT_NE(box, nullptr);
                   dump = dumpOf(box);
                   // The quotes are part of the search text, so it matches the button's label and
                   // not some other "OK" in the dump.
                   tap(centreOf(dump, "\"OK\""));
               });
    EXPECT_NE(dump.find("button 1 \"OK\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("icon=error"), std::string::npos);
    DestroyWindow(owner);
}

} // namespace
