// The busy-day scan and its thread: which days a request asks about and where their bits go, the
// stop flag, and the delivery to the calendar window when the user-interface thread restarts or
// goes away while the worker is in the middle of a day or of its delivery.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <commctrl.h>

#include "controls/control.h"
#include "core/dates.h"
#include "month_test_fixture.h"
#include "support/temp_device.h"
#include "views/month/busy_day_worker.h"
#include "views/month/month_calendar_window.h"
#include "views/month/worker_thread.h"

namespace {

using support::makeTime;

std::vector<std::string> scannedDays(const SYSTEMTIME& start, int months, bool* finished = nullptr) {
    std::vector<std::string> days;
    BusyDayMasks masks{};
    const bool done = scanBusyDays(
        start, months,
        [&](const SYSTEMTIME& d) {
            days.push_back(isoDay(d));
            return false;
        },
        [] { return false; }, masks);
    if (finished != nullptr)
        *finished = done;
    return days;
}

TEST(BusyDayScan, AsksFromTheTwentiethOfTheFirstMonthToTheFifteenthOfTheLast) {
    struct Case {
        SYSTEMTIME start;
        int months;
        const char* first;
        const char* last;
        std::size_t count;
    };
    const Case cases[] = {
        {makeTime(2002, 12, 1), 3, "2002-12-20", "2003-02-15", 12 + 31 + 15},
        {makeTime(2003, 11, 1, 17, 30), 3, "2003-11-20", "2004-01-15", 11 + 31 + 15},
        {makeTime(2004, 1, 1), 3, "2004-01-20", "2004-03-15", 12 + 29 + 15},
        {makeTime(2003, 1, 1), 2, "2003-01-20", "2003-02-15", 12 + 15},
        {makeTime(2003, 1, 1), 7, "2003-01-20", "2003-03-15", 12 + 28 + 15}, // cut to three masks
    };
    for (const Case& c : cases) {
        const std::vector<std::string> days = scannedDays(c.start, c.months);
        ASSERT_EQ(days.size(), c.count) << c.first;
        EXPECT_EQ(days.front(), c.first);
        EXPECT_EQ(days.back(), c.last);
    }
    bool finished = false;
    EXPECT_TRUE(scannedDays(makeTime(2003, 1, 1), 0, &finished).empty()) << "an empty request asks nothing";
    EXPECT_TRUE(finished);
    EXPECT_TRUE(scannedDays(SYSTEMTIME{}, 3).empty()) << "a start that is no date asks nothing";
}

TEST(BusyDayScan, EachMonthOfTheRequestHasItsMaskAcrossTheYearsEnd) {
    BusyDayMasks masks{};
    masks.fill(0xFFFFFFFF); // the scan starts from empty masks
    const std::vector<std::string> busy = {"2002-12-25", "2002-12-31", "2003-01-01", "2003-02-15"};
    ASSERT_TRUE(scanBusyDays(
        makeTime(2002, 12, 1), 3,
        [&](const SYSTEMTIME& d) { return std::find(busy.begin(), busy.end(), isoDay(d)) != busy.end(); },
        [] { return false; }, masks));
    EXPECT_EQ(masks[0], (1u << 24) | (1u << 30));
    EXPECT_EQ(masks[1], 1u);
    EXPECT_EQ(masks[2], 1u << 14);
}

TEST(BusyDayScan, AStopEndsTheScanBeforeTheNextDay) {
    int asked = 0;
    BusyDayMasks masks{};
    EXPECT_FALSE(scanBusyDays(
        makeTime(2003, 1, 1), 3,
        [&](const SYSTEMTIME&) {
            ++asked;
            return true;
        },
        [&] { return asked == 4; }, masks));
    EXPECT_EQ(asked, 4);
}

// A thread whose work waits for the stop flag, or ends at once with a code.
class TestThread : public WorkerThread {
public:
    ~TestThread() override { stopThread(); }
    DWORD run() override {
        started = true;
        while (waitForStop && !stopRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 7;
    }
    std::atomic<bool> waitForStop = true;
    std::atomic<bool> started = false;
};

TEST(WorkerThreadTest, StopSetsTheFlagWaitsForTheThreadAndLetsItsHandleGo) {
    TestThread thread;
    EXPECT_FALSE(thread.stopThread()) << "no thread yet";
    EXPECT_FALSE(thread.isRunning());
    ASSERT_TRUE(thread.startThread());
    while (!thread.started)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(thread.isRunning());
    EXPECT_TRUE(thread.stopThread());
    EXPECT_FALSE(thread.hasThread());
    EXPECT_FALSE(thread.isRunning());

    // A thread that ends by itself keeps its handle, with run's result as its exit code.
    thread.waitForStop = false;
    ASSERT_TRUE(thread.startThread());
    EXPECT_FALSE(thread.stopRequested()) << "a start clears the flag";
    ASSERT_EQ(WaitForSingleObject(thread.thread(), 5000), WAIT_OBJECT_0);
    EXPECT_FALSE(thread.isRunning());
    ASSERT_TRUE(thread.hasThread());
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread.thread(), &code));
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(GetThreadPriority(thread.thread()), THREAD_PRIORITY_NORMAL);
}

