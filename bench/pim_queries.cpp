// The program's store queries on the benchmark calendar (see store_calendar.h): one day's
// appointments as the agenda asks for them, 31 days of them in a row, the month view's busy-day
// scan over 55 days, and the task list with each of its sort orders.
//
// Besides Google Benchmark's mean time per call, each benchmark reports the median of its own
// calls ("median_ms"): the days differ (a free Sunday against a busy Tuesday), and the median says
// what a user typically waits.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <objbase.h>

#include "call_timer.h"
#include "core/app_settings.h"
#include "core/dates.h"
#include "pim/compare_tasks.h"
#include "pim/pim_session.h"
#include "store_calendar.h"

namespace {

// One device filled with the calendar for the whole program, and the program's session over it.
struct FilledDevice {
    support::TempDevice device{bench::benchmarkClock()};
    support::TempDir files;
    AppSettings settings;
    std::unique_ptr<PimSession> session;
    poom::ImportResult imported;

    FilledDevice() {
        if (!device.isOpen())
            bench::fail("no temporary device");
        bench::prepareDevice();
        imported = bench::importCalendar(bench::calendarFile(files.path()));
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

// Every day of a year: 2025, in the middle of the calendar.
std::vector<SYSTEMTIME> daysOf(WORD year) {
    std::vector<SYSTEMTIME> days;
    SYSTEMTIME day = support::makeTime(year, 1, 1);
    while (day.wYear == year) {
        days.push_back(day);
        addDays(day, 1);
    }
    return days;
}

using bench::CallTimer;

void queryDayOf(benchmark::State& state, WORD year) {
    PimSession& session = *filled().session;
    const std::vector<SYSTEMTIME> days = daysOf(year);
    std::size_t next = 0, entries = 0, calls = 0;
    CallTimer timer;
    for (auto _ : state) {
        EntryList<AppointmentEntry> list;
        timer.time([&] { session.queryDay(days[next], list); });
        entries += list.size();
        ++calls;
        next = (next + 1) % days.size();
    }
    timer.report(state);
    state.counters["entries_per_day"] = static_cast<double>(entries) / static_cast<double>(calls);
}

void queryDay(benchmark::State& state) {
    queryDayOf(state, 2025);
}
BENCHMARK(queryDay)->Unit(benchmark::kMicrosecond);

// The days of 2105, about 80 years after the first starts of the series without an end (daily
// ones among them): only those series have occurrences there.
void queryDayIn2105(benchmark::State& state) {
    queryDayOf(state, 2105);
}
BENCHMARK(queryDayIn2105)->Unit(benchmark::kMicrosecond);

// What a 31-day listing costs beyond starting a process: queryDay for 31 days in a row, from each
// day of June 2025 (the comparison's listing starts on 16 June).
void queryMonth(benchmark::State& state) {
    PimSession& session = *filled().session;
    std::vector<SYSTEMTIME> firstDays;
    for (WORD dayOfMonth = 1; dayOfMonth <= 30; ++dayOfMonth)
        firstDays.push_back(support::makeTime(2025, 6, dayOfMonth));
    std::size_t next = 0, entries = 0, listings = 0;
    CallTimer timer;
    for (auto _ : state) {
        timer.time([&] {
            SYSTEMTIME day = firstDays[next];
            for (int i = 0; i < 31; ++i) {
                EntryList<AppointmentEntry> list;
                session.queryDay(day, list);
                entries += list.size();
                addDays(day, 1);
            }
        });
        ++listings;
        next = (next + 1) % firstDays.size();
    }
    timer.report(state);
    state.counters["entries"] = static_cast<double>(entries) / static_cast<double>(listings);
}
BENCHMARK(queryMonth)->Unit(benchmark::kMillisecond);

// The month view marks busy days over the six weeks it shows and the days around them: 55 days
// from the Monday on or before the first of each month of 2025.
void busyScan55Days(benchmark::State& state) {
    PimSession& session = *filled().session;
    std::vector<SYSTEMTIME> firstDays;
    for (WORD month = 1; month <= 12; ++month) {
        SYSTEMTIME first = support::makeTime(2025, month, 1);
        addDays(first, -static_cast<LONGLONG>((dayOfWeek(first) + 6) % 7));
        firstDays.push_back(first);
    }
    std::size_t next = 0, busy = 0, scans = 0;
    CallTimer timer;
    for (auto _ : state) {
        timer.time([&] {
            SYSTEMTIME day = firstDays[next];
            for (int i = 0; i < 55; ++i) {
                busy += session.dayHasAppointments(day) ? 1 : 0;
                addDays(day, 1);
            }
        });
        ++scans;
        next = (next + 1) % firstDays.size();
    }
    timer.report(state);
    state.counters["busy_days"] = static_cast<double>(busy) / static_cast<double>(scans);
}
BENCHMARK(busyScan55Days)->Unit(benchmark::kMillisecond);

// The same scan when the appointment category filter hides everything: no day stops early, so each
// day's every occurrence is read (what a month of free days costs).
void busyScan55DaysNoneShown(benchmark::State& state) {
    FilledDevice& device = filled();
    device.settings.AFilter = u"No such category";
    busyScan55Days(state);
    device.settings.AFilter.clear();
}
BENCHMARK(busyScan55DaysNoneShown)->Unit(benchmark::kMillisecond);

// The task pane on a day in the middle of the calendar, completed tasks shown (the default), in
// the order of the "Arrange Task By" setting given as the argument.
void queryTasksSorted(benchmark::State& state) {
    FilledDevice& device = filled();
    const WORD order = static_cast<WORD>(state.range(0));
    const DATE selectedDay = toOleDate(support::makeTime(2025, 6, 16));
    std::size_t tasks = 0;
    CallTimer timer;
    for (auto _ : state) {
        EntryList<TaskEntry> list;
        std::vector<const TaskEntry*> rows;
        timer.time([&] {
            device.session->queryTasks(selectedDay, list);
            rows.reserve(list.size());
            for (std::size_t i = 0; i < list.size(); ++i)
                rows.push_back(list[i]);
            std::sort(rows.begin(), rows.end(), [order](const TaskEntry* a, const TaskEntry* b) {
                return compareTasks(*a, *b, order) < 0;
            });
        });
        benchmark::DoNotOptimize(rows.data());
        tasks = rows.size();
    }
    timer.report(state);
    state.counters["tasks"] = static_cast<double>(tasks);
}
BENCHMARK(queryTasksSorted)
    ->ArgName("TSort")
    ->Arg(SortByPriority)
    ->Arg(SortBySubject)
    ->Arg(SortByStartDate)
    ->Arg(SortByDueDate)
    ->Unit(benchmark::kMillisecond);

} // namespace
