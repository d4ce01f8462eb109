// The week view's refresh on a large store: seven day queries and a full paint of the grid.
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
#include "views/week/week_view.h"

namespace {

// A year of appointments around the measured week: several a day, every tenth a daily series.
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
        a->put_Start(toOleDate(start));
        a->put_Duration(45);
        if (i % 10 == 0) {
            ComPtr<IRecurrencePattern> pattern;
            a->GetRecurrencePattern(pattern.put());
            pattern->put_RecurrenceType(olRecursDaily);
            pattern->put_Interval(1);
            pattern->put_Occurrences(20);
        }
        a->Save();
    }
}

void WeekRefresh(benchmark::State& state) {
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
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"WEEKBENCHFRAME";
        RegisterClassW(&wc);
        HWND frame = CreateWindowExW(0, u"WEEKBENCHFRAME", u"", WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr,
                                     nullptr, nullptr);
        {
            WeekView view(settings, session);
            view.setDate(support::makeTime(2004, 3, 3));
            view.create(frame, nullptr);
            for (auto _ : state) {
                view.refresh(RefreshAll);
                UpdateWindow(view.grid().window());
            }
        }
        DestroyWindow(frame);
        winlib::module().term();
        app->Logoff();
    }
    CoUninitialize();
    objstore::Store::detach();
}

BENCHMARK(WeekRefresh)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
