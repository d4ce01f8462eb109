// The views' refresh benchmarks: a temporary device whose store is filled with a year of
// appointments through the object model, and a bare frame window for the view.
#pragma once

#include <string>

#include <objbase.h>
#include <pimstore.h>
#include <windows.h>

#include "core/dates.h"
#include "objstore/store.h"
#include "pim/bstr.h"
#include "pim/com_ptr.h"
#include "poom/server.h"
#include "store_calendar.h"
#include "support/temp_device.h"

namespace bench {

// The device, its store and the object model logged on, for the time of one benchmark; the clock
// stands at Wednesday 3 March 2004, 10:00.
class ViewStore {
public:
    ViewStore() {
        poom::registerServer();
        if (!device_.isOpen())
            fail("no temporary device");
        std::string error;
        if (!objstore::Store::isAttached() &&
            !objstore::Store::attach(device_.path() / "bench-store.db", error))
            fail("the store cannot be attached: " + error);
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (FAILED(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                                    app_.putVoid())) ||
            FAILED(app_->Logon(0)))
            fail("the object model cannot log on");
    }
    ~ViewStore() {
        app_->Logoff();
        app_.reset();
        CoUninitialize();
        objstore::Store::detach();
    }
    ViewStore(const ViewStore&) = delete;
    ViewStore& operator=(const ViewStore&) = delete;

    // A year of `count` appointments from 1 September 2003, several a day, every tenth a daily
    // series of 20; with `allDayEvents`, every fiftieth an all-day event.
    void addAppointments(int count, bool allDayEvents) {
        for (int i = 0; i < count; ++i) {
            ComPtr<IUnknown> item;
            if (FAILED(app_->CreateItem(olAppointmentItem, item.put())))
                return;
            ComPtr<IAppointment> a = queryInterface<IAppointment>(item.get(), IID_IAppointment);
            SYSTEMTIME start = support::makeTime(2003, 9, 1, static_cast<WORD>(8 + i % 10), 0);
            addDays(start, i * 365 / count);
            Bstr subject(u"Meeting");
            a->put_Subject(subject.get());
            if (allDayEvents && i % 50 == 0) {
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
    }

    // `count` tasks due on the 60 days from 1 February 2004, a third of them done.
    void addTasks(int count) {
        for (int i = 0; i < count; ++i) {
            ComPtr<IUnknown> item;
            if (FAILED(app_->CreateItem(olTaskItem, item.put())))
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

private:
    support::TempDevice device_{support::makeTime(2004, 3, 3, 10, 0)};
    ComPtr<IPOutlookApp> app_;
};

// A visible top-level window of a class of its own, where the main frame's client area lies.
inline HWND createFrame(const char16_t* className) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    return CreateWindowExW(0, className, u"", WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr,
                           nullptr);
}

} // namespace bench
