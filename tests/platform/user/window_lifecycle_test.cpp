// The message order the program relies on when windows are created, destroyed and focused, and
// sent messages between threads.
#include <gtest/gtest.h>

#include <atomic>

#include "message_log.h"
#include "windows.h"

using namespace testing_user;

namespace {

// Makes real window calls and checks the messages they leave in messageLog(). The log is shared
// between tests, so setup empties it, and many tests empty it again just before the step they
// measure. make() creates windows of the logging class and notes their handles, which teardown
// uses to destroy what is left before it pumps the queue. Other tests read back state such as
// geometry, text and focus. In the thread tests a worker sends or posts to a window of the test's
// thread, which has to wait or pump before those messages are handled.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { messageLog().clear(); }
    void TearDown() override {
        // Handles are kept in creation order, so destroying a parent or owner takes later entries
        // with it; IsWindow skips those and the ones a test destroyed itself.
        for (HWND w : made) {
            if (IsWindow(w)) {
                DestroyWindow(w);
            }
        }
        pump();
    }
    // Takes edges, not sizes: the default rectangle {0, 26, 240, 320} becomes a window 240 wide
    // and 320 - 26 = 294 high. The id travels in the menu argument, which for a child window is
    // its control id.
    HWND make(DWORD style, HWND parent = nullptr, int id = 0, RECT r = {0, 26, 240, 320}) {
        HWND w =
            CreateWindowExW(0, logClass(), u"t", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                            parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        made.push_back(w);
        return w;
    }
    std::vector<HWND> made;
};

TEST_F(WindowTest, CreationSendsCreateThenSizeMoveThenShowsAndActivates) {
    HWND w = make(WS_VISIBLE);
    ASSERT_NE(w, nullptr);
    std::vector<UINT> expected{
        WM_NCCREATE,          WM_CREATE,           WM_SIZE,     WM_MOVE,    WM_SHOWWINDOW,
        WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_ACTIVATE, WM_SETFOCUS};
    // messagesOf reduces the log to the listed messages of w, so others sent in between do not
    // disturb the order being compared.
    EXPECT_EQ(messagesOf(w, expected), expected);
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_EQ(GetFocus(), w);
    RECT c;
    GetClientRect(w, &c);
    // The client area is as large as the whole window: nothing is taken off for a frame or
    // caption.
    EXPECT_EQ(c.right, 240);
    EXPECT_EQ(c.bottom, 294);
}

TEST_F(WindowTest, CreateReturningMinusOneFailsAndDestroysTheWindow) {
    // Static because a lambda used as a WNDPROC cannot capture. It keeps the handle WM_CREATE was
    // sent to, since the failed CreateWindowExW returns none to test with IsWindow.
    static HWND seen = nullptr;
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_CREATE) {
            seen = h;
            return -1;
        }
        return DefWindowProcW(h, m, w, l);
    };
    wc.lpszClassName = u"Refuses";
    RegisterClassW(&wc);
    EXPECT_EQ(
        CreateWindowExW(0, u"Refuses", u"", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_FALSE(IsWindow(seen));
}

TEST_F(WindowTest, DestroyGoesParentFirstForDestroyAndChildrenFirstForNcDestroy) {
    HWND top = make(WS_VISIBLE);
    HWND child = make(WS_CHILD | WS_VISIBLE, top, 5, {0, 0, 50, 50});
    HWND grandchild = make(WS_CHILD | WS_VISIBLE, child, 6, {0, 0, 10, 10});
    messageLog().clear();
    ASSERT_TRUE(DestroyWindow(top));
    // sequence keeps the window beside each message, so the order across all three is checked.
    // When a parent gets WM_DESTROY its children still exist; when it gets WM_NCDESTROY they are
    // gone.
    auto seq = sequence({WM_DESTROY, WM_NCDESTROY});
    std::vector<std::pair<HWND, UINT>> expected{{top, WM_DESTROY},        {child, WM_DESTROY},
                                                {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY},
                                                {child, WM_NCDESTROY},    {top, WM_NCDESTROY}};
    EXPECT_EQ(seq, expected);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(grandchild));
}

