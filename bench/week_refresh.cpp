// The week view's refresh on a large store: seven day queries and a full paint of the grid.
#include <benchmark/benchmark.h>

#include <commctrl.h>
#include <pimstore.h>
#include <windows.h>

#include "view_store.h"
#include "views/week/week_view.h"

namespace {

// A year of appointments around the measured week.
void WeekRefresh(benchmark::State& state) {
    bench::ViewStore store;
    store.addAppointments(static_cast<int>(state.range(0)), false);

    bench::ViewHost host(u"WEEKBENCHFRAME", 0);
    {
        WeekView view(host.settings, host.session);
        view.setDate(support::makeTime(2004, 3, 3));
        view.create(host.frame, nullptr);
        for (auto _ : state) {
            view.refresh(RefreshAll);
            UpdateWindow(view.grid().window());
        }
    }
}

BENCHMARK(WeekRefresh)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
