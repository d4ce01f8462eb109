// The agenda's refresh on a large store: the day's appointment query, the task query, the layout
// and a full paint of the band, the appointment list and the task pane.
#include <benchmark/benchmark.h>

#include <commctrl.h>
#include <pimstore.h>
#include <windows.h>

#include "view_store.h"
#include "views/agenda/agenda_view.h"

namespace {

// A year of appointments around the measured day, every fiftieth an all-day event, and
// `count / 10` tasks due on days around it.
void AgendaRefresh(benchmark::State& state) {
    bench::ViewStore store;
    const int count = static_cast<int>(state.range(0));
    store.addAppointments(count, true);
    store.addTasks(count / 10);

    bench::ViewHost host(u"AGENDABENCHFRAME", ICC_LISTVIEW_CLASSES | ICC_DATE_CLASSES);
    {
        AgendaView view(host.settings, host.session);
        view.setDate(support::makeTime(2004, 3, 3));
        view.create(host.frame, nullptr);
        for (auto _ : state) {
            view.refresh(RefreshAll);
            UpdateWindow(view.allDayWindow());
            UpdateWindow(view.appointmentWindow());
            UpdateWindow(view.taskWindow());
        }
        state.counters["rows"] =
            static_cast<double>(SendMessageW(view.appointmentWindow(), LVM_GETITEMCOUNT, 0, 0) +
                                SendMessageW(view.allDayWindow(), LVM_GETITEMCOUNT, 0, 0) +
                                SendMessageW(view.taskWindow(), LVM_GETITEMCOUNT, 0, 0));
    }
}

BENCHMARK(AgendaRefresh)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
