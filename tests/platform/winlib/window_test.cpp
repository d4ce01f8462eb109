// The window base: registration on first use, the object bound from the window's first message,
// the final-message hook, subclassing an existing window and superclassing a window class.
#include <string>
#include <vector>

#include "winlib/thunk_pool.h"
#include "winlib/window.h"
#include "winlib_fixture.h"

using namespace winlib_test;

namespace {

// Function-local static, so the handlers and the tests share one log. SetUp empties it, which lets
// a test compare the whole sequence with an exact list.
std::vector<std::string>& events() {
    static std::vector<std::string> log;
    return log;
}

// Handlers here log their turn or store what they saw in public fields, so a test can check
// afterwards what was true in the middle of a message.
class Frame : public winlib::WindowImpl<Frame> {
public:
    // The static gives every Frame the same class object, which is why a second window needs no
    // second registration.
    static winlib::WindowClass& windowClass() {
        static winlib::WindowClass c{{.name = u"WinlibFrame",
                                      .style = CS_HREDRAW | CS_VREDRAW,
                                      .background = winlib::systemColour(COLOR_WINDOW),
                                      .cursor = IDC_ARROW}};
        return c;
    }
    bool processMessage(winlib::Message& m) override {
        static constexpr winlib::MessageMap map{
            winlib::on(WM_NCCREATE, &Frame::onNcCreate),
            winlib::on(WM_CREATE, &Frame::onCreate),
            winlib::on(WM_USER, &Frame::onDestroyMyself),
            winlib::on(WM_DESTROY, &Frame::onDestroy),
        };
        return map.dispatch(*this, m);
    }
    // The deletion has to stay the last step: the log entry and finalWindow are written while the
    // object still exists, and no member may be touched after it. deleteOnFinal is for frames made
    // with new; those on the stack leave it false.
    void onFinalMessage(HWND window) override {
        events().push_back("final");
        finalWindow = window;
        if (deleteOnFinal) {
            delete this;
        }
    }

