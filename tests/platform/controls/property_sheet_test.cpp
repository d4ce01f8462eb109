// Property sheets as the Options and filter sheets use them: pages created when first shown, the
// sheet callback, tabs at the bottom, Done applying only the pages that were shown, a page keeping
// the sheet open; and the tab control's layout.
#include <gtest/gtest.h>

#include "aygshell.h"
#include "controls/common_controls.h"
#include "controls/tab_control.h"
#include "platform/user/dialog_test_driver.h"
#include "user/dialog_manager.h"
#include "user/dialog_template.h"
#include "windows.h"

using namespace dialog_driver;

namespace {

// What the callbacks record and the answers they give. The answers can be changed while a sheet is
// open, since they are read anew at each notification.
struct Log {
    std::vector<std::string> events;
    // Indexed by page number, the same number that show() puts into each page's lParam.
    LRESULT applyAnswer[2] = {PSNRET_NOERROR, PSNRET_NOERROR};
    bool refuseToLeave = false;
    // Filled in at PSCB_INITIALIZED, so it is null before the sheet is up and stale after it has
    // closed.
    HWND sheet = nullptr;
    bool tabsAtBottom = false;
};
// The callbacks are plain functions without a pointer to the fixture, so they reach its log
// through this. It is set from SetUp to TearDown, and they use it without checking for null.
Log* logged = nullptr;

// A page's WM_INITDIALOG brings its PROPSHEETPAGEW as lParam; the lParam inside that structure is
// the page's index.
int pageOf(LPARAM psp) {
    return static_cast<int>(reinterpret_cast<PROPSHEETPAGEW*>(psp)->lParam);
}

BOOL CALLBACK pageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        int n = pageOf(lParam);
        // Later notifications do not carry the page structure, so the index is kept in the window
        // for them.
        SetWindowLongW(page, GWL_USERDATA, n);
        logged->events.push_back("init " + std::to_string(n));
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* n = reinterpret_cast<NMHDR*>(lParam);
        int me = static_cast<int>(GetWindowLongW(page, GWL_USERDATA));
        std::string what = n->code == PSN_SETACTIVE    ? "setactive"
                           : n->code == PSN_KILLACTIVE ? "killactive"
                           : n->code == PSN_APPLY      ? "apply"
                           : n->code == PSN_RESET      ? "reset"
                                                       : "other";
        logged->events.push_back(what + " " + std::to_string(me));
        EXPECT_EQ(n->hwndFrom, GetParent(page)) << "notifications come from the sheet";
        LRESULT result = 0;
        if (n->code == PSN_APPLY) {
            result = logged->applyAnswer[me];
        } else if (n->code == PSN_KILLACTIVE) {
            // True becomes 1, which tells the sheet that the page must not be left.
            result = logged->refuseToLeave;
        }
        // A dialog procedure's return value only says that the message was handled; the answer
        // itself travels in DWL_MSGRESULT. It is written for every notification, zero included, so
        // an earlier refusal cannot linger.
        SetWindowLongW(page, DWL_MSGRESULT, result);
        return TRUE;
    }
    return FALSE;
}

UINT CALLBACK pageCallback(HWND, UINT message, PROPSHEETPAGEW* page) {
    logged->events.push_back((message == PSPCB_CREATE ? "create " : "release ") +
                             std::to_string(page->lParam));
    // A nonzero answer to PSPCB_CREATE lets the page be created; zero would prevent it.
    return 1;
}

int CALLBACK sheetCallback(HWND sheet, UINT message, LPARAM) {
    if (message == PSCB_GETVERSION) {
        // The version is asked for before there is a window. Were one passed, the different text
        // would break the expected event lists.
        logged->events.push_back(sheet == nullptr ? "version" : "version with a window");
        return COMCTL32_VERSION;
    }
    if (message == PSCB_INITIALIZED) {
        logged->events.push_back("initialized");
        logged->sheet = sheet;
        // The style and size change here, when the tab control exists but the person has not yet
        // acted.
        if (logged->tabsAtBottom) {
            auto tab = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
            SetWindowLongW(tab, GWL_STYLE, GetWindowLongW(tab, GWL_STYLE) | TCS_BOTTOM);
            // As SHInitDialog sizes it: the work area above the menu bar.
            SetWindowPos(sheet, nullptr, 0, 26, 240, 268, SWP_NOZORDER);
        }
    }
    return 0;
}

// The caption serves twice: as the text inside the page and as the dialog caption, from which the
// sheet takes its tab text.
user::DialogTemplateBuilder pageTemplate(const char16_t* caption) {
    user::DialogTemplateBuilder b(WS_POPUP | WS_CAPTION, 0, 0, 159, 120, caption);
    b.item(user::kStaticClass, caption, 0xFFFF, WS_CHILD | WS_VISIBLE, 2, 2, 100, 8);
    return b;
}

// A test passes show() a function that plays the person while PropertySheetW is still running.
// That function has to end by closing the sheet with done() or IDCANCEL, or show() does not
// return. Whatever needs a live window is read inside it; results and events are checked
// afterwards.
class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both classes come first: the owner is itself a WC_DIALOG window, and the sheets need the
        // tab control.
        controls::registerControlClasses();
        user::registerDialogClass();
        logged = &log;
        owner = CreateWindowExW(0, WC_DIALOG, u"frame", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr,
                                nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        // The owner goes while the log is still connected, so a callback during its destruction
        // would still find it.
        DestroyWindow(owner);
        logged = nullptr;
    }
    // Returns what PropertySheetW returns: 1 after Done, 0 after Cancel. With usePages the sheet
    // gets the array of page structures instead of ready-made handles.
    INT_PTR show(const std::function<void()>& person, bool usePages = false) {
        PROPSHEETPAGEW pages[2]{};
        for (int i = 0; i < 2; ++i) {
            pages[i].dwSize = sizeof(PROPSHEETPAGEW);
            pages[i].dwFlags = PSP_USECALLBACK | PSP_DLGINDIRECT;
            // PSP_DLGINDIRECT makes this a template in memory, not a resource. The builders are
            // members of the fixture, so the memory outlives the sheet.
            pages[i].pResource = templates[i].get();
            pages[i].pfnDlgProc = pageProc;
            pages[i].lParam = i;
            pages[i].pfnCallback = pageCallback;
        }
        HPROPSHEETPAGE handles[2] = {CreatePropertySheetPageW(&pages[0]),
                                     CreatePropertySheetPageW(&pages[1])};
        PROPSHEETHEADERW header{};
        header.dwSize = sizeof(header);
        header.dwFlags = PSH_USECALLBACK | PSH_NOAPPLYNOW | PSH_MAXIMIZE | (usePages ? PSH_PROPSHEETPAGE : 0);
        header.hwndParent = owner;
        header.pszCaption = u"Daywarden";
        header.nPages = 2;
        if (usePages) {
            header.ppsp = pages;
            // The sheet will make its own pages from the array, so these unused handles are given
            // back. Clearing the log then removes any events this caused.
            DestroyPropertySheetPage(handles[0]);
            DestroyPropertySheetPage(handles[1]);
            log.events.clear();
        } else {
            // From here the sheet owns the handles, and the test does not destroy them; the
            // "release" events at the end of the expected lists come from the sheet.
            header.phpage = handles;
        }
        header.pfnCallback = sheetCallback;
        // No result of PropertySheetW used here is -2, so this value shows that the call never
        // came back; -1 is its failure.
        INT_PTR result = -2;
        whileModal([&] { result = PropertySheetW(&header); }, person);
        return result;
    }
    static void done() {
        // Lets earlier taps and posted messages take effect first, so that Done acts on the page
        // they lead to.
        idle();
        PostMessageW(logged->sheet, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    // Works only while the sheet is open, so it is called from the person's function.
    HWND tabOf() const { return reinterpret_cast<HWND>(sendAcross(log.sheet, PSM_GETTABCONTROL)); }

    Log log;
    HWND owner = nullptr;
    user::DialogTemplateBuilder templates[2] = {pageTemplate(u"General"), pageTemplate(u"Categories")};
};

TEST_F(SheetTest, DoneAppliesOnlyThePageThatWasShown) {
    std::string tabs;
    bool found = false;
    INT_PTR result = show([&] {
        idle();
        // Looked up now, because the window is gone once show() returns.
        found = FindWindowW(WC_DIALOG, u"Daywarden") == log.sheet;
        tabs = dumpOf(tabOf());
        done();
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(found) << "the sheet is a \"Dialog\" window with the sheet's caption";
    EXPECT_NE(tabs.find("tab \"General\" selected"), std::string::npos) << tabs;
    EXPECT_NE(tabs.find("tab \"Categories\" at"), std::string::npos)
        << "the template's caption is the tab text";
    // Page 1 is never created or applied, yet it is released, as the sheet owned its handle all
    // the same. Leaving page 0 comes before applying it.
    std::vector<std::string> expected{"version",      "create 0", "init 0",    "setactive 0", "initialized",
                                      "killactive 0", "apply 0",  "release 0", "release 1"};
    EXPECT_EQ(log.events, expected);
}

TEST_F(SheetTest, ATapOnATabCreatesThePageAndDoneAppliesBoth) {
    // Must be set before show(), since the sheet callback reads it while the sheet is being set
    // up.
    log.tabsAtBottom = true;
    std::string tabs;
    RECT sheetRect{};
    INT_PTR result = show([&] {
        idle();
        tabs = dumpOf(tabOf());
        GetWindowRect(log.sheet, &sheetRect);
        tap(centreOf(tabs, "tab \"Categories\""));
        done();
    });
    EXPECT_EQ(result, 1);
    EXPECT_NE(tabs.find("bottom"), std::string::npos) << tabs;
    POINT tab = centreOf(tabs, "tab \"Categories\"");
    // The sheet runs from 26 to 26 + 268 = 294, so the middle of the tab has to lie below 269.
    EXPECT_GT(tab.y, sheetRect.bottom - 25) << "tabs along the bottom of a full-screen sheet";
    EXPECT_EQ(sheetRect.top, 26);
    // Page 0 is asked whether it may be left before page 1 is created. At Done only the current
    // page gets "killactive", but both shown pages are applied, in page order.
    std::vector<std::string> expected{"version",      "create 0", "init 0",    "setactive 0", "initialized",
                                      "killactive 0", "create 1", "init 1",    "setactive 1", "killactive 1",
                                      "apply 0",      "apply 1",  "release 0", "release 1"};
    EXPECT_EQ(log.events, expected);
}

TEST_F(SheetTest, APageThatRefusesKeepsTheSheetOpenOnIt) {
    log.applyAnswer[1] = PSNRET_INVALID_NOCHANGEPAGE;
    int currentAfterRefusal = -1;
    bool stillOpen = false;
    INT_PTR result = show(
        [&] {
            idle();
            // Shows page 1 once, since a page never shown would not be applied and could not
            // refuse. Going back to page 0 then makes the refusal visible as a change of page.
            PostMessageW(log.sheet, PSM_SETCURSEL, 1, 0);
            idle();
            PostMessageW(log.sheet, PSM_SETCURSEL, 0, 0); // back to the first page, then Done
            done();
            // Waits until Done has been processed; otherwise the checks below could run before the
            // refusal.
            idle();
            stillOpen = IsWindow(log.sheet) != FALSE;
            currentAfterRefusal = static_cast<int>(sendAcross(tabOf(), TCM_GETCURSEL));
            // Without this the second Done would be refused as well and the sheet would stay open
            // for good.
            log.applyAnswer[1] = PSNRET_NOERROR;
            done();
        },
        true);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(currentAfterRefusal, 1) << "the refusing page is shown";
    // Once refused and once accepted.
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "apply 1"), 2);
}

TEST_F(SheetTest, APageCanRefuseToBeLeftAndCancelResetsTheShownPages) {
    log.refuseToLeave = true;
    int current = -1;
    INT_PTR result = show([&] {
        idle();
        // The tap asks page 0 whether it may be left. It refuses, so tab 0 stays current and page
        // 1 is not created.
        tap(centreOf(dumpOf(tabOf()), "tab \"Categories\""));
        current = static_cast<int>(sendAcross(tabOf(), TCM_GETCURSEL));
        PostMessageW(log.sheet, WM_COMMAND, IDCANCEL, 0);
    });
    // Cancel closes the sheet even though page 0 still refuses to be left, and the one page that
    // was shown gets a reset instead of an apply.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "init 1"), 0);
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "reset 0"), 1);
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "apply 0"), 0);
}

