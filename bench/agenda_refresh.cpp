// The agenda's refresh on a large store: the day's appointment query, the task query, the layout
// and a full paint of the band, the appointment list and the task pane.
#include <benchmark/benchmark.h>

#include <commctrl.h>
#include <pimstore.h>
#include <windows.h>
#include <winlib/module.h>

#include "core/app_settings.h"
#include "core/dates.h"
#include "objstore/store.h"
#include "pim/bstr.h"
#include "pim/com_ptr.h"
#include "pim/pim_session.h"
#include "poom/server.h"
#include "support/temp_device.h"
#include "user/resource_module.h"
#include "views/agenda/agenda_view.h"

namespace {

// A year of appointments around the measured day: several a day, every tenth a daily series,
// every fiftieth an all-day event; and `count / 10` tasks, a third of them done, due on days
// around it.
void fillStore(IPOutlookApp* app, int count) {
    for (int i = 0; i < count; ++i) {
        ComPtr<IUnknown> item;
        if (FAILED(app->CreateItem(olAppointmentItem, item.put())))
            return;
        ComPtr<IAppointment> a = queryInterface<IAppointment>(item.get(), IID_IAppointment);
        SYSTEMTIME start = support::makeTime(2003, 9, 1, static_cast<WORD>(8 + i % 10), 0);
        addDays(start, i * 365 / count);
        Bstr subject(u"Meeting");
        a->put_Subject(subject.get());
        if (i % 50 == 0) {
            clearTimeOfDay(start);
            a->put_AllDayEvent(VARIANT_TRUE);
            a->put_Start(toOleDate(start));
            addDays(start, 1);
            a->put_End(toOleDate(start));
        } else {
            a->put_Start(toOleDate(start));
            a->put_Duration(45);
        }
        if (i % 10 == 0) {
            ComPtr<IRecurrencePattern> pattern;
            a->GetRecurrencePattern(pattern.put());
            pattern->put_RecurrenceType(olRecursDaily);
            pattern->put_Interval(1);
            pattern->put_Occurrences(20);
        }
        a->Save();
    }
    for (int i = 0; i < count / 10; ++i) {
        ComPtr<IUnknown> item;
        if (FAILED(app->CreateItem(olTaskItem, item.put())))
            return;
        ComPtr<ITask> t = queryInterface<ITask>(item.get(), IID_ITask);
        Bstr subject(u"Follow up");
        t->put_Subject(subject.get());
        SYSTEMTIME due = support::makeTime(2004, 2, 1);
        addDays(due, i % 60);
        t->put_DueDate(toOleDate(due));
        t->put_Complete(i % 3 == 0 ? VARIANT_TRUE : VARIANT_FALSE);
        t->Save();
    }
}

void AgendaRefresh(benchmark::State& state) {
    support::TempDevice device(support::makeTime(2004, 3, 3, 10, 0));
    poom::registerServer();
    std::string error;
    if (!objstore::Store::isAttached())
        objstore::Store::attach(device.path() / "bench-store.db", error);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        ComPtr<IPOutlookApp> app;
        CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, app.putVoid());
        app->Logon(0);
        fillStore(app.get(), static_cast<int>(state.range(0)));

        AppSettings settings;
        PimSession session(settings);
        session.open(nullptr);
        winlib::module().init(user::resources::executableInstance());
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_DATE_CLASSES};
        InitCommonControlsEx(&controls);
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"AGENDABENCHFRAME";
        RegisterClassW(&wc);
        HWND frame = CreateWindowExW(0, u"AGENDABENCHFRAME", u"", WS_VISIBLE, 0, 26, 240, 268, nullptr,
                                     nullptr, nullptr, nullptr);
        {
            AgendaView view(settings, session);
            view.setDate(support::makeTime(2004, 3, 3));
            view.create(frame, nullptr);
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
        DestroyWindow(frame);
        winlib::module().term();
        app->Logoff();
    }
    CoUninitialize();
    objstore::Store::detach();
}

BENCHMARK(AgendaRefresh)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