    bool failCreate = false;
    bool deleteOnFinal = false;
    HWND boundAtNcCreate = nullptr;
    void* createParam = nullptr;
    HWND finalWindow = nullptr;

private:
    LRESULT onNcCreate(UINT, WPARAM, LPARAM, bool& handled) {
        // Read inside WM_NCCREATE, before create has returned, so a non-null value shows that the
        // object was already bound to the handle when this message came.
        boundAtNcCreate = window();
        handled = false; // the default procedure keeps the title
        return 0;
    }
    LRESULT onCreate(UINT, WPARAM, LPARAM lParam) {
        // For WM_CREATE the lParam points to a CREATESTRUCTW, whose lpCreateParams is the pointer
        // the caller handed to create. The test compares addresses to see that it arrives
        // unchanged.
        createParam = reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams;
        // Answering WM_CREATE with -1 makes the system destroy the new window and return null from
        // the creation call; 0 lets it go on.
        return failCreate ? -1 : 0;
    }
    LRESULT onDestroyMyself(UINT, WPARAM, LPARAM) {
        // DestroyWindow sends WM_DESTROY before it returns, so onDestroy logs "destroy" while this
        // handler is still on the stack, ahead of the entry below.
        DestroyWindow(window());
        // Still inside this handler: the object must not have been let go yet.
        events().push_back(window() != nullptr ? "handler still bound" : "handler lost its window");
        return 0;
    }
    LRESULT onDestroy(UINT, WPARAM, LPARAM) {
        events().push_back("destroy");
        return 0;
    }
};

class WindowTest : public WinlibTest {
protected:
    void SetUp() override {
        WinlibTest::SetUp();
        events().clear();
        // Taken as a baseline, so slots already in use before the test do not count and slotsInUse
        // gives just what the test itself still holds.
        slotsBefore = winlib::detail::ThunkPool::instance().inUse();
    }
    std::size_t slotsInUse() const { return winlib::detail::ThunkPool::instance().inUse() - slotsBefore; }
    std::size_t slotsBefore = 0;
};

TEST_F(WindowTest, TheClassIsRegisteredOnFirstUseAndTheObjectIsBoundFromTheFirstMessage) {
    // Has to come before any create in this test, since creating the window is what registers the
    // class.
    EXPECT_FALSE(Frame::windowClass().registered());
    Frame frame;
    int param = 0;
    // rect takes a size, not a corner: 0, 26, 240, 268 becomes left 0, top 26, right 240, bottom
    // 294. The address of param serves as a recognisable token; its value is not used.
    HWND w = keep(frame.create(nullptr, rect(0, 26, 240, 268), u"Daywarden", WS_VISIBLE | WS_CLIPCHILDREN, 0,
                               0, &param));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(frame.window(), w);
    EXPECT_EQ(frame.boundAtNcCreate, w);
    EXPECT_EQ(frame.createParam, &param);

    WNDCLASSW info{};
    // The lookup goes by instance and name, so it also shows that the class was registered under
    // the instance the fixture gave to the module.
    ASSERT_TRUE(GetClassInfoW(testInstance(), u"WinlibFrame", &info));
    EXPECT_EQ(info.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(info.hbrBackground, winlib::systemColour(COLOR_WINDOW));
    EXPECT_EQ(info.hCursor, LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongW(w, GWL_WNDPROC)), frame.windowProcedure());

    // A second window of the class needs no second registration, and gets a procedure of its own.
    Frame other;
    HWND w2 = keep(other.create(nullptr, rect(0, 26, 100, 100), u"other"));
    ASSERT_NE(w2, nullptr);
    EXPECT_NE(other.windowProcedure(), frame.windowProcedure());
    // Both frames still have their windows here, and each bound object takes one slot.
    EXPECT_EQ(slotsInUse(), 2u);
}

TEST_F(WindowTest, AFailedCreateReturnsNullAndFreesTheObject) {
    Frame frame;
    frame.failCreate = true;
    // onCreate answers -1, so the window is gone again by the time create returns. The two checks
    // below show that the object dropped its handle and gave its slot back.
    EXPECT_EQ(frame.create(nullptr, rect(0, 26, 50, 50)), nullptr);
    EXPECT_EQ(frame.window(), nullptr);
    EXPECT_EQ(slotsInUse(), 0u);
    // The same object can try again.
    frame.failCreate = false;
    EXPECT_NE(keep(frame.create(nullptr, rect(0, 26, 50, 50))), nullptr);

    // The parent handle is the reason for this failure: a WS_CHILD window needs an existing
    // parent. The error code is read straight after create, before another call can replace it.
    Frame orphan;
    HWND notAWindow = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7FFF0));
    EXPECT_EQ(orphan.create(notAWindow, rect(0, 0, 5, 5), nullptr, WS_CHILD), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // The one slot belongs to frame, whose second create succeeded; orphan left none behind.
    EXPECT_EQ(slotsInUse(), 1u);
}

TEST_F(WindowTest, TheFinalMessageWaitsUntilTheHandlerThatDestroyedTheWindowHasReturned) {
    // On the heap because the object deletes itself in onFinalMessage. After the SendMessageW
    // below the pointer dangles, so the checks use the handle and the log.
    auto* frame = new Frame;
    frame->deleteOnFinal = true;
    HWND w = frame->create(nullptr, rect(0, 26, 100, 100), u"self");
    ASSERT_NE(w, nullptr);
    SendMessageW(w, WM_USER, 0, 0);
    EXPECT_FALSE(IsWindow(w));
    // WM_USER reaches onDestroyMyself, its DestroyWindow call logs "destroy", the handler then
    // finds itself still bound, and "final" follows once it has returned. Deleting at "destroy"
    // would leave that handler running on a freed object.
    EXPECT_EQ(events(), (std::vector<std::string>{"destroy", "handler still bound", "final"}));
    EXPECT_EQ(slotsInUse(), 0u);
}