TEST_F(WindowTest, OwnedWindowsGoBeforeTheirOwner) {
    HWND owner = make(WS_VISIBLE);
    // For a WS_POPUP window this argument names an owner, not a parent, and GetParent returns that
    // owner.
    HWND owned = make(WS_POPUP | WS_VISIBLE, owner);
    EXPECT_EQ(GetParent(owned), owner);
    messageLog().clear();
    DestroyWindow(owner);
    auto seq = sequence({WM_DESTROY});
    ASSERT_EQ(seq.size(), 2u);
    EXPECT_EQ(seq[0].first, owned);
    EXPECT_EQ(seq[1].first, owner);
}

TEST_F(WindowTest, FocusMessagesNameTheOtherWindow) {
    HWND top = make(WS_VISIBLE);
    HWND a = make(WS_CHILD | WS_VISIBLE, top, 1, {0, 0, 10, 10});
    HWND b = make(WS_CHILD | WS_VISIBLE, top, 2, {10, 0, 20, 10});
    SetFocus(a);
    messageLog().clear();
    EXPECT_EQ(SetFocus(b), a);
    // The log is not filtered here: moving the focus between siblings must log these two messages
    // and nothing else.
    ASSERT_EQ(messageLog().size(), 2u);
    EXPECT_EQ(messageLog()[0].window, a);
    EXPECT_EQ(messageLog()[0].message, static_cast<UINT>(WM_KILLFOCUS));
    // WM_KILLFOCUS carries the window that gains the focus, WM_SETFOCUS the one that lost it.
    EXPECT_EQ(reinterpret_cast<HWND>(messageLog()[0].wParam), b);
    EXPECT_EQ(messageLog()[1].window, b);
    EXPECT_EQ(messageLog()[1].message, static_cast<UINT>(WM_SETFOCUS));
    EXPECT_EQ(reinterpret_cast<HWND>(messageLog()[1].wParam), a);
    EXPECT_EQ(GetFocus(), b);
    // A focused child that goes loses the focus first.
    messageLog().clear();
    DestroyWindow(b);
    EXPECT_EQ(messagesOf(b, {WM_KILLFOCUS, WM_DESTROY}), (std::vector<UINT>{WM_KILLFOCUS, WM_DESTROY}));
    // The focus is not handed to the parent, although top still exists.
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowTest, ActivationMovesToTheNextWindowWhenTheActiveOneGoes) {
    HWND first = make(WS_VISIBLE);
    HWND second = make(WS_VISIBLE);
    EXPECT_EQ(GetActiveWindow(), second);
    messageLog().clear();
    DestroyWindow(second);
    EXPECT_EQ(GetActiveWindow(), first);
    auto deactivate = messagesOf(second, {WM_ACTIVATE});
    // The window being destroyed must still hear of its activation change, exactly once.
    ASSERT_EQ(deactivate.size(), 1u);
    EXPECT_EQ(messagesOf(first, {WM_ACTIVATE, WM_SETFOCUS}), (std::vector<UINT>{WM_ACTIVATE, WM_SETFOCUS}));
}

