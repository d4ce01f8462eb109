// Modal and modeless dialogs from templates: creation, WM_INITDIALOG, the item calls, keys, the
// modal loop and its owner.
#include <gtest/gtest.h>

#include <map>

#include "dialog_test_driver.h"
#include "message_log.h"
#include "user/dialog_manager.h"
#include "user/dialog_template.h"
#include "user/dialog_units.h"
#include "windows.h"
#include "winuser_shell.h"

using namespace dialog_driver;
using namespace user;

namespace {

// Stand-ins for the button and edit controls, with the dialog codes the real ones answer.
LRESULT CALLBACK testButton(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_GETDLGCODE: {
        // The button type is a number in the low style bits, not a set of flags, so it is masked
        // out and compared whole.
        DWORD type = static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE)) & BS_TYPEMASK;
        if (type == BS_AUTORADIOBUTTON) {
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        }
        return DLGC_BUTTON | (type == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    }
    case BM_CLICK:
    case WM_LBUTTONUP:
        // The id travels in the low word and BN_CLICKED in the high word; recordingProc reads the
        // low word and so logs each click by control id.
        SendMessageW(GetParent(w), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), BN_CLICKED),
                     reinterpret_cast<LPARAM>(w));
        return 0;
    default:
        return DefWindowProcW(w, m, wp, lp);
    }
}

LRESULT CALLBACK testEdit(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFONT:
        // Keeps the font handle where a test can read it back and compare it with the dialog's own
        // WM_GETFONT answer.
        SetWindowLongW(w, GWL_USERDATA, static_cast<LONG_PTR>(wp));
        return 0;
    default:
        return DefWindowProcW(w, m, wp, lp);
    }
}

void registerTestControls() {
    // The static's initialiser runs once per process, however many tests call this; registering
    // the same class name a second time would fail. One WNDCLASSW serves both classes, with only
    // the procedure and the name changed in between.
    static bool done = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = testButton;
        wc.lpszClassName = u"TestButton";
        RegisterClassW(&wc);
        wc.lpfnWndProc = testEdit;
        wc.lpszClassName = u"TestEdit";
        RegisterClassW(&wc);
        return true;
    }();
    (void)done;
}

constexpr DWORD kVisibleChild = WS_CHILD | WS_VISIBLE;

// The order of the items is the tab order the key tests count on. Enabled tab stops are 1020,
// 1021, 1009 and 1040; 1030 lacks WS_TABSTOP and 1022 is disabled. WS_GROUP on 1009 opens the
// radio group and WS_GROUP on 1040 closes it, which leaves 1009 and 1010 for the arrows.
DialogTemplateBuilder sample(DWORD extraStyle = 0) {
    DialogTemplateBuilder b(WS_POPUP | WS_CAPTION | extraStyle, 0, 0, 159, 113, u"Daywarden");
    b.item(u"TestEdit", u"first", 1020, kVisibleChild | WS_TABSTOP | WS_GROUP, 23, 2, 116, 12)
        .item(u"TestEdit", u"not a stop", 1030, kVisibleChild, 23, 20, 116, 12)
        .item(u"TestButton", u"+", 1021, kVisibleChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 140, 2, 17, 12)
        .item(u"TestButton", u"off", 1022, kVisibleChild | WS_TABSTOP | WS_DISABLED, 140, 20, 17, 12)
        .item(u"TestButton", u"r1", 1009, kVisibleChild | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 2, 40,
              60, 10)
        .item(u"TestButton", u"r2", 1010, kVisibleChild | BS_AUTORADIOBUTTON, 2, 52, 60, 10)
        .item(u"TestEdit", u"after", 1040, kVisibleChild | WS_TABSTOP | WS_GROUP, 2, 70, 60, 12);
    return b;
}

// Holds what recordingProc heard and, in endOn, the script it follows: a command listed there ends
// the dialog with the mapped result, and any other command is only recorded.
struct Seen {
    HWND dialog = nullptr;
    int initFocusId = 0;
    LPARAM initParam = 0;
    bool ownerEnabledInside = true;
    std::vector<UINT> commands;
    std::map<UINT, INT_PTR> endOn; // command -> result
};
// A dialog procedure is a plain function with no object behind it, so it reaches the running
// test's record through this pointer. SetUp must set it before a dialog is created.
Seen* seen = nullptr;

