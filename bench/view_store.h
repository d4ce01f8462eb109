// The views' refresh benchmarks: a temporary device whose store is filled with a year of
// appointments through the object model, and the view's surroundings as the main frame gives them.
#pragma once

#include <string>

#include <commctrl.h>
#include <objbase.h>
#include <pimstore.h>
#include <windows.h>
#include <winlib/module.h>

#include "core/app_settings.h"
#include "core/dates.h"
#include "objstore/store.h"
#include "pim/com_ptr.h"
#include "pim/pim_session.h"
#include "poom/server.h"
#include "store_calendar.h"
#include "support/program/store_items.h"
#include "support/temp_device.h"
#include "user/resource_module.h"

namespace bench {

// The device, its store and the object model logged on, for the time of one benchmark; the clock
// stands at Wednesday 3 March 2004, 10:00.
class ViewStore {
public:
    ViewStore() {
        if (!device_.isOpen())
            fail("no temporary device");
        poom::registerServer();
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
            ComPtr<IAppointment> a =
                support::createItem<IAppointment>(app_.get(), olAppointmentItem, IID_IAppointment);
            if (!a)
                fail("the store makes no appointment");
            SYSTEMTIME start = support::makeTime(2003, 9, 1, static_cast<WORD>(8 + i % 10), 0);
            addDays(start, i * 365 / count);
            support::setSubject(a.get(), u"Meeting");
            if (allDayEvents && i % 50 == 0) {
                support::setAllDay(a.get(), start);
            } else {
                a->put_Start(toOleDate(start));
                a->put_Duration(45);
            }
            if (i % 10 == 0)
                support::setDaily(a.get(), 20);
            a->Save();
        }
    }

    // `count` tasks due on the 60 days from 1 February 2004, a third of them done.
    void addTasks(int count) {
        for (int i = 0; i < count; ++i) {
            ComPtr<ITask> t = support::createItem<ITask>(app_.get(), olTaskItem, IID_ITask);
            if (!t)
                fail("the store makes no task");
            support::setSubject(t.get(), u"Follow up");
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

// The settings, the session over the store, the window library with the common controls
// `controls`, and a bare visible frame window of the class `frameClass` where the main frame's
// client area lies. Make it after the store is filled.
class ViewHost {
public:
    ViewHost(const char16_t* frameClass, DWORD controls) {
        if (!session.open(nullptr))
            fail("the session cannot open the store");
        if (!winlib::module().init(user::resources::executableInstance()))
            fail("the window library cannot start");
        if (controls != 0) {
            INITCOMMONCONTROLSEX classes{sizeof classes, controls};
            InitCommonControlsEx(&classes);
        }
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = frameClass;
        RegisterClassW(&wc);
        frame = CreateWindowExW(0, frameClass, u"", WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr,
                                nullptr);
        if (frame == nullptr)
            fail("no frame window");
    }
    ~ViewHost() {
        DestroyWindow(frame);
        winlib::module().term();
    }
    ViewHost(const ViewHost&) = delete;
    ViewHost& operator=(const ViewHost&) = delete;

    AppSettings settings;
    PimSession session{settings};
    HWND frame = nullptr;
};

} // namespace bench