TEST(PropertySheetErrors, NoPagesOrNoHeaderFail) {
    EXPECT_EQ(PropertySheetW(nullptr), -1);
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof(header);
    // The size is right but nPages is zero, which alone makes the call fail.
    EXPECT_EQ(PropertySheetW(&header), -1);
    PROPSHEETPAGEW small{};
    // Eight bytes cannot hold a page structure, so no handle is made.
    small.dwSize = 8;
    EXPECT_EQ(CreatePropertySheetPageW(&small), nullptr);
}

TEST(TabLayout, TabsRunLeftToRightOnTheChosenEdge) {
    const RECT client{0, 0, 240, 268};
    // The arguments are the text widths, the client area, whether the tabs sit at the bottom, and
    // the text height. Each tab is its text plus padding on both sides, and the next begins
    // exactly where it ends.
    controls::TabLayout top = controls::layoutTabs({40, 60}, client, false, 13);
    int h = controls::tabHeight(13);
    ASSERT_EQ(top.tabs.size(), 2u);
    EXPECT_EQ(top.tabs[0].left, controls::kTabIndent);
    EXPECT_EQ(top.tabs[0].right, controls::kTabIndent + 40 + 2 * controls::kTabPadding);
    EXPECT_EQ(top.tabs[1].left, top.tabs[0].right);
    EXPECT_EQ(top.tabs[0].top, 0);
    EXPECT_EQ(top.display.top, h);
    EXPECT_EQ(top.display.bottom, 268);
    controls::TabLayout bottom = controls::layoutTabs({40}, client, true, 13);
    EXPECT_EQ(bottom.tabs[0].bottom, 268);
    // The tabs take their height from the bottom instead, so the display area runs from 0 to 268 -
    // h rather than from h to 268.
    EXPECT_EQ(bottom.display.bottom, 268 - h);
    EXPECT_EQ(bottom.display.top, 0);
}

} // namespace