BOOL CALLBACK recordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        seen->dialog = dialog;
        seen->initFocusId = GetDlgCtrlID(reinterpret_cast<HWND>(wParam));
        seen->initParam = lParam;
        return TRUE;
    }
    if (message == WM_COMMAND) {
        UINT id = LOWORD(wParam);
        seen->commands.push_back(id);
        seen->ownerEnabledInside = IsWindowEnabled(GetWindow(dialog, GW_OWNER)) != FALSE;
        if (auto it = seen->endOn.find(id); it != seen->endOn.end()) {
            EndDialog(dialog, it->second);
        }
        return TRUE;
    }
    return FALSE;
}

class DialogBox : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestControls();
        seen = &record;
        owner = testing_user::createOwner();
        testing_user::pump();
    }
    void TearDown() override {
        DestroyWindow(owner);
        // The queue is drained while `seen` is still set, because recordingProc dereferences it
        // without a check.
        testing_user::pump();
        seen = nullptr;
    }
    // Runs the dialog modally on the calling thread while `person` acts on a second one.
    // whileModal returns only after both are done, so the result and whatever `person` captured by
    // reference can then be read without a lock.
    INT_PTR run(const DialogTemplateBuilder& b, const std::function<void()>& person) {
        INT_PTR result = 0;
        whileModal([&] { result = DialogBoxIndirectParamW(nullptr, b.get(), owner, recordingProc, 4711); },
                   person);
        return result;
    }
    HWND owner = nullptr;
    Seen record;
};