TEST_F(WindowTest, DestroyingAWindowFromOutsideRunsTheFinalMessageOnce) {
    Frame frame;
    HWND w = frame.create(nullptr, rect(0, 26, 100, 100), u"x");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(frame.destroy());
    EXPECT_EQ(events(), (std::vector<std::string>{"destroy", "final"}));
    EXPECT_EQ(frame.finalWindow, w);
    EXPECT_EQ(frame.window(), nullptr);
    // With no window left, a second destroy reports false and has nothing to send.
    EXPECT_FALSE(frame.destroy());
}

// ----------------------------------------------------------------------------------------------
// Subclassing and superclassing, over a plain class of the platform's kind.

LRESULT plainProcedure(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_USER + 1) {
        events().push_back("plain");
        return 42;
    }
    return DefWindowProcW(w, m, wp, lp);
}

// Derives from WindowBase directly and so brings no window class: it is attached to an existing
// window with subclass, or given a class when it calls create.
class Hook : public winlib::WindowBase {
public:
    explicit Hook(std::string name, bool handles = false) : name_(std::move(name)), handles_(handles) {}
    bool processMessage(winlib::Message& m) override {
        static constexpr winlib::MessageMap map{winlib::on(WM_USER + 1, &Hook::onUser)};
        return map.dispatch(*this, m);
    }
    void onFinalMessage(HWND) override { events().push_back(name_ + " final"); }

private:
    LRESULT onUser(UINT, WPARAM, LPARAM, bool& handled) {
        events().push_back(name_);
        // With handles_ false the message goes on to the previous procedure and the 7 is dropped;
        // with true it stops here and the sender gets 7.
        handled = handles_;
        return 7;
    }
    std::string name_;
    bool handles_;
};

class PlainClassTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The zeroed structure leaves hInstance null, and TearDown unregisters with null to match.
        // The style, extra bytes and background are chosen so that the superclass test can
        // recognise them as inherited.
        WNDCLASSW wc{};
        wc.style = CS_DBLCLKS;
        wc.cbWndExtra = 16;
        wc.lpfnWndProc = &plainProcedure;
        wc.hbrBackground = winlib::systemColour(COLOR_BTNFACE);
        wc.lpszClassName = u"WinlibPlain";
        ASSERT_NE(RegisterClassW(&wc), 0);
    }
    void TearDown() override {
        // Must run first: it destroys the kept windows, and UnregisterClassW fails while a window
        // of the class exists.
        WindowTest::TearDown();
        UnregisterClassW(u"WinlibPlain", nullptr);
    }
    HWND plainWindow() {
        return keep(
            CreateWindowExW(0, u"WinlibPlain", u"", 0, 0, 26, 50, 50, nullptr, nullptr, nullptr, nullptr));
    }
};

TEST_F(PlainClassTest, SubclassesStackAndPassOnToThePreviousProcedure) {
    HWND w = plainWindow();
    Hook inner("inner");
    Hook outer("outer");
    ASSERT_TRUE(inner.subclass(w));
    ASSERT_TRUE(outer.subclass(w));
    EXPECT_FALSE(outer.subclass(w)) << "an object holds one window";

    // The hook attached last is called first. Both hooks leave the message unhandled, so it runs
    // from outer through inner to plainProcedure, whose 42 comes back.
    EXPECT_EQ(SendMessageW(w, WM_USER + 1, 0, 0), 42);
    EXPECT_EQ(events(), (std::vector<std::string>{"outer", "inner", "plain"}));

    // The inner hook cannot come out from under the outer one; the outer one can.
    EXPECT_EQ(inner.unsubclass(), nullptr);
    EXPECT_EQ(outer.unsubclass(), w);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongW(w, GWL_WNDPROC)), inner.windowProcedure());
    EXPECT_EQ(inner.unsubclass(), w);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongW(w, GWL_WNDPROC)), &plainProcedure);
    EXPECT_EQ(slotsInUse(), 0u);
}

TEST_F(PlainClassTest, AHookThatGoesAwayUnderAnotherStillPassesMessagesOn) {
    HWND w = plainWindow();
    // Declared outside the block so that it outlives inner and still holds inner's procedure as
    // the one to pass on to.
    Hook outer("outer");
    {
        // Set to handle the message: if the destroyed hook were still consulted, the log would
        // show "inner" and the answer would be 7 instead of 42.
        Hook inner("inner", true);
        ASSERT_TRUE(inner.subclass(w));
        ASSERT_TRUE(outer.subclass(w));
    }
    events().clear();
    EXPECT_EQ(SendMessageW(w, WM_USER + 1, 0, 0), 42);
    EXPECT_EQ(events(), (std::vector<std::string>{"outer", "plain"}));
    // Until now inner's slot had to stay in use, because outer still called through it.
    DestroyWindow(w);
    EXPECT_EQ(events().back(), "outer final");
    EXPECT_EQ(slotsInUse(), 0u) << "the orphaned procedure is freed with the window";
}

TEST_F(PlainClassTest, DestroyingASubclassedWindowEndsEveryHook) {
    HWND w = plainWindow();
    Hook inner("inner");
    Hook outer("outer");
    ASSERT_TRUE(inner.subclass(w));
    ASSERT_TRUE(outer.subclass(w));
    DestroyWindow(w);
    // The inner hook has the message last and is done first.
    EXPECT_EQ(events(), (std::vector<std::string>{"inner final", "outer final"}));
    EXPECT_EQ(inner.window(), nullptr);
    EXPECT_EQ(outer.window(), nullptr);
    EXPECT_FALSE(inner.subclass(nullptr));
}

// Hook is the base here, and WindowImpl passes the constructor's argument on to it, so the
// inherited handler logs "extended".
class Extended : public winlib::WindowImpl<Extended, Hook> {
public:
    Extended() : winlib::WindowImpl<Extended, Hook>("extended") {}
    static winlib::WindowClass& windowClass() {
        // Names just the class to build on; style, extra bytes and background are left out and
        // come from WinlibPlain, as the test checks.
        static winlib::WindowClass c{{.name = u"WinlibExtended", .superclassOf = u"WinlibPlain"}};
        return c;
    }
};

TEST_F(PlainClassTest, ASuperclassTakesTheBaseClassAndPassesOnToItsProcedure) {
    Extended extended;
    HWND w = keep(extended.create(nullptr, rect(0, 26, 50, 50)));
    ASSERT_NE(w, nullptr);
    // Hook's handler logs and declines, and the message then goes to the base class's procedure
    // instead of straight to the default one.
    EXPECT_EQ(SendMessageW(w, WM_USER + 1, 0, 0), 42);
    EXPECT_EQ(events(), (std::vector<std::string>{"extended", "plain"}));

    WCHAR name[32]{};
    GetClassNameW(w, name, 32);
    EXPECT_EQ(std::u16string(name), u"WinlibExtended");
    WNDCLASSW info{};
    ASSERT_TRUE(GetClassInfoW(testInstance(), u"WinlibExtended", &info));
    EXPECT_EQ(info.style, static_cast<UINT>(CS_DBLCLKS));
    EXPECT_EQ(info.cbWndExtra, 16);
    EXPECT_EQ(info.hbrBackground, winlib::systemColour(COLOR_BTNFACE));

    // A window of the superclass made without an object behaves as the base class.
    events().clear();
    // Calls the system directly, so no object is waiting to be bound when the first message comes.
    HWND bare = keep(CreateWindowExW(0, u"WinlibExtended", u"", 0, 0, 26, 5, 5, nullptr, nullptr,
                                     testInstance(), nullptr));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(SendMessageW(bare, WM_USER + 1, 0, 0), 42);
    EXPECT_EQ(events(), (std::vector<std::string>{"plain"}));
}

TEST_F(WindowTest, ASuperclassOfAMissingClassFailsToCreate) {
    winlib::WindowClass missing{{.name = u"WinlibNoBase", .superclassOf = u"NoSuchClass"}};
    Hook hook("x");
    // This form of create takes the class as an argument, which a plain Hook needs as it has no
    // windowClass of its own. The base class is looked up on the way, so its absence shows up as a
    // failed create.
    EXPECT_EQ(hook.create(missing, nullptr, rect(0, 26, 5, 5)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
    EXPECT_EQ(slotsInUse(), 0u);
}

} // namespace
