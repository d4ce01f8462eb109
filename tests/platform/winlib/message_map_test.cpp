// Message maps: lines by message, command and notification, a derived map that offers every message
// to its base's first, reflection of child notifications, and a control's default for reflected
// messages it does not handle.
#include <string>
#include <vector>

#include "commctrl.h"
#include "winlib/window.h"
#include "winlib_fixture.h"

using namespace winlib_test;

namespace {

// Sends messages to real windows and checks which map lines ran and what answer came back. The
// frame handlers write their number to one log and return it, so a table row can check route and
// result together. In the second half a parent reflects its child's notifications to a control
// object that has subclassed the child. The control answers with 77 or 78, and the log of the
// child's previous window procedure shows whether anything got past the control. Logs are emptied
// after set-up or before a case, since creating windows sends messages too.
class BaseFrame : public winlib::WindowImpl<BaseFrame> {
public:
    static winlib::WindowClass& windowClass() {
        static winlib::WindowClass c{{.name = u"WinlibMapFrame"}};
        return c;
    }

    bool processMessage(winlib::Message& m) override {
        // The map is one constant table for the class; dispatch gets the object whose handlers are
        // to run.
        static constexpr winlib::MessageMap map{
            winlib::on(WM_USER + 1, &BaseFrame::onShared),
            winlib::on(WM_USER + 3, &BaseFrame::onDeclines),
            winlib::onCommand(100, &BaseFrame::onBaseCommand),
        };
        return map.dispatch(*this, m);
    }

    // The handlers that ran, each by the number it answers.
    std::vector<LRESULT> log;

private:
    LRESULT onShared(UINT, WPARAM, LPARAM) {
        log.push_back(1);
        return 1;
    }
    // This handler form can decline. With handled set to false its answer 3 is dropped and the
    // search goes on, so WM_USER + 3 logs 3, then 12, and returns 12.
    LRESULT onDeclines(UINT, WPARAM, LPARAM, bool& handled) {
        log.push_back(3);
        handled = false;
        return 3;
    }
    LRESULT onBaseCommand(WORD, WORD, HWND) {
        log.push_back(2);
        return 2;
    }
};

// A handler object: records its tag and answers it, whatever the line's handler form.
template <LRESULT tag> struct Record {
    // The parameter pack accepts the arguments of message, command and notification lines alike. A
    // DerivedFrame binds to self through its base, which holds the log.
    LRESULT operator()(BaseFrame& self, auto...) const {
        self.log.push_back(tag);
        return tag;
    }
};

class DerivedFrame : public BaseFrame {
public:
    bool processMessage(winlib::Message& m) override {
        // Lines are tried from the top, so the chain has to stand first for the base to win.
        // Record<10> and Record<20> therefore do not run: BaseFrame answers WM_USER + 1 and
        // command 100 without declining.
        static constexpr winlib::MessageMap map{
            winlib::chain<BaseFrame>(),
            winlib::on(WM_USER + 1, Record<10>{}),
            winlib::on(WM_USER + 2, Record<11>{}),
            winlib::on(WM_USER + 3, Record<12>{}),
            winlib::onRange(WM_APP + 10, WM_APP + 12, Record<13>{}),
            winlib::onCommand(100, Record<20>{}),
            winlib::onCommandRange(200, 202, Record<21>{}),
            winlib::onCommand(300, BN_CLICKED, Record<22>{}),
            winlib::onCommandCode(EN_CHANGE, Record<23>{}),
            winlib::onNotify(7, NM_DBLCLK, Record<30>{}),
            winlib::onNotify(NM_CLICK, Record<31>{}),
            winlib::onNotifyRange(20, 29, Record<32>{}),
        };
        return map.dispatch(*this, m);
    }
};

class MessageMapTest : public WinlibTest {};

TEST_F(MessageMapTest, LinesMatchInOrderAndTheBaseMapSeesEveryMessageFirst) {
    DerivedFrame frame;
    ASSERT_NE(keep(frame.create(nullptr, rect(0, 26, 240, 200), u"frame")), nullptr);

    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        UINT_PTR notifyId; // for WM_NOTIFY: the header's sender id and code
        UINT notifyCode;
        std::vector<LRESULT> log;
        LRESULT result;
    };
    // The frame names itself as the sender, since these lines select by id and code and not by
    // window.
    const HWND sender = frame.window();
    // An empty log with result 0 means that no line matched and default processing answered.
    // Ranges include both ends: 202 still matches 200 to 202, while WM_APP + 13 lies one past
    // WM_APP + 12. MAKEWPARAM puts the command id in the low word and the notification code in the
    // high word, so 300 with BN_SETFOCUS has the right id but misses the line.
    std::vector<Case> cases{
        {"both maps have it: the base's wins", WM_USER + 1, 0, 0, 0, {1}, 1},
        {"only the derived map has it", WM_USER + 2, 0, 0, 0, {11}, 11},
        {"the base's handler passes it on", WM_USER + 3, 0, 0, 0, {3, 12}, 12},
        {"a message range", WM_APP + 11, 0, 0, 0, {13}, 13},
        {"just past the range", WM_APP + 13, 0, 0, 0, {}, 0},
        {"a command the base handles", WM_COMMAND, MAKEWPARAM(100, 0), 0, 0, {2}, 2},
        {"a command id range", WM_COMMAND, MAKEWPARAM(202, BN_CLICKED), 0, 0, {21}, 21},
        {"id and code", WM_COMMAND, MAKEWPARAM(300, BN_CLICKED), 0, 0, {22}, 22},
        {"the id with another code", WM_COMMAND, MAKEWPARAM(300, BN_SETFOCUS), 0, 0, {}, 0},
        {"a code from any id", WM_COMMAND, MAKEWPARAM(4711, EN_CHANGE), 0, 0, {23}, 23},
        {"sender id and code", WM_NOTIFY, 7, 7, NM_DBLCLK, {30}, 30},
        {"the code from another sender", WM_NOTIFY, 8, 8, NM_DBLCLK, {}, 0},
        {"a code from any sender", WM_NOTIFY, 8, 8, NM_CLICK, {31}, 31},
        {"a sender id range, any code", WM_NOTIFY, 25, 25, NM_RETURN, {32}, 32},
    };
    for (const Case& c : cases) {
        frame.log.clear();
        // The header can live on the stack because SendMessageW returns only after the message has
        // been handled.
        NMHDR header{sender, c.notifyId, c.notifyCode};
        LPARAM lParam = c.message == WM_NOTIFY ? reinterpret_cast<LPARAM>(&header) : 0;
        LRESULT result = SendMessageW(frame.window(), c.message, c.wParam, lParam);
        EXPECT_EQ(frame.log, c.log) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
    }
}

TEST_F(MessageMapTest, WhatNoMapHandlesGetsDefaultProcessing) {
    DerivedFrame frame;
    HWND w = keep(frame.create(nullptr, rect(0, 26, 240, 200), u"Daywarden"));
    ASSERT_NE(w, nullptr);
    WCHAR text[32]{};
    // The count leaves out the terminator: the title has nine characters.
    EXPECT_EQ(GetWindowTextW(w, text, 32), 9);
    EXPECT_EQ(std::u16string(text), u"Daywarden");
    SendMessageW(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(w));
    // Default handling of WM_CLOSE destroyed the window, and the object, which lives on, has let
    // go of its handle.
    EXPECT_EQ(frame.window(), nullptr);
}

// A parent that reflects what it does not handle itself, and a child control that handles some
// reflected messages and leaves the rest to the default procedure.
class ReflectingParent : public winlib::WindowImpl<ReflectingParent> {
public:
    static winlib::WindowClass& windowClass() {
        static winlib::WindowClass c{{.name = u"WinlibReflectingParent"}};
        return c;
    }
    bool processMessage(winlib::Message& m) override {
        // The parent's own line comes before the reflection, so NM_RETURN is answered here with 5
        // and the control does not hear of it.
        static constexpr winlib::MessageMap map{
            winlib::onNotify(NM_RETURN, &ReflectingParent::onReturn),
            winlib::reflectNotifications(),
        };
        return map.dispatch(*this, m);
    }
    int returns = 0;

private:
    LRESULT onReturn(int, NMHDR*) {
        ++returns;
        return 5;
    }
};