TEST_F(DialogBox, InitDialogGetsTheParamAndFirstStopAndTheResultComesBack) {
    // 42 differs from IDOK itself, so the test can tell EndDialog's value from the command id.
    record.endOn[IDOK] = 42;
    DialogTemplateBuilder b = sample();
    std::string dump;
    RECT editRect{};
    int focusInside = 0;
    bool ownerEnabled = true;
    INT_PTR result = run(b, [&] {
        // record.dialog is filled in during WM_INITDIALOG on the other thread, so the dialog has
        // to settle before it is looked at.
        idle();
        ownerEnabled = IsWindowEnabled(owner) != FALSE;
        focusInside = GetDlgCtrlID(focusOf(record.dialog));
        WCHAR cls[16];
        GetClassNameW(record.dialog, cls, 16);
        dump = crt::toUtf8(cls);
        GetWindowRect(GetDlgItem(record.dialog, 1020), &editRect);
        // Posted rather than sent, so the modal thread handles it in its own loop and this thread
        // does not wait for the dialog to end.
        PostMessageW(record.dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, 42);
    EXPECT_EQ(record.initParam, 4711);
    EXPECT_EQ(record.initFocusId, 1020);
    EXPECT_EQ(focusInside, 1020) << "WM_INITDIALOG's TRUE focuses the first tab stop";
    EXPECT_EQ(dump, "Dialog");
    EXPECT_FALSE(ownerEnabled) << "the owner is disabled while the dialog runs";
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(record.dialog)) << "the dialog is destroyed when it ends";
    // 23,2 116x12 dialog units from the owner's client origin (0, 26).
    RECT expected = dialogUnitsToPixels(RECT{23, 2, 139, 14}, SIZE{6, 13});
    // Sizes are compared, not positions. Each edge is rounded by itself: 23 units give 34.5, so 35
    // pixels, and 139 give 208.5, so 209, which makes the width 174; 2 and 14 units down give 3
    // and 23, a height of 20.
    EXPECT_EQ(editRect.right - editRect.left, expected.right - expected.left);
    EXPECT_EQ(editRect.bottom - editRect.top, expected.bottom - expected.top);
}

TEST_F(DialogBox, ItemCallsReachTheControls) {
    DialogTemplateBuilder b = sample(WS_VISIBLE);
    // The modeless call returns with the dialog standing and runs no loop, so the item calls below
    // are made straight from the test's thread. The test also has to destroy the dialog itself.
    HWND dialog = CreateDialogIndirectParamW(nullptr, b.get(), owner, recordingProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog));
    WCHAR text[32];
    EXPECT_EQ(GetDlgItemTextW(dialog, 1020, text, 32), 5u);
    EXPECT_EQ(std::u16string(text), u"first");
    EXPECT_TRUE(SetDlgItemTextW(dialog, 1020, u"typed"));
    EXPECT_EQ(SendDlgItemMessageW(dialog, 1020, WM_GETTEXTLENGTH, 0, 0), 5);
    // A missing control yields length 0 and also empties the buffer, which still held "first" from
    // the read above.
    EXPECT_EQ(GetDlgItemTextW(dialog, 999, text, 32), 0u);
    EXPECT_EQ(text[0], 0);
    EXPECT_NE(GetWindowLongW(GetDlgItem(dialog, 1020), GWL_USERDATA), 0) << "controls get the dialog's font";
    EXPECT_EQ(SendMessageW(dialog, WM_GETFONT, 0, 0), GetWindowLongW(GetDlgItem(dialog, 1020), GWL_USERDATA));

    struct IntCase {
        const char16_t* text;
        BOOL isSigned;
        BOOL ok;
        UINT value;
    };
    // 4294967296 is 2 to the 32nd, one more than a UINT holds. Wrapping would give 0 as well, so
    // only the ok flag tells the overflow from a real zero. Spaces around a number are accepted,
    // but trailing letters are not.
    const IntCase cases[] = {
        {u"259", FALSE, TRUE, 259},       {u"-5", TRUE, TRUE, static_cast<UINT>(-5)},
        {u"-5", FALSE, FALSE, 0},         {u" 7 ", FALSE, TRUE, 7},
        {u"12x", FALSE, FALSE, 0},        {u"", FALSE, FALSE, 0},
        {u"4294967296", FALSE, FALSE, 0},
    };
    for (const auto& c : cases) {
        SetDlgItemTextW(dialog, 1020, c.text);
        // Starts as neither TRUE nor FALSE, so a call that leaves the flag unwritten fails the
        // comparison in every case.
        BOOL ok = -1;
        EXPECT_EQ(GetDlgItemInt(dialog, 1020, &ok, c.isSigned), c.value) << crt::toUtf8(c.text);
        EXPECT_EQ(ok, c.ok) << crt::toUtf8(c.text);
    }
    // The TRUE makes the value signed; read as unsigned, the same bits would be 4294967293.
    SetDlgItemInt(dialog, 1020, static_cast<UINT>(-3), TRUE);
    GetDlgItemTextW(dialog, 1020, text, 32);
    EXPECT_EQ(std::u16string(text), u"-3");

    RECT r{4, 8, 8, 16};
    ASSERT_TRUE(MapDialogRect(dialog, &r));
    // The base units come from the dialog's own font, so the expectation holds whatever face is
    // installed. With a base of 6 by 13, a right edge of 8 units becomes 8 * 6 / 4 = 12 pixels.
    RECT expected = dialogUnitsToPixels(RECT{4, 8, 8, 16}, baseUnitsOf(dialog));
    EXPECT_EQ(r.right, expected.right);
    EXPECT_EQ(FindWindowW(WC_DIALOG, u"Daywarden"), dialog);
    DestroyWindow(dialog);
}

