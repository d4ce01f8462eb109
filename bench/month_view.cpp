// The month view on the benchmark calendar (see store_calendar.h): the busy-day computation of a
// three-month request, as the worker runs it, and the view's refresh (the date bar repainted and
// the selected day's list reloaded), as every date change runs it.
//
// Besides Google Benchmark's mean time per call, each reports the median of its own calls
// ("median_ms"): the months and days differ, and the median says what a user typically waits.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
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

struct FilledDevice {
    support::TempDevice device{bench::benchmarkClock()};
    support::TempDir files;
    AppSettings settings;
    std::unique_ptr<PimSession> session;
    BenchFrame frame;

    FilledDevice() {
        if (!device.isOpen())
            bench::fail("no temporary device");
        bench::prepareDevice();
        bench::importCalendar(bench::calendarFile(files.path()));
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        session = std::make_unique<PimSession>(settings);
        if (!session->open(nullptr))
            bench::fail("the session cannot open the store");
        if (!winlib::module().init(user::resources::executableInstance()))
            bench::fail("the window library cannot start");
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_DATE_CLASSES | ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&controls);
        if (frame.create(nullptr, RECT{0, 26, 240, 294}, u"Daywarden", WS_VISIBLE) == nullptr)
            bench::fail("no frame window");
    }
    ~FilledDevice() {
        frame.destroy();
        winlib::module().term();
        session.reset();
        CoUninitialize();
    }
};

FilledDevice& filled() {
    static FilledDevice instance;
    return instance;
}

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
    MonthView view(device.settings, *device.session);
    view.setDate(support::makeTime(2025, 6, 1));
    view.create(device.frame.window(), nullptr);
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

} // namespace