// Has no window class of its own: it is attached to an existing window with subclass() and then
// sees that window's messages before the previous procedure does.
class ReflectedControl : public winlib::WindowBase {
public:
    bool processMessage(winlib::Message& m) override {
        // defaultReflection stands last so that it gets only the reflected messages the lines
        // above did not take.
        static constexpr winlib::MessageMap map{
            winlib::on(OCM_COMMAND, &ReflectedControl::record),
            winlib::onReflectedNotify(NM_CLICK, &ReflectedControl::onClick),
            winlib::on(OCM_DRAWITEM, &ReflectedControl::record),
            winlib::on(OCM_MEASUREITEM, &ReflectedControl::record),
            winlib::on(OCM_DELETEITEM, &ReflectedControl::record),
            winlib::on(OCM_HSCROLL, &ReflectedControl::record),
            winlib::on(OCM_CTLCOLORBTN, &ReflectedControl::record),
            winlib::defaultReflection(),
        };
        return map.dispatch(*this, m);
    }
    std::vector<UINT> received;

private:
    LRESULT record(UINT message, WPARAM, LPARAM) {
        received.push_back(message);
        return 77;
    }
    // A notification handler is not passed the message number, so it logs OCM_NOTIFY by name. Its
    // answer 78 tells this path from record's 77.
    LRESULT onClick(int, NMHDR*) {
        received.push_back(OCM_NOTIFY);
        return 78;
    }
};

std::vector<UINT>& rawLog() {
    static std::vector<UINT> log;
    return log;
}

// The procedure the child has before it is subclassed. It logs whatever reaches it, so an empty
// log means that the control let nothing through.
LRESULT rawProcedure(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    rawLog().push_back(m);
    return DefWindowProcW(w, m, wp, lp);
}

class ReflectionTest : public WinlibTest {
protected:
    // The order matters: the class must be registered before the child is created, and the child
    // must exist before it can be subclassed. The log is emptied last because creation already
    // sends messages to rawProcedure.
    void SetUp() override {
        WinlibTest::SetUp();
        WNDCLASSW wc{};
        wc.lpfnWndProc = &rawProcedure;
        wc.lpszClassName = u"WinlibRawControl";
        RegisterClassW(&wc);
        ASSERT_NE(keep(parent.create(nullptr, rect(0, 26, 240, 200), u"parent")), nullptr);
        childWindow =
            CreateWindowExW(0, u"WinlibRawControl", u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent.window(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kChildId)), nullptr, nullptr);
        ASSERT_NE(childWindow, nullptr);
        ASSERT_TRUE(control.subclass(childWindow));
        rawLog().clear();
    }
    void TearDown() override {
        // The base teardown goes first, since a class can be unregistered only when no window of
        // it is left.
        WinlibTest::TearDown();
        UnregisterClassW(u"WinlibRawControl", nullptr);
    }

    // Given to the child as its control id, by which the measuring and deleting cases find it.
    static constexpr int kChildId = 42;
    ReflectingParent parent;
    ReflectedControl control;
    HWND childWindow = nullptr;
};