TEST_F(DialogBox, TabArrowsReturnAndEscapeWorkAsOnTheDevice) {
    struct Case {
        const char* name;
        std::vector<UINT> keys;
        int focusedId;              // after the keys, 0 to skip
        std::vector<UINT> commands; // WM_COMMAND ids the dialog heard
    };
    // Focus starts on 1020. One tab passes 1030 and lands on 1021, the second passes the disabled
    // 1022 and reaches 1009, the third goes to 1040 and the fourth wraps to 1020. Down from 1009
    // gives 1010, and once more wraps to 1009 inside the group. Return clicks 1021 and Escape
    // sends IDCANCEL; neither is in endOn, so the dialog stays open until the posted IDOK.
    const Case cases[] = {
        {"tab skips non-stops and disabled controls", {VK_TAB}, 1021, {}},
        {"tab goes on into the next group", {VK_TAB, VK_TAB}, 1009, {}},
        {"tab wraps round", {VK_TAB, VK_TAB, VK_TAB, VK_TAB}, 1020, {}},
        {"arrows move inside the radio group and click", {VK_TAB, VK_TAB, VK_DOWN}, 1010, {1010}},
        {"arrows stay in their group", {VK_TAB, VK_TAB, VK_DOWN, VK_DOWN}, 1009, {1010, 1009}},
        {"return sends the default button", {VK_RETURN}, 0, {1021}},
        {"escape sends cancel", {VK_ESCAPE}, 0, {IDCANCEL}},
    };
    for (const auto& c : cases) {
        // Assigned in place, so `seen` keeps pointing at the same object while the commands of the
        // previous case are dropped.
        record = Seen{};
        record.endOn[IDOK] = 1;
        int focused = 0;
        run(sample(), [&] {
            for (UINT k : c.keys) {
                press(k);
            }
            focused = GetDlgCtrlID(focusOf(record.dialog));
            PostMessageW(record.dialog, WM_COMMAND, IDOK, 0);
        });
        if (c.focusedId != 0) {
            EXPECT_EQ(focused, c.focusedId) << c.name;
        }
        // Needs at least one recorded command for end() - 1 to be valid; the IDOK posted above
        // supplies it as the last.
        std::vector<UINT> heard(record.commands.begin(), record.commands.end() - 1); // less the final IDOK
        EXPECT_EQ(heard, c.commands) << c.name;
    }
}

TEST_F(DialogBox, ReturnWithoutADefaultButtonSendsIdOk) {
    DialogTemplateBuilder b(WS_POPUP, 0, 0, 100, 50, u"plain");
    b.item(u"TestEdit", u"", 1020, kVisibleChild | WS_TABSTOP, 2, 2, 50, 12);
    record.endOn[IDOK] = 7;
    // Nothing posts IDOK here, so 7 can come back only if Return itself was turned into that
    // command.
    EXPECT_EQ(run(b, [] { press(VK_RETURN); }), 7);
}

TEST_F(DialogBox, ABadTemplateOrAnUnknownControlClassFailsAndFreesTheOwner) {
    DialogTemplateBuilder bad(WS_POPUP, 0, 0, 100, 50, u"bad");
    bad.item(u"NoSuchClass", u"", 1, kVisibleChild, 0, 0, 10, 10);
    // No second thread is needed, since the call fails before a modal loop starts. The checks
    // after it make sure that the owner is enabled and no half-built dialog is left to be found.
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, bad.get(), owner, recordingProc, 0), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(FindWindowW(WC_DIALOG, u"bad"), nullptr);
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, nullptr, owner, recordingProc, 0), -1);
}

TEST_F(DialogBox, EndDialogDuringInitNeverShowsTheDialog) {
    // Static because the lambda below must convert to a plain function pointer, which rules out
    // captures. It is cleared again on the next line since the initialiser runs only once, even if
    // the test is repeated in one process.
    static bool shown = false;
    shown = false;
    DialogTemplateBuilder b(WS_POPUP, 0, 0, 100, 50, u"quick");
    auto proc = [](HWND d, UINT m, WPARAM w, LPARAM) -> BOOL {
        if (m == WM_INITDIALOG) {
            // Ends the dialog before its loop has begun, so the result 3 has to be remembered and
            // the step that shows the window skipped.
            EndDialog(d, 3);
            return TRUE;
        }
        // A nonzero wParam means the window is being shown; zero would mean it is being hidden.
        if (m == WM_SHOWWINDOW && w) {
            shown = true;
        }
        return FALSE;
    };
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, b.get(), owner, proc, 0), 3);
    EXPECT_FALSE(shown);
}

} // namespace