TEST_F(WindowTest, RelationsGeometryAndLongs) {
    HWND top = make(WS_VISIBLE);
    // Child positions count from top's client origin, which is at (0, 26) on the screen.
    HWND a = make(WS_CHILD | WS_VISIBLE, top, 11, {5, 6, 25, 16});
    HWND b = make(WS_CHILD | WS_VISIBLE, top, 12, {30, 0, 40, 10});
    EXPECT_EQ(GetWindow(top, GW_CHILD), b); // the last created is on top
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetDlgItem(top, 11), a);
    EXPECT_EQ(GetDlgCtrlID(b), 12);
    EXPECT_EQ(GetParent(a), top);
    RECT r;
    GetWindowRect(a, &r);
    EXPECT_EQ(r.left, 5);
    // 26 for top plus 6 for the child.
    EXPECT_EQ(r.top, 32);
    POINT p{1, 2};
    ClientToScreen(a, &p);
    EXPECT_EQ(p.x, 6);
    // The client origin of a is (5, 32) on the screen, so (1, 2) becomes (6, 34).
    EXPECT_EQ(p.y, 34);
    // A null source window means the point is in screen coordinates; b starts at x = 30, so 6
    // becomes -24.
    MapWindowPoints(nullptr, b, &p, 1);
    EXPECT_EQ(p.x, 6 - 30);
    int dummy = 0;
    // An address must come back whole, so the slot has to be as wide as a pointer.
    SetWindowLongW(a, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&dummy));
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongW(a, GWL_USERDATA)), &dummy);
    SetWindowTextW(a, u"hello");
    WCHAR text[3];
    // The size of 3 includes the terminator: "he" is copied and 2 returned, while the length query
    // below still reports 5.
    EXPECT_EQ(GetWindowTextW(a, text, 3), 2);
    EXPECT_EQ(std::u16string(text), u"he");
    EXPECT_EQ(GetWindowTextLengthW(a), 5);
    // The two flags make the zero position and size ignored, so only the stacking order changes.
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    // On the screen a covers (5, 32) to (25, 42), so the point is inside it; once a is hidden the
    // same point belongs to top.
    EXPECT_EQ(WindowFromPoint(POINT{6, 33}), a);
    ShowWindow(a, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(a));
    EXPECT_EQ(WindowFromPoint(POINT{6, 33}), top);
}

LRESULT CALLBACK subclassProc(HWND h, UINT m, WPARAM w, LPARAM l);
WNDPROC previous = nullptr;
// Answers one message itself and hands the rest to the procedure it replaced, so the logging
// procedure goes on recording them.
LRESULT CALLBACK subclassProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER + 1) {
        return 42;
    }
    return CallWindowProcW(previous, h, m, w, l);
}

