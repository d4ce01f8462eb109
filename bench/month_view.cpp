// The month view on the benchmark calendar (see store_calendar.h): the busy-day computation of a
// three-month request, as the worker runs it, and the view's refresh (the date bar repainted and
// the selected day's list reloaded), as every date change runs it.
//
// Besides Google Benchmark's mean time per call, each reports the median of its own calls
// ("median_ms"): the months and days differ, and the median says what a user typically waits.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include <commctrl.h>
#include <objbase.h>
#include <winlib/message_map.h>
#include <winlib/module.h>
#include <winlib/window.h>

#include "call_timer.h"
#include "core/app_settings.h"
#include "core/dates.h"
#include "pim/pim_session.h"
#include "store_calendar.h"
#include "support/calendar_split.h"
#include "sync/sync_engine.h"
#include "sync/vdir_remote.h"
#include "user/resource_module.h"
#include "views/month/busy_day_worker.h"
#include "views/month/month_view.h"

namespace {

class BenchFrame : public winlib::WindowImpl<BenchFrame> {
public:
    static winlib::WindowClass& windowClass() {
        static winlib::WindowClass c{
            {.name = u"MONTHBENCHFRAME", .background = winlib::systemColour(COLOR_WINDOW)}};
        return c;
    }
    bool processMessage(winlib::Message& m) override {
        static constexpr winlib::MessageMap map{winlib::reflectNotifications()};
        return map.dispatch(*this, m);
    }
};

// The device and the session over it, made once for the whole program. It holds no window: it is
// destroyed at exit, and the window system's statics made after it (the screen a window is drawn
// on) are destroyed before it, so a window it owned would be drawn away on freed memory then.
struct FilledDevice {
    support::TempDevice device{bench::benchmarkClock()};
    support::TempDir files;
    AppSettings settings;
    std::unique_ptr<PimSession> session;

    FilledDevice() {
        if (!device.isOpen())
            bench::fail("no temporary device");
        bench::prepareDevice();
        bench::importCalendar(bench::calendarFile(files.path()));
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        session = std::make_unique<PimSession>(settings);
        if (!session->open(nullptr))
            bench::fail("the session cannot open the store");
    }
    ~FilledDevice() {
        session.reset();
        CoUninitialize();
    }
};

FilledDevice& filled() {
    static FilledDevice instance;
    return instance;
}

// The frame a month view is shown in, for the time of one benchmark.
struct ShownFrame {
    BenchFrame frame;

    ShownFrame() {
        if (!winlib::module().init(user::resources::executableInstance()))
            bench::fail("the window library cannot start");
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_DATE_CLASSES | ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&controls);
        if (frame.create(nullptr, RECT{0, 26, 240, 294}, u"Daywarden", WS_VISIBLE) == nullptr)
            bench::fail("no frame window");
    }
    ~ShownFrame() {
        frame.destroy();
        winlib::module().term();
    }
    ShownFrame(const ShownFrame&) = delete;
    ShownFrame& operator=(const ShownFrame&) = delete;
};

using bench::CallTimer;

void pumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

// The request the calendar makes for each month of 2025: its leading month and two more.
void busyDaysThreeMonths(benchmark::State& state) {
    PimSession& session = *filled().session;
    const BusyDayTest busy = [&session](const SYSTEMTIME& day) { return session.dayHasAppointments(day); };
    CallTimer timer;
    int month = 0;
    std::size_t boldDays = 0, requests = 0;
    for (auto _ : state) {
        SYSTEMTIME start = support::makeTime(2024, 12, 1);
        addMonthsToFirst(start, static_cast<SHORT>(month));
        month = (month + 1) % 12;
        BusyDayMasks masks{};
        timer.time([&] {
            scanBusyDays(
                start, 3, busy, [] { return false; }, masks);
        });
        for (MONTHDAYSTATE mask : masks)
            boldDays += static_cast<std::size_t>(__builtin_popcount(mask));
        ++requests;
    }
    timer.report(state);
    state.counters["bold_days"] = static_cast<double>(boldDays) / static_cast<double>(requests);
}
BENCHMARK(busyDaysThreeMonths)->Unit(benchmark::kMillisecond);