// A calendar window of its own in the suite's frame, with a day test the test steers: a gate that
// holds the worker inside a day's query, and the one day of the month that counts as busy.
class BusyDayDeliveryTest : public MonthViewTest {
protected:
    void SetUp() override {
        MonthViewTest::SetUp();
        ASSERT_NE(calendar.create(frame, RECT{0, 0, 168, 136}, nullptr, WS_CHILD | WS_VISIBLE), nullptr);
        SYSTEMTIME shown = makeTime(2003, 1, 31);
        calendar.send(MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&shown));
    }
    void TearDown() override {
        if (calendar.window() != nullptr)
            calendar.destroy();
        calendar.stopWorker();
        MonthViewTest::TearDown();
    }

    bool dayTest(const SYSTEMTIME& day) {
        ++calls;
        if (!open) {
            held = true;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!open && !calendar.worker().stopRequested() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return busyDay == 0 || day.wDay == busyDay;
    }

    // What the control asks when January is shown: December to February.
    void request() {
        NMDAYSTATE state{};
        state.nmhdr.hwndFrom = calendar.window();
        state.nmhdr.code = MCN_GETDAYSTATE;
        state.stStart = makeTime(2002, 12, 1);
        state.cDayState = 3;
        calendar.send(OCM_NOTIFY, 0, reinterpret_cast<LPARAM>(&state));
    }
    // The posted restart, taken from the queue.
    void dispatchPosted() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    // Starts a scan held on its first day until this thread has stopped taking messages, so that
    // its delivery cannot be answered before the test wants it to be.
    void startHeldThenLetGo() {
        open = false;
        request();
        dispatchPosted();
        waitUntil([&] { return held.load(); });
        open = true;
    }
    template <class Condition> static void waitUntil(Condition condition) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(condition());
    }
    std::string bold() {
        const std::u16string line = controls::describeControl(calendar.window());
        const std::string state(line.begin(), line.end());
        return state.substr(state.find("bold ") + 5);
    }
    void finish() {
        if (calendar.worker().hasThread()) {
            ASSERT_EQ(WaitForSingleObject(calendar.worker().thread(), 10000), WAIT_OBJECT_0);
        }
        dispatchPosted();
    }

    static constexpr int DaysPerRequest = 12 + 31 + 15;
    std::atomic<int> calls = 0;
    std::atomic<bool> open = true;
    std::atomic<bool> held = false;
    std::atomic<int> busyDay = 0;
    MonthCalendarWindow calendar{[this](const SYSTEMTIME& day) { return dayTest(day); }};
};

TEST_F(BusyDayDeliveryTest, TheWorkerRunsBelowNormalAndDeliversTheMasksOfTheRequest) {
    busyDay = 22;
    request();
    EXPECT_EQ(calendar.pendingMonths(), 3);
    EXPECT_EQ(isoDay(calendar.pendingStart()), "2002-12-01");
    dispatchPosted();
    ASSERT_TRUE(calendar.worker().hasThread());
    EXPECT_EQ(GetThreadPriority(calendar.worker().thread()), THREAD_PRIORITY_BELOW_NORMAL);
    finish();
    EXPECT_EQ(calls, DaysPerRequest);
    // 22 December lies outside January's grid, which begins on 29 December.
    EXPECT_EQ(bold(), "2003-01-22");
}

TEST_F(BusyDayDeliveryTest, ARestartBeforeAnyRequestAsksNothingAndClearsTheBoldDays) {
    MONTHDAYSTATE states[3] = {0, 1u << 21, 0};
    calendar.send(MCM_SETDAYSTATE, 3, reinterpret_cast<LPARAM>(states));
    ASSERT_EQ(bold(), "2003-01-22");
    calendar.send(UM_BUSYDAYS);
    finish();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(bold(), "none") << "day states for zero months";
}

TEST_F(BusyDayDeliveryTest, ARestartDuringADaysQueryWaitsForThatDayAndTheOldScanDeliversNothing) {
    open = false;
    request();
    dispatchPosted();
    waitUntil([&] { return held.load(); });
    // The restart stops the held scan; the new one is held too, until the test lets it go.
    busyDay = 22;
    held = false;
    calendar.send(UM_BUSYDAYS);
    waitUntil([&] { return held.load(); });
    EXPECT_EQ(calls, 2) << "the old scan ended after the day it was on";
    dispatchPosted();
    EXPECT_EQ(bold(), "none");
    open = true;
    finish();
    EXPECT_EQ(bold(), "2003-01-22");
}

TEST_F(BusyDayDeliveryTest, ADeliveryThatMeetsAWaitingRestartIsAnsweredAndDropped) {
    startHeldThenLetGo();
    // This thread does not take messages now: the finished scan blocks in its delivery.
    waitUntil([&] { return calls.load() == DaysPerRequest; });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(calendar.worker().isRunning());
    open = false;
    busyDay = 22;
    calendar.send(UM_BUSYDAYS); // waits for the blocked thread: its send is answered meanwhile
    dispatchPosted();
    EXPECT_EQ(bold(), "none") << "the stopped scan's masks were dropped";
    open = true;
    finish();
    EXPECT_EQ(bold(), "2003-01-22");
}

TEST_F(BusyDayDeliveryTest, AWorkerDeliveringToADestroyedCalendarEndsWithoutHarm) {
    startHeldThenLetGo();
    waitUntil([&] { return calls.load() == DaysPerRequest; });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    HWND gone = calendar.window();
    calendar.destroy();
    EXPECT_FALSE(IsWindow(gone));
    calendar.stopWorker();
    EXPECT_FALSE(calendar.worker().hasThread());
}

} // namespace