TEST_F(WindowTest, SubclassingAndSuperclassing) {
    HWND w = make(0);
    // SetWindowLongW returns the replaced procedure. It must be stored before subclassProc gets a
    // message it does not answer itself.
    previous =
        reinterpret_cast<WNDPROC>(SetWindowLongW(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(subclassProc)));
    EXPECT_EQ(SendMessageW(w, WM_USER + 1, 0, 0), 42);
    messageLog().clear();
    SendMessageW(w, WM_USER + 2, 0, 0);
    EXPECT_EQ(messagesOf(w, {WM_USER + 2}).size(), 1u); // passed on to the original procedure

    WNDCLASSW info;
    // The copied class data includes the logging procedure, so a class registered from it under a
    // new name logs as well.
    ASSERT_TRUE(GetClassInfoW(nullptr, logClass(), &info));
    info.lpszClassName = u"SuperLog";
    ASSERT_NE(RegisterClassW(&info), 0);
    EXPECT_EQ(RegisterClassW(&info), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    // Class names ignore case: "superlog" finds "SuperLog". The logged WM_CREATE then shows that
    // the copied procedure is in use.
    HWND s = CreateWindowExW(0, u"superlog", u"", 0, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    made.push_back(s);
    EXPECT_EQ(messagesOf(s, {WM_CREATE}).size(), 1u);
}

// The system's dialog class exists from the start: a program may make a plain "Dialog" window (a
// frame, a page's host) before it has ever created a dialog from a template.
TEST(SystemClasses, TheDialogClassIsThereBeforeAnyDialog) {
    WNDCLASSW info{};
    ASSERT_TRUE(GetClassInfoW(nullptr, WC_DIALOG, &info));
    EXPECT_EQ(info.cbWndExtra, DLGWINDOWEXTRA);
    HWND frame =
        CreateWindowExW(0, u"dialog", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(CreateWindowExW(0, WC_DIALOG, u"", WS_CHILD, 0, 0, 5, 5, frame, nullptr, nullptr, nullptr),
              nullptr);
    // This test has no fixture to clean up after it; destroying the frame also destroys its child,
    // whose handle was not kept.
    DestroyWindow(frame);
}

TEST_F(WindowTest, CloseDestroysByDefaultAndQuitEndsTheLoop) {
    HWND w = make(WS_VISIBLE);
    PostMessageW(w, WM_CLOSE, 0, 0);
    PostQuitMessage(7);
    MSG msg;
    int dispatched = 0;
    // WM_CLOSE comes out first and its default handling destroys w. GetMessageW then returns 0 for
    // WM_QUIT, which ends the loop with the exit code in wParam.
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        DispatchMessageW(&msg);
        ++dispatched;
    }
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(IsWindow(w));
    // A lower bound, because the visible window may get other messages besides WM_CLOSE.
    EXPECT_GE(dispatched, 1);
}

// The worker sends to the UI thread while the UI thread waits for the worker to end: the wait must
// answer the sent message, or neither thread ever goes on.
TEST_F(WindowTest, MessageSentFromWorkerIsAnsweredWhileTheThreadWaitsForIt) {
    HWND w = make(0);
    // Static so that the lambda, converted to a plain thread procedure, can reach it without a
    // capture.
    static HWND target;
    target = w;
    static std::atomic<LRESULT> answer{0};
    HANDLE worker = CreateThread(
        nullptr, 0,
        [](LPVOID) -> DWORD {
            answer = SendMessageW(target, WM_GETTEXTLENGTH, 0, 0);
            return 0;
        },
        nullptr, 0, nullptr);
    ASSERT_NE(worker, nullptr);
    // The limit of 5000 ms turns a deadlock into a failed expectation.
    EXPECT_EQ(WaitForSingleObject(worker, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(answer.load(), 1); // the window's title is "t"
    CloseHandle(worker);

    answer = 0;
    worker = CreateThread(
        nullptr, 0,
        [](LPVOID) -> DWORD {
            // The added 10 makes this answer 11, so it cannot be mistaken for the first round's 1.
            answer = SendMessageW(target, WM_GETTEXTLENGTH, 0, 0) + 10;
            return 0;
        },
        nullptr, 0, nullptr);
    DWORD r;
    // With one handle, WAIT_OBJECT_0 + 1 means that messages are waiting: pump them and wait
    // again. The comma expression runs pump() and yields true. The end of the worker or a timeout
    // leaves the loop, and the check below tells them apart.
    do {
        r = MsgWaitForMultipleObjectsEx(1, &worker, 5000, QS_ALLINPUT, 0);
    } while (r == WAIT_OBJECT_0 + 1 && (pump(), true));
    EXPECT_EQ(r, static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(answer.load(), 11);
    CloseHandle(worker);
}

TEST_F(WindowTest, PostedMessagesFromAnotherThreadArriveInOrder) {
    HWND w = make(0);
    static HWND target;
    target = w;
    HANDLE worker = CreateThread(
        nullptr, 0,
        [](LPVOID) -> DWORD {
            for (int i = 0; i < 100; ++i) {
                PostMessageW(target, WM_USER + 5, static_cast<WPARAM>(i), 0);
            }
            return 0;
        },
        nullptr, 0, nullptr);
    // Gives the worker time to finish posting before the single pump below collects the messages.
    WaitForSingleObject(worker, 5000);
    CloseHandle(worker);
    messageLog().clear();
    pump();
    std::vector<WPARAM> seen;
    for (auto& m : messageLog()) {
        if (m.message == WM_USER + 5) {
            seen.push_back(m.wParam);
        }
    }
    // Checks the count first, so that the loop below compares a complete run of 0 to 99.
    ASSERT_EQ(seen.size(), 100u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i], i);
    }
}

} // namespace