// One date change of a shown month view per call (the selection set, the bar and the day list
// refreshed and repainted), on the days of June 2025 in turn.
void monthViewRefresh(benchmark::State& state) {
    FilledDevice& device = filled();
    ShownFrame shown;
    MonthView view(device.settings, *device.session);
    view.setDate(support::makeTime(2025, 6, 1));
    view.create(shown.frame.window(), nullptr);
    view.refresh(RefreshAll);
    pumpMessages();
    CallTimer timer;
    int day = 0;
    for (auto _ : state) {
        SYSTEMTIME date = support::makeTime(2025, 6, static_cast<WORD>(1 + day));
        day = (day + 1) % 30;
        timer.time([&] {
            view.goToDate(date);
            UpdateWindow(view.dayList().window());
            UpdateWindow(view.dateBar().window());
        });
        state.counters["rows"] = static_cast<double>(view.dayList().rowCount());
    }
    timer.report(state);
    // The worker the first paint started; its delivery is answered while the view waits for it.
    view.calendar().stopWorker();
    pumpMessages();
}
BENCHMARK(monthViewRefresh)->Unit(benchmark::kMillisecond);

// The same date changes while a sync writes the store on a thread of its own, as the program's
// background sync does: 2,000 items of a vdir (calgen, 2024) come in, are deleted on the server
// and go out of the store again, round after round, 100 items a transaction.
void monthViewRefreshWhileSyncing(benchmark::State& state) {
    FilledDevice& device = filled();
    support::TempDir files;
    std::filesystem::path vdir = files.path() / "calendar";
    std::filesystem::create_directory(vdir);
    support::RunResult generated = support::run(
        {(std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "calgen")
             .string(),
         "--appointments", "1800", "--series", "100", "--tasks", "100", "--from", "2024", "--years", "1"});
    if (generated.exitCode != 0)
        bench::fail("calgen failed: " + generated.err);
    std::vector<std::string> items = support::splitCalendar(generated.out);
    std::string error;
    std::unique_ptr<calsync::SyncState> syncState = calsync::SyncState::open(device.device.path(), error);
    if (!syncState)
        bench::fail(error);
    calsync::Account account;
    account.name = "bench";
    account.url = vdir.string();
    if (!syncState->account(account.name) && !syncState->addAccount(account))
        bench::fail("the account cannot be added");
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::thread syncing([&] {
        calsync::VdirRemote remote(vdir);
        calsync::SyncOptions options;
        options.takesNewItems = false;
        while (!stop) {
            for (std::size_t i = 0; i < items.size(); ++i)
                std::ofstream(vdir / ("item-" + std::to_string(i) + ".ics"), std::ios::binary) << items[i];
            calsync::SyncSummary in, out;
            std::string fault;
            if (!calsync::syncAccount(*syncState, account, remote, options, in, fault))
                bench::fail("the sync failed: " + fault);
            for (const auto& entry : std::filesystem::directory_iterator(vdir))
                std::filesystem::remove(entry.path());
            if (!calsync::syncAccount(*syncState, account, remote, options, out, fault))
                bench::fail("the sync failed: " + fault);
            ++rounds;
        }
    });
    ShownFrame shown;
    MonthView view(device.settings, *device.session);
    view.setDate(support::makeTime(2025, 6, 1));
    view.create(shown.frame.window(), nullptr);
    view.refresh(RefreshAll);
    pumpMessages();
    CallTimer timer;
    int day = 0;
    for (auto _ : state) {
        SYSTEMTIME date = support::makeTime(2025, 6, static_cast<WORD>(1 + day));
        day = (day + 1) % 30;
        timer.time([&] {
            view.goToDate(date);
            UpdateWindow(view.dayList().window());
            UpdateWindow(view.dateBar().window());
        });
    }
    stop = true;
    syncing.join();
    timer.report(state);
    state.counters["sync_rounds"] = rounds.load();
    view.calendar().stopWorker();
    pumpMessages();
}
BENCHMARK(monthViewRefreshWhileSyncing)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace
