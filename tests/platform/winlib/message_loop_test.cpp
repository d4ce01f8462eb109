// The message loop (filters from the last added to the first, the idle rule, the WM_QUIT exit
// code) and the module's loops by thread.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "winlib/message_loop.h"
#include "winlib/window.h"
#include "winlib_fixture.h"

using namespace winlib_test;

namespace {

// Runs message loops on posted messages and compares the text log that filters, the idle handler
// and the target window write through events(), so that one vector shows who saw what and in which
// order. A message goes to the filters first and reaches the window's map only if none of them
// consumes it. The fixture empties the log and creates the target before each test. The loops end
// through PostQuitMessage, with Watchdog as the fallback. The last test runs no loop and checks
// how the module registers loops by thread.
std::vector<std::string>& events() {
    static std::vector<std::string> log;
    return log;
}

std::string nameOf(UINT message) {
    switch (message) {
    case WM_MOUSEMOVE:
        return "mousemove";
    case WM_SYSTIMER:
        return "systimer";
    case WM_PAINT:
        return "paint";
    case WM_TIMER:
        return "timer";
    default:
        return "user+" + std::to_string(message - WM_USER);
    }
}

class Target : public winlib::WindowImpl<Target> {
public:
    static winlib::WindowClass& windowClass() {
        static winlib::WindowClass c{{.name = u"WinlibLoopTarget"}};
        return c;
    }
    bool processMessage(winlib::Message& m) override {
        static constexpr winlib::MessageMap map{
            winlib::onRange(WM_USER, WM_USER + 99, &Target::onUser),
            winlib::on(WM_PAINT, &Target::onPaint),
        };
        return map.dispatch(*this, m);
    }

private:
    LRESULT onUser(UINT message, WPARAM, LPARAM) {
        events().push_back("window " + nameOf(message));
        return 0;
    }
    // BeginPaint and EndPaint validate the window; without them WM_PAINT would be generated again
    // and again.
    LRESULT onPaint(UINT, WPARAM, LPARAM) {
        PAINTSTRUCT ps;
        BeginPaint(window(), &ps);
        EndPaint(window(), &ps);
        return 0;
    }
};

class Filter : public winlib::MessageFilter {
public:
    Filter(std::string name, UINT consumes) : name_(std::move(name)), consumes_(consumes) {}
    // Logs before it decides, so a consumed message still appears once under this filter's name.
    // Returning true keeps it from the remaining filters and the window.
    bool preTranslateMessage(MSG& message) override {
        if (message.message >= WM_USER && message.message < WM_USER + 100) {
            events().push_back(name_ + " " + nameOf(message.message));
        }
        return message.message == consumes_;
    }

private:
    std::string name_;
    UINT consumes_;
};

// Ends a loop that would otherwise wait for ever, so that a broken rule fails instead of hanging.
class Watchdog {
public:
    // Notes the constructing thread as the one to post to, so it must be created on the thread
    // that runs the loop.
    Watchdog() : thread_(GetCurrentThreadId()), worker_([this] { watch(); }) {}
    ~Watchdog() {
        {
            // Setting the flag under the mutex keeps the wake-up from falling between the worker's
            // test of done_ and its wait.
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        worker_.join();
    }

private:
    void watch() {
        std::unique_lock lock(mutex_);
        // False means that five seconds passed without done_ being set; a spurious wake-up goes
        // back to waiting. The exit code 99 differs from the 0 and 5 the tests expect.
        if (!wake_.wait_for(lock, std::chrono::seconds(5), [this] { return done_; })) {
            PostThreadMessageW(thread_, WM_QUIT, 99, 0);
        }
    }
    DWORD thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    // Declared last so that the mutex, condition and flag exist before the thread starts using
    // them.
    std::thread worker_;
};

class MessageLoopTest : public WinlibTest {
protected:
    void SetUp() override {
        WinlibTest::SetUp();
        events().clear();
        ASSERT_NE(keep(target.create(nullptr, rect(0, 26, 100, 100), u"target", WS_VISIBLE)), nullptr);
        // Works off what creation left in the queue before a test posts its own messages.
        pump();
    }
    Target target;
    winlib::MessageLoop loop;
};

TEST_F(MessageLoopTest, FiltersAreOfferedFromTheLastAddedAndTheFirstToConsumeStopsTheMessage) {
    Filter first("first", WM_USER + 2);
    Filter second("second", WM_USER + 1);
    loop.addFilter(&first);
    loop.addFilter(&second);
    loop.addFilter(&first); // a second add changes nothing
    for (UINT m : {WM_USER + 1, WM_USER + 2, WM_USER + 3}) {
        PostMessageW(target.window(), m, 0, 0);
    }
    PostQuitMessage(5);
    Watchdog watchdog;
    EXPECT_EQ(loop.run(), 5);
    // user+1 stops at second, user+2 passes second and stops at first, and user+3 passes both to
    // the window. Had the repeated add moved first to the end of the list, it would be offered
    // messages before second.
    EXPECT_EQ(events(), (std::vector<std::string>{"second user+1", "second user+2", "first user+2",
                                                  "second user+3", "first user+3", "window user+3"}));

    EXPECT_TRUE(loop.removeFilter(&second));
    EXPECT_FALSE(loop.removeFilter(&second));
    events().clear();
    // With second removed nobody consumes this message: first only takes WM_USER + 2.
    PostMessageW(target.window(), WM_USER + 1, 0, 0);
    PostQuitMessage(0);
    EXPECT_EQ(loop.run(), 0);
    EXPECT_EQ(events(), (std::vector<std::string>{"first user+1", "window user+1"}));
}

// The idle handler posts the next message of a script; after a message that does not arm idle
// processing, a timer (which does) is the only thing that lets the loop go on.
class ScriptedIdle : public winlib::IdleHandler, public winlib::MessageFilter {
public:
    ScriptedIdle(HWND window, std::vector<UINT> script) : window_(window), script_(std::move(script)) {}
    // Plays one step of the script per call, so each further step proves that idle processing ran
    // again. Once the script is used up it ends the loop with exit code 0.
    void onIdle() override {
        events().push_back("idle");
        if (next_ == script_.size()) {
            PostQuitMessage(0);
            return;
        }
        UINT message = script_[next_++];
        // A paint is requested by invalidating the window, as the system generates WM_PAINT from
        // the invalid area.
        if (message == WM_PAINT) {
            InvalidateRect(window_, nullptr, FALSE);
        } else {
            PostMessageW(window_, message, 0, 0);
        }
    }
    bool preTranslateMessage(MSG& message) override {
        if (message.hwnd != window_) {
            return false;
        }
        switch (message.message) {
        case WM_MOUSEMOVE:
        case WM_SYSTIMER:
        case WM_PAINT:
            events().push_back(nameOf(message.message));
            SetTimer(window_, 1, 10, nullptr);
            // Not consumed, so that WM_PAINT still reaches the window and is validated there.
            return false;
        case WM_TIMER:
            events().push_back("timer");
            // Stops the repeating timer after one tick, which leaves exactly one "timer" entry for
            // the step.
            KillTimer(window_, 1);
            return true;
        case WM_USER:
            events().push_back("user");
            return true;
        default:
            return false;
        }
    }

private:
    HWND window_;
    std::vector<UINT> script_;
    std::size_t next_ = 0;
};

TEST_F(MessageLoopTest, IdleRunsOnceTheQueueIsEmptyAndOnlyMessagesOtherThanPaintMouseMoveAndSysTimerReArmIt) {
    ScriptedIdle idle(target.window(), {WM_MOUSEMOVE, WM_SYSTIMER, WM_PAINT, WM_USER});
    loop.addIdleHandler(&idle);
    loop.addFilter(&idle);
    Watchdog watchdog;
    EXPECT_EQ(loop.run(), 0);
    // Four steps give five idle entries, the last being the one that quits. If a paint armed idle
    // processing, "idle" would stand between "paint" and "timer".
    EXPECT_EQ(events(), (std::vector<std::string>{"idle", "mousemove", "timer", "idle", "systimer", "timer",
                                                  "idle", "paint", "timer", "idle", "user", "idle"}));
}

TEST_F(MessageLoopTest, TheModuleKeepsOneLoopPerThread) {
    winlib::Module& m = winlib::module();
    EXPECT_EQ(m.messageLoop(), nullptr);
    ASSERT_TRUE(m.addMessageLoop(&loop));
    winlib::MessageLoop another;
    EXPECT_FALSE(m.addMessageLoop(&another));
    EXPECT_EQ(m.messageLoop(), &loop);

    DWORD uiThread = GetCurrentThreadId();
    // Starts as a non-null value, so the null expected later must have come from the worker's own
    // query.
    winlib::MessageLoop* seenFromWorker = &another;
    winlib::MessageLoop* mainFromWorker = nullptr;
    bool workerAdded = false;
    std::thread worker([&] {
        seenFromWorker = m.messageLoop();
        mainFromWorker = m.messageLoop(uiThread);
        // The main thread was refused a second loop; the same object is accepted here because this
        // thread has none yet.
        workerAdded = m.addMessageLoop(&another);
        m.removeMessageLoop();
    });
    worker.join();
    // The results are read only after join, so the two threads do not touch them at the same time.
    EXPECT_EQ(seenFromWorker, nullptr);
    EXPECT_EQ(mainFromWorker, &loop);
    EXPECT_TRUE(workerAdded);
    // The worker's removal took away only its own entry.
    EXPECT_EQ(m.messageLoop(), &loop);

    // The loop belongs to the fixture and ends with the test, so the module must not keep its
    // address.
    EXPECT_TRUE(m.removeMessageLoop());
    EXPECT_EQ(m.messageLoop(), nullptr);
    EXPECT_FALSE(m.removeMessageLoop());
}

} // namespace