TEST_F(ReflectionTest, ChildNotificationsGoBackToTheSenderAsMessagePlus0x2000) {
    // Each reflected number is the original plus this base: WM_COMMAND, 0x0111, arrives as 0x2111.
    EXPECT_EQ(OCM__BASE, 0x2000u);
    // No handler here draws, so a made-up handle is enough to fill the fields.
    HDC dc = reinterpret_cast<HDC>(static_cast<INT_PTR>(0x1234));
    DRAWITEMSTRUCT draw{ODT_BUTTON, kChildId, 0, ODA_DRAWENTIRE, 0, childWindow, dc, {}, 0};
    MEASUREITEMSTRUCT measure{ODT_BUTTON, kChildId, 0, 0, 0, 0};
    DELETEITEMSTRUCT deletion{ODT_LISTBOX, kChildId, 0, childWindow, 0};
    NMHDR click{childWindow, kChildId, NM_CLICK};
    NMHDR returnKey{childWindow, kChildId, NM_RETURN};
    const LPARAM child = reinterpret_cast<LPARAM>(childWindow);

    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::vector<UINT> received;
        LRESULT result;
    };
    // The target is found differently by kind: from lParam for commands, scrolling and colours,
    // from the structure for notifications and drawing, and by id for measuring and deleting.
    // MEASUREITEMSTRUCT has no window field at all. The two drawing rows pass the same structure,
    // and wParam 0 alone marks the second as a menu item, which is not reflected.
    std::vector<Case> cases{
        {"command from the control", WM_COMMAND, MAKEWPARAM(kChildId, BN_CLICKED), child, {OCM_COMMAND}, 77},
        {"command from a menu (no control)", WM_COMMAND, MAKEWPARAM(kChildId, 0), 0, {}, 0},
        {"notification to its hwndFrom",
         WM_NOTIFY,
         kChildId,
         reinterpret_cast<LPARAM>(&click),
         {OCM_NOTIFY},
         78},
        {"a notification the parent handles itself",
         WM_NOTIFY,
         kChildId,
         reinterpret_cast<LPARAM>(&returnKey),
         {},
         5},
        {"drawing to the item's window",
         WM_DRAWITEM,
         kChildId,
         reinterpret_cast<LPARAM>(&draw),
         {OCM_DRAWITEM},
         77},
        {"drawing of a menu item (wParam 0)", WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw), {}, 0},
        {"measuring to the child with that id",
         WM_MEASUREITEM,
         kChildId,
         reinterpret_cast<LPARAM>(&measure),
         {OCM_MEASUREITEM},
         77},
        {"deleting to the child with that id",
         WM_DELETEITEM,
         kChildId,
         reinterpret_cast<LPARAM>(&deletion),
         {OCM_DELETEITEM},
         77},
        {"scrolling to the bar in lParam", WM_HSCROLL, SB_LINEDOWN, child, {OCM_HSCROLL}, 77},
        {"a colour to the window in lParam",
         WM_CTLCOLORBTN,
         reinterpret_cast<WPARAM>(dc),
         child,
         {OCM_CTLCOLORBTN},
         77},
    };
    for (const Case& c : cases) {
        control.received.clear();
        LRESULT result = SendMessageW(parent.window(), c.message, c.wParam, c.lParam);
        EXPECT_EQ(control.received, c.received) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
    }
    // One row sends NM_RETURN, so the parent's own handler ran once over the whole table.
    EXPECT_EQ(parent.returns, 1);
    // The raw log is not emptied between rows, so this check covers all of them together.
    EXPECT_TRUE(rawLog().empty()) << "the control's own procedure saw a reflected message";
}

TEST_F(ReflectionTest, AReflectedMessageTheControlLeavesGoesToTheDefaultProcedureUnreflected) {
    // A real device context this time, because default colour handling works on it.
    HDC dc = GetDC(parent.window());
    // Asks the default procedure directly, without passing through the control or rawProcedure, to
    // learn what the reflected route has to return.
    LRESULT expected = DefWindowProcW(childWindow, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                      reinterpret_cast<LPARAM>(childWindow));
    // With an expected value of 0, a message nobody handled could pass for a correct answer.
    ASSERT_NE(expected, 0);
    // The parent reflects this to the control, which has no line for it, so defaultReflection
    // turns it back into WM_CTLCOLORSTATIC for the default procedure.
    LRESULT result = SendMessageW(parent.window(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                  reinterpret_cast<LPARAM>(childWindow));
    ReleaseDC(parent.window(), dc);
    EXPECT_EQ(result, expected);
    // Neither the reflected number nor the original reached the control's previous procedure.
    EXPECT_TRUE(rawLog().empty());
}

TEST_F(ReflectionTest, ANotificationFromAWindowThatIsGoneGetsDefaultProcessing) {
    HWND gone = CreateWindowExW(0, u"WinlibRawControl", u"", WS_CHILD, 0, 0, 5, 5, parent.window(), nullptr,
                                nullptr, nullptr);
    // From here on the handle in the header names no window, so there is nothing to reflect to.
    DestroyWindow(gone);
    NMHDR header{gone, 9, NM_CLICK};
    EXPECT_EQ(SendMessageW(parent.window(), WM_NOTIFY, 9, reinterpret_cast<LPARAM>(&header)), 0);
    // The control would have answered NM_CLICK with 78; the notification must not go to it in
    // place of the lost sender.
    EXPECT_TRUE(control.received.empty());
}

} // namespace
